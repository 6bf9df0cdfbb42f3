// The live results page: asks brix for the event as it stands, then waits for
// the next change (a request brix holds until a pass takes a result) and
// shows it in place, where the reader is. Every text from the event goes into
// the page as text, never as markup.
'use strict';

(function () {
  var state = { live: null, version: null, detail: null, detailKey: null, connected: false };
  var SUITS = { S: '♠', H: '♥', D: '♦', C: '♣' };

  function el(tag, attrs, children) {
    var e = document.createElement(tag);
    if (attrs) {
      Object.keys(attrs).forEach(function (k) {
        if (k === 'text') e.textContent = attrs[k];
        else if (k === 'class') e.className = attrs[k];
        else e.setAttribute(k, attrs[k]);
      });
    }
    (children || []).forEach(function (c) {
      if (c === null || c === undefined) return;
      e.appendChild(typeof c === 'string' ? document.createTextNode(c) : c);
    });
    return e;
  }

  function number(v) {
    return v === null || v === undefined ? '' : Number(v).toFixed(2);
  }

  // "4 S x" as "4♠x", "3 NT" as "3BA", "PASS" as "pas"; red hearts and diamonds.
  function contract(text, declarer) {
    var span = el('span');
    if (!text) return span;
    var t = text.trim().toUpperCase();
    if (t === 'PASS') { span.textContent = 'pas'; return span; }
    var m = /^([1-7])\s*(NT|N|S|H|D|C)\s*(X{0,2})$/.exec(t);
    if (!m) { span.textContent = text; return span; }
    span.appendChild(document.createTextNode(m[1]));
    if (m[2] === 'NT' || m[2] === 'N') span.appendChild(document.createTextNode('BA'));
    else span.appendChild(el('span', { 'class': m[2] === 'H' || m[2] === 'D' ? 'red' : '', text: SUITS[m[2]] }));
    if (m[3]) span.appendChild(document.createTextNode(m[3].toLowerCase()));
    if (declarer) span.appendChild(document.createTextNode(' ' + declarer));
    return span;
  }

  // "HK" as "♥K".
  function card(text) {
    var span = el('span');
    if (!text) return span;
    var s = text.charAt(0).toUpperCase();
    if (SUITS[s]) {
      span.appendChild(el('span', { 'class': s === 'H' || s === 'D' ? 'red' : '', text: SUITS[s] }));
      span.appendChild(document.createTextNode(text.slice(1)));
    } else {
      span.textContent = text;
    }
    return span;
  }

  function side(v) {
    return Array.isArray(v) ? v.join('+') : String(v);
  }

  function valueOf(o) {
    return o.percent !== undefined ? number(o.percent) : number(o.imps);
  }

  function valueHead() {
    return state.live && state.live.scoring === 'imp' ? 'IMP' : '%';
  }

  function td(content, cls) {
    var c = el('td', cls ? { 'class': cls } : null);
    if (typeof content === 'string') c.textContent = content;
    else if (content) c.appendChild(content);
    return c;
  }

  function th(text, cls) {
    return el('th', cls ? { 'class': cls, text: text } : { text: text });
  }

  // The view the address names. An address that cannot be decoded (a
  // stray "%" typed or cut off in a shared link) names the ranking.
  function route() {
    var h;
    try {
      h = decodeURIComponent(location.hash.replace(/^#/, ''));
    } catch (e) {
      return { view: 'ranking' };
    }
    var m;
    if ((m = /^rozdanie\/(\d{1,6})$/.exec(h))) return { view: 'board', n: m[1] };
    if ((m = /^para\/(\d{1,6})$/.exec(h))) return { view: 'pair', n: m[1] };
    if (h === 'rozdania') return { view: 'boards' };
    return { view: 'ranking' };
  }

  function showHeader() {
    var live = state.live;
    document.getElementById('title').textContent = live && live.title ? live.title : 'Wyniki na żywo';
    var dot = document.getElementById('live');
    dot.className = 'live ' + (state.connected ? 'on' : 'off');
    dot.textContent = state.connected ? 'na żywo' : 'łączenie…';
    if (!live) return;
    var p = live.progress;
    var parts = [];
    if (p.rounds.begun > 0) parts.push('runda ' + p.rounds.begun + ' z ' + p.rounds.total);
    parts.push('wyniki ' + p.results['in'] + ' z ' + p.results.event);
    parts.push('rozdania zakończone ' + p.boards.finished + ' z ' + p.boards.total);
    if (p.lastResult) parts.push('ostatni wynik ' + p.lastResult);
    document.getElementById('progress').textContent = parts.join(' · ');
    var r = route();
    document.getElementById('tab-ranking').className = r.view === 'ranking' || r.view === 'pair' ? 'current' : '';
    document.getElementById('tab-boards').className = r.view === 'boards' || r.view === 'board' ? 'current' : '';
  }

  function rankingView() {
    var live = state.live;
    var box = el('div', { 'class': 'lists' });
    var lists = live.ranking.lists;
    var any = false;
    lists.forEach(function (list) {
      var who = live.pairs ? 'Para' : 'Gracz';
      var body = el('tbody');
      list.rows.forEach(function (row) {
        any = true;
        var tr = el('tr', { 'class': 'link', tabindex: '0', 'data-pair': String(row.pair) }, [
          td(String(row.rank), 'num'), td(String(row.pair), 'num'), td(row.names || '', 'names'),
          td(valueOf(row), 'num'), td(String(row.boards), 'num')
        ]);
        tr.addEventListener('click', function () { location.hash = 'para/' + row.pair; });
        tr.addEventListener('keydown', function (e) { if (e.key === 'Enter') location.hash = 'para/' + row.pair; });
        body.appendChild(tr);
      });
      box.appendChild(el('section', null, [
        el('h2', { text: list.title }),
        el('table', { 'class': 'ranking' }, [
          el('thead', null, [el('tr', null, [th('Miejsce', 'num'), th(who, 'num'), th('Nazwiska'),
            th(valueHead(), 'num'), th('Rozd.', 'num')])]),
          body
        ])
      ]));
    });
    if (!any) return el('p', { 'class': 'note', text: 'Jeszcze nie ma wyników.' });
    return box;
  }

  function boardsView() {
    var boards = state.live.boards;
    if (!boards.length)
      return el('p', { 'class': 'note', text: 'Żadne rozdanie nie zostało jeszcze rozegrane przy wszystkich stołach.' });
    var grid = el('div', { 'class': 'boards' });
    boards.forEach(function (n) { grid.appendChild(el('a', { href: '#rozdanie/' + n, text: String(n) })); });
    return el('div', null, [
      el('p', { 'class': 'note', text: 'Rozdania rozegrane już przy wszystkich stołach:' }), grid
    ]);
  }

  function hand(deal, seat, cls) {
    var box = el('div', { 'class': 'hand ' + cls }, [el('b', { text: seat })]);
    ['S', 'H', 'D', 'C'].forEach(function (s, i) {
      var line = el('div');
      line.appendChild(el('span', { 'class': s === 'H' || s === 'D' ? 'red' : '', text: SUITS[s] + ' ' }));
      line.appendChild(document.createTextNode(deal.hands[seat][i] || '—'));
      box.appendChild(line);
    });
    return box;
  }

  function dealView(board) {
    var deal = board.deal;
    var vul = board.vulnerableText; // "po partii: obie"
    var parts = [];
    if (deal) {
      parts.push(el('div', { 'class': 'deal' }, [
        hand(deal, 'N', 'n'), hand(deal, 'W', 'w'),
        el('div', { 'class': 'centre', text: 'rozdaje ' + board.dealer + ', ' + vul }),
        hand(deal, 'E', 'e'), hand(deal, 'S', 's')
      ]));
      if (deal.dd) {
        var head = el('tr', null, [th('')]);
        ['S', 'H', 'D', 'C'].forEach(function (s) { head.appendChild(th(SUITS[s])); });
        head.appendChild(th('BA'));
        var body = el('tbody');
        ['N', 'S', 'E', 'W'].forEach(function (seat) {
          var tr = el('tr', null, [td(seat)]);
          ['S', 'H', 'D', 'C', 'NT'].forEach(function (s) { tr.appendChild(td(String(deal.dd[seat][s]))); });
          body.appendChild(tr);
        });
        parts.push(el('table', { 'class': 'dd' }, [el('thead', null, [head]), body]));
      }
      if (deal.par) {
        var score = deal.par.score > 0 ? '+' + deal.par.score : String(deal.par.score);
        parts.push(el('p', { 'class': 'par', text: 'Par: ' + score +
          (deal.par.contracts.length ? ' (' + deal.par.contracts.join('; ') + ')' : '') }));
      }
    } else {
      parts.push(el('p', { 'class': 'summary', text: 'Rozdaje ' + board.dealer + ', ' + vul + '.' }));
    }
    return parts;
  }

  function boardView(board) {
    var imp = state.live.scoring === 'imp';
    var body = el('tbody');
    board.results.forEach(function (r) {
      var score = r.score === null || r.score === undefined ? (r.adjusted || '') : String(r.score);
      body.appendChild(el('tr', null, [
        td(r.table, 'num'), td(side(r.ns) + '–' + side(r.ew)), td(contract(r.contract, r.declarer)),
        td(r.result || ''), td(card(r.lead), 'wide'), td(score, 'num'),
        td(number(imp ? r.impNs : r.mpNs), 'num'), td(number(imp ? r.impEw : r.mpEw), 'num wide')
      ]));
    });
    var unit = imp ? 'IMP' : '%';
    return el('div', null, [
      el('a', { 'class': 'back', href: '#rozdania', text: '← Rozdania' }),
      el('h2', { text: 'Rozdanie ' + board.board })
    ].concat(dealView(board)).concat([
      el('table', { 'class': 'traveller' }, [
        el('thead', null, [el('tr', null, [th('Stół', 'num'), th(state.live.pairs ? 'Pary' : 'Gracze'), th('Kontrakt'),
          th('Wynik'), th('Wist', 'wide'), th('Zapis NS', 'num'), th(unit + ' NS', 'num'), th(unit + ' EW', 'num wide')])]),
        body
      ])
    ]));
  }

  function pairView(pair) {
    var who = state.live.pairs ? 'Para' : 'Gracz';
    var body = el('tbody');
    pair.boards.forEach(function (b) {
      var score = b.score === null || b.score === undefined ? (b.adjusted || '') : String(b.score);
      var tr = el('tr', { 'class': 'link', tabindex: '0' }, [
        td(String(b.board), 'num'), td(b.side + ' – ' + side(b.against)), td(contract(b.contract, b.declarer)),
        td(b.result || ''), td(card(b.lead), 'wide'), td(score, 'num'), td(valueOf(b), 'num')
      ]);
      tr.addEventListener('click', function () { location.hash = 'rozdanie/' + b.board; });
      body.appendChild(tr);
    });
    var parts = [
      el('a', { 'class': 'back', href: '#', text: '← Klasyfikacja' }),
      el('h2', { text: who + ' ' + pair.pair + (pair.names ? ': ' + pair.names : '') }),
      el('p', { 'class': 'summary', text: pair.list + ', miejsce ' + pair.rank + ', ' + valueOf(pair) +
        (state.live.scoring === 'imp' ? ' IMP' : '%') })
    ];
    if (!pair.boards.length)
      parts.push(el('p', { 'class': 'note', text: 'Rozdania pokażemy, gdy rozegrają je wszystkie stoły.' }));
    else
      parts.push(el('table', { 'class': 'pair' }, [
        el('thead', null, [el('tr', null, [th('Rozd.', 'num'), th('Przeciw'), th('Kontrakt'), th('Wynik'),
          th('Wist', 'wide'), th('Zapis', 'num'), th(valueHead(), 'num')])]),
        body
      ]));
    return el('div', null, parts);
  }

  function render() {
    showHeader();
    var view = document.getElementById('view');
    if (!state.live) return;
    var r = route();
    var content;
    if (r.view === 'ranking') content = rankingView();
    else if (r.view === 'boards') content = boardsView();
    else if (state.detailKey !== r.view + '/' + r.n) content = el('p', { 'class': 'note', text: 'Wczytywanie…' });
    else if (state.detail === null)
      content = el('p', { 'class': 'note', text: r.view === 'board'
        ? 'To rozdanie pokażemy, gdy rozegrają je wszystkie stoły.' : 'Tej pary nie ma jeszcze w klasyfikacji.' });
    else content = r.view === 'board' ? boardView(state.detail) : pairView(state.detail);
    // In place: the reader keeps his place on the page.
    var y = window.scrollY;
    view.replaceChildren(content);
    window.scrollTo(0, y);
  }

  function getJson(url) {
    return fetch(url, { cache: 'no-store' }).then(function (res) {
      if (res.status === 404) return null;
      if (!res.ok) throw new Error('HTTP ' + res.status);
      return res.json();
    });
  }

  // A pair's or a board's own document, for the view shown.
  function loadDetail() {
    var r = route();
    if (r.view !== 'board' && r.view !== 'pair') return Promise.resolve();
    var key = r.view + '/' + r.n;
    var url = r.view === 'board' ? '/api/boards/' + r.n : '/api/pairs/' + r.n;
    return getJson(url).then(function (doc) {
      if (route().view + '/' + route().n !== key) return;
      state.detail = doc;
      state.detailKey = key;
      render();
    });
  }

  function wait() {
    var url = '/api/live' + (state.version ? '?after=' + encodeURIComponent(state.version) : '');
    getJson(url).then(function (live) {
      state.connected = true;
      if (live && live.version !== state.version) {
        state.live = live;
        state.version = live.version;
        render();
        return loadDetail();
      }
      showHeader();
    }).then(function () {
      setTimeout(wait, 0);
    }, function () {
      state.connected = false;
      showHeader();
      setTimeout(wait, 2000);
    });
  }

  window.addEventListener('hashchange', function () {
    state.detail = null;
    state.detailKey = null;
    render();
    loadDetail().catch(function () {});
  });
  wait();
})();
