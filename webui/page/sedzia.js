// The director's page: the whole event as the window's console shows it,
// read-only, following every pass. "Sala" is the room (the pace, the grid of
// tables against boards, the journal), "Rozdania" every board's traveller
// at once with the deal and double dummy, "Przy stole" a table's current
// round on one screen, for a ruling at the table.
'use strict';

(function () {
  var el = Brix.el, td = Brix.td, th = Brix.th, side = Brix.side;
  var state = { doc: null, connected: false };

  var CELL_TEXT = { slip: '!', erased: '×', missing: '?', playing: '·', later: '' };
  var CELL_TITLE = {
    'in': 'wynik jest', slip: 'możliwa pomyłka', erased: 'wynik usunięty', missing: 'brak wyniku',
    playing: 'w grze', later: 'później'
  };

  function route() {
    var h = Brix.hash();
    if (h === null) return { view: 'room' };
    var m;
    if ((m = /^rozdanie\/(\d{1,6})$/.exec(h))) return { view: 'board', n: Number(m[1]) };
    if ((m = /^stol\/(.{1,8})$/.exec(h))) return { view: 'table', name: m[1] };
    if (h === 'stol') return { view: 'tables' };
    if (h === 'rozdania') return { view: 'boards' };
    return { view: 'room' };
  }

  function showHeader() {
    var doc = state.doc;
    document.getElementById('title').textContent = doc && doc.title ? doc.title : 'Sędzia';
    var dot = document.getElementById('live');
    dot.className = 'live ' + (state.connected ? 'on' : 'off');
    dot.textContent = state.connected ? 'na żywo' : 'łączenie…';
    var r = route().view;
    document.getElementById('tab-room').className = r === 'room' ? 'current' : '';
    document.getElementById('tab-boards').className = r === 'boards' || r === 'board' ? 'current' : '';
    document.getElementById('tab-table').className = r === 'tables' || r === 'table' ? 'current' : '';
    if (!doc) return;
    var p = doc.progress;
    var parts = [];
    if (p.rounds.begun > 0) parts.push('runda ' + p.rounds.begun + ' z ' + p.rounds.total);
    parts.push('wyniki ' + p.results['in'] + ' z ' + p.results.event);
    if (p.lastResult) parts.push('ostatni wynik ' + p.lastResult);
    document.getElementById('progress').textContent = parts.join(' · ');
  }

  function paceView(pace) {
    var body = el('tbody');
    pace.tables.forEach(function (t) {
      var tr = el('tr', { 'class': 'link' + (t.behind ? ' behind' : ''), tabindex: '0' });
      t.cells.forEach(function (text, i) { tr.appendChild(td(text, i === 0 ? 'num' : i === 1 ? 'num round' : '')); });
      tr.addEventListener('click', function () { location.hash = 'stol/' + t.name; });
      body.appendChild(tr);
    });
    return [
      el('h2', { text: 'Tempo' }),
      el('p', { 'class': 'summary', text: pace.summary }),
      el('table', { 'class': 'pace' }, [
        el('thead', null, [el('tr', null, [th('Stół', 'num'), th('Runda', 'num round'), th('Rozegrane'),
          th('Ostatni wynik'), th('Opóźnienie'), th('')])]),
        body
      ])
    ];
  }

  function gridView(grid) {
    var head = el('tr', null, [th('')]);
    grid.boards.forEach(function (b) {
      var a = el('a', { href: '#rozdanie/' + b, text: String(b) });
      head.appendChild(el('th', { 'class': 'num' }, [a]));
    });
    var body = el('tbody');
    grid.rows.forEach(function (row) {
      var tr = el('tr', null, [el('th', { 'class': 'num', scope: 'row', text: row.name })]);
      row.cells.forEach(function (c, i) {
        if (!c) { tr.appendChild(el('td', { 'class': 'none' })); return; }
        var text = c.s === 'in' ? String(c.r) : CELL_TEXT[c.s] + (c.s === 'slip' ? c.r : '');
        var cell = el('td', { 'class': c.s, title: 'rozdanie ' + grid.boards[i] + ', runda ' + c.r + ': ' +
          CELL_TITLE[c.s], 'data-board': String(grid.boards[i]) , text: text });
        cell.addEventListener('click', function () { location.hash = 'rozdanie/' + grid.boards[i]; });
        tr.appendChild(cell);
      });
      body.appendChild(tr);
    });
    var legend = el('p', { 'class': 'legend' });
    ['in', 'slip', 'erased', 'missing', 'playing'].forEach(function (s) {
      legend.appendChild(el('span', { 'class': s, text: s === 'in' ? '3' : CELL_TEXT[s] }));
      legend.appendChild(document.createTextNode(' ' + CELL_TITLE[s] + ' '));
    });
    return [
      el('h2', { text: 'Tabela' }),
      el('div', { 'class': 'gridbox' }, [el('table', { 'class': 'grid' }, [el('thead', null, [head]), body])]),
      legend
    ];
  }

  function journalView(journal) {
    if (!journal.length) return [el('h2', { text: 'Dziennik' }), el('p', { 'class': 'note', text: 'Dziennik jest pusty.' })];
    var list = el('ul', { 'class': 'journal' });
    journal.forEach(function (e) {
      var change = e.before && e.after ? ': ' + e.before + ' → ' + e.after : e.before || e.after ? ': ' + (e.before || e.after) : '';
      list.appendChild(el('li', null, [el('b', { text: e.time }), ' ' + e.what + (e.cell ? ', ' + e.cell : '') + change]));
    });
    return [el('h2', { text: 'Dziennik' }), list];
  }

  function roomView(doc) {
    return el('div', null, paceView(doc.pace).concat(gridView(doc.grid)).concat(journalView(doc.journal)));
  }

  // The lead and whether it was possible: "♥K ✓", "♥K ✗ (w ręce S)".
  function leadCell(r) {
    var c = el('td', { 'class': 'lead' }, [Brix.card(r.lead)]);
    if (r.leadOk === true) c.appendChild(el('span', { 'class': 'ok', text: ' ✓', title: 'wist z właściwej ręki' }));
    if (r.leadOk === false) c.appendChild(el('span', { 'class': 'red', text: ' ✗ (' + r.leadFrom + ')',
      title: 'tę kartę ma ' + r.leadFrom }));
    return c;
  }

  function traveller(board, only) {
    var imp = state.doc.scoring === 'imp';
    var body = el('tbody');
    board.results.forEach(function (r) {
      var mine = only && only.indexOf(r.table) >= 0;
      body.appendChild(el('tr', { 'class': (r.slips.length ? 'slip' : '') + (mine ? ' mine' : '') }, [
        td(r.table, 'num'), td(side(r.ns) + '–' + side(r.ew), 'pairs'), td(Brix.contract(r.contract, r.declarer), 'pairs'),
        td(r.result || ''), leadCell(r), td(r.dd === undefined ? '' : String(r.dd), 'num wide'),
        td(Brix.score(r), 'num'), td(Brix.number(imp ? r.impNs : r.mpNs), 'num wide')
      ]));
      if (r.slips.length)
        body.appendChild(el('tr', { 'class': 'reasons' }, [el('td', { colspan: '8', text: '⚠ ' + r.slips.join('; ') })]));
    });
    var unit = imp ? 'IMP' : '%';
    var parts = [];
    if (board.results.length)
      parts.push(el('table', { 'class': 'traveller' }, [
        el('thead', null, [el('tr', null, [th('Stół', 'num'), th(state.doc.pairs ? 'Pary' : 'Gracze'), th('Kontrakt'),
          th('Wynik'), th('Wist'), th('DD', 'num wide'), th('Zapis NS', 'num'), th(unit + ' NS', 'num wide')])]),
        body
      ]));
    else
      parts.push(el('p', { 'class': 'note', text: 'Jeszcze żaden stół nie ma wyniku.' }));
    if (board.waiting.length)
      parts.push(el('p', { 'class': 'waiting', text: 'Czeka na: ' + board.waiting.map(function (w) {
        return w.table + ' (runda ' + w.round + ')';
      }).join(', ') }));
    return parts;
  }

  // A hand in one line: "♠AJ96 ♥AT9 ♦T84 ♣J54".
  function handLine(cards) {
    var line = el('span');
    ['S', 'H', 'D', 'C'].forEach(function (s, i) {
      line.appendChild(el('span', { 'class': s === 'H' || s === 'D' ? 'red' : '', text: (i ? ' ' : '') + Brix.SUITS[s] }));
      line.appendChild(document.createTextNode(cards[i] || '—'));
    });
    return line;
  }

  // The deal at the table, small: a line a hand beside its tricks double
  // dummy, and who deals, who is vulnerable and par above.
  function compactDeal(board) {
    var deal = board.deal;
    var about = 'rozdaje ' + board.dealer + ', ' + board.vulnerableText;
    if (deal && deal.par)
      about += ', par ' + (deal.par.score > 0 ? '+' : '') + deal.par.score +
        (deal.par.contracts.length ? ' (' + deal.par.contracts.join('; ') + ')' : '');
    var parts = [el('p', { 'class': 'summary', text: about })];
    if (!deal) return parts;
    var head = el('tr', null, [th(''), th('')]);
    if (deal.dd) {
      ['S', 'H', 'D', 'C'].forEach(function (s) { head.appendChild(th(Brix.SUITS[s], 'num')); });
      head.appendChild(th('BA', 'num'));
    }
    var body = el('tbody');
    ['N', 'E', 'S', 'W'].forEach(function (seat) {
      var tr = el('tr', null, [td(seat), td(handLine(deal.hands[seat]), 'cards')]);
      if (deal.dd) ['S', 'H', 'D', 'C', 'NT'].forEach(function (s) { tr.appendChild(td(String(deal.dd[seat][s]), 'num')); });
      body.appendChild(tr);
    });
    parts.push(el('table', { 'class': 'compact' }, [el('thead', null, [head]), body]));
    return parts;
  }

  function boardBlock(board, only) {
    var slips = board.results.filter(function (r) { return r.slips.length; }).length;
    var head = el('h2', null, [el('a', { href: '#rozdanie/' + board.board, text: 'Rozdanie ' + board.board })]);
    if (slips) head.appendChild(el('span', { 'class': 'flag', text: ' ⚠ ' + slips }));
    if (!board.finished) head.appendChild(el('span', { 'class': 'open', text: ' w grze' }));
    return el('section', { 'class': 'board', 'data-board': String(board.board) },
      [head].concat(only ? compactDeal(board) : Brix.dealView(board)).concat(traveller(board, only)));
  }

  function boardsView(doc) {
    return el('div', { 'class': 'boardlist' }, doc.boards.map(function (b) { return boardBlock(b); }));
  }

  function findBoard(n) {
    return state.doc.boards.filter(function (b) { return b.board === n; })[0];
  }

  function tablesView(doc) {
    var grid = el('div', { 'class': 'boards' });
    doc.pace.tables.forEach(function (t) {
      grid.appendChild(el('a', { href: '#stol/' + t.name, 'class': t.behind ? 'behind' : '', text: t.name }));
    });
    return el('div', null, [el('p', { 'class': 'note', text: 'Wybierz stół:' }), grid]);
  }

  function tableView(doc, name) {
    var t = doc.pace.tables.filter(function (x) { return x.name === name; })[0];
    var parts = [el('a', { 'class': 'back', href: '#stol', text: '← Stoły' })];
    if (!t) return el('div', null, parts.concat([el('p', { 'class': 'note', text: 'Nie ma stołu ' + name + '.' })]));
    parts.push(el('h2', { text: 'Stół ' + t.name + ', runda ' + t.round }));
    parts.push(el('p', { 'class': 'summary' + (t.behind ? ' behind' : ''),
      text: 'Rozegrane ' + t.cells[2] + ', ostatni wynik: ' + t.cells[3] + (t.cells[4] ? ', opóźnienie ' + t.cells[4] : '') }));
    t.boards.forEach(function (n) {
      var b = findBoard(n);
      if (b) parts.push(boardBlock(b, [t.name]));
    });
    return el('div', { 'class': 'attable' }, parts);
  }

  function render() {
    showHeader();
    var doc = state.doc;
    if (!doc) return;
    var r = route();
    var content;
    if (r.view === 'boards') content = boardsView(doc);
    else if (r.view === 'board') {
      var b = findBoard(r.n);
      content = b ? el('div', null, [el('a', { 'class': 'back', href: '#rozdania', text: '← Rozdania' }), boardBlock(b)])
        : el('p', { 'class': 'note', text: 'Nie ma rozdania ' + r.n + '.' });
    } else if (r.view === 'tables') content = tablesView(doc);
    else if (r.view === 'table') content = tableView(doc, r.name);
    else content = roomView(doc);
    // In place: the reader keeps his place, the grid its scroll.
    var y = window.scrollY;
    var box = document.querySelector('.gridbox');
    var gx = box ? box.scrollLeft : 0, gy = box ? box.scrollTop : 0;
    document.getElementById('view').replaceChildren(content);
    box = document.querySelector('.gridbox');
    if (box) { box.scrollLeft = gx; box.scrollTop = gy; }
    window.scrollTo(0, y);
  }

  window.addEventListener('hashchange', function () { render(); window.scrollTo(0, 0); });
  Brix.follow('/sedzia/api/live', function (doc) {
    state.doc = doc;
    render();
  }, function (connected) {
    state.connected = connected;
    showHeader();
  });
})();
