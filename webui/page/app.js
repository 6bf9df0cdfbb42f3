// The live results page: asks brix for the event as it stands, then waits for
// the next change (a request brix holds until a pass takes a result) and
// shows it in place, where the reader is. Every text from the event goes into
// the page as text, never as markup.
'use strict';

(function () {
  var state = { live: null, detail: null, detailKey: null, connected: false };
  var el = Brix.el, number = Brix.number, contract = Brix.contract, card = Brix.card, side = Brix.side;
  var td = Brix.td, th = Brix.th, getJson = Brix.getJson;

  function valueOf(o) {
    return o.percent !== undefined ? number(o.percent) : number(o.imps);
  }

  function valueHead() {
    return state.live && state.live.scoring === 'imp' ? 'IMP' : '%';
  }

  // The view the address names. An address that cannot be decoded (a
  // stray "%" typed or cut off in a shared link) names the ranking.
  function route() {
    var h = Brix.hash();
    if (h === null) return { view: 'ranking' };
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
    if (p.tables) parts.push('rundę ' + p.tables.round + ' skończyło ' + p.tables.finished + ' z ' +
      p.tables.playing + ' stołów');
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

  function boardView(board) {
    var imp = state.live.scoring === 'imp';
    var body = el('tbody');
    board.results.forEach(function (r) {
      body.appendChild(el('tr', null, [
        td(r.table, 'num'), td(side(r.ns) + '–' + side(r.ew)), td(contract(r.contract, r.declarer)),
        td(r.result || ''), td(card(r.lead), 'wide'), td(Brix.score(r), 'num'),
        td(number(imp ? r.impNs : r.mpNs), 'num'), td(number(imp ? r.impEw : r.mpEw), 'num wide')
      ]));
    });
    var unit = imp ? 'IMP' : '%';
    return el('div', null, [
      el('a', { 'class': 'back', href: '#rozdania', text: '← Rozdania' }),
      el('h2', { text: 'Rozdanie ' + board.board })
    ].concat(Brix.dealView(board)).concat([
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
      var tr = el('tr', { 'class': 'link', tabindex: '0' }, [
        td(String(b.board), 'num'), td(b.side + ' – ' + side(b.against)), td(contract(b.contract, b.declarer)),
        td(b.result || ''), td(card(b.lead), 'wide'), td(Brix.score(b), 'num'), td(valueOf(b), 'num')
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

  // A large screen (a projector in the club room) shows the ranking alone,
  // in type that fills the screen's height, with the page's address and its
  // QR code in the corner for the room to scan.
  function projecting() {
    return route().view === 'ranking' && window.matchMedia('(min-width: 1600px) and (min-height: 700px)').matches;
  }

  // The largest type at which the ranking fits under the header, each
  // pair's names on one line: the lists side by side or one above the
  // other, whichever allows the larger type.
  function fitProjector(view) {
    var room = window.innerHeight - view.getBoundingClientRect().top - 12;
    var fits = function () {
      return view.scrollHeight <= room && Array.prototype.every.call(view.querySelectorAll('table'), function (t) {
        return t.scrollWidth <= t.parentElement.clientWidth;
      });
    };
    var largest = function () {
      var low = 12, high = 96;
      for (var i = 0; i < 8; ++i) {
        var mid = (low + high) / 2;
        view.style.fontSize = mid + 'px';
        if (fits()) low = mid; else high = mid;
      }
      return Math.floor(low);
    };
    document.body.classList.remove('stacked');
    var beside = largest();
    document.body.classList.add('stacked');
    var stacked = largest();
    if (beside >= stacked) document.body.classList.remove('stacked');
    view.style.fontSize = Math.max(beside, stacked) + 'px';
  }

  function render() {
    var projector = projecting();
    document.body.classList.toggle('projector', projector);
    var qr = document.getElementById('qr');
    if (projector && !qr.getAttribute('src')) {
      qr.setAttribute('src', '/qr.svg');
      document.getElementById('address').textContent = location.host;
    }
    showHeader();
    var view = document.getElementById('view');
    view.style.fontSize = '';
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
    if (projector) fitProjector(view);
    window.scrollTo(0, y);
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

  window.addEventListener('hashchange', function () {
    state.detail = null;
    state.detailKey = null;
    render();
    loadDetail().catch(function () {});
  });
  window.addEventListener('resize', function () { if (state.live) render(); });
  Brix.follow('/api/live', function (live) {
    state.live = live;
    render();
    return loadDetail();
  }, function (connected) {
    state.connected = connected;
    showHeader();
  });
})();
