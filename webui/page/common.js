// What the room's page and the director's page both draw: elements made
// from data (every text from the event goes in as text, never as markup),
// contracts and cards with suit symbols, a deal with its double dummy table
// and par, and a document fetched without the browser's cache.
'use strict';

var Brix = (function () {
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

  function td(content, cls) {
    var c = el('td', cls ? { 'class': cls } : null);
    if (typeof content === 'string') c.textContent = content;
    else if (content) c.appendChild(content);
    return c;
  }

  function th(text, cls) {
    return el('th', cls ? { 'class': cls, text: text } : { text: text });
  }

  // A line's score for North-South, or its adjusted score.
  function score(line) {
    return line.score === null || line.score === undefined ? (line.adjusted || '') : String(line.score);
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

  // A board's deal, its double dummy tricks and par, as elements; its dealer
  // and vulnerability alone where no deal is loaded.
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
        var par = deal.par.score > 0 ? '+' + deal.par.score : String(deal.par.score);
        parts.push(el('p', { 'class': 'par', text: 'Par: ' + par +
          (deal.par.contracts.length ? ' (' + deal.par.contracts.join('; ') + ')' : '') }));
      }
    } else {
      parts.push(el('p', { 'class': 'summary', text: 'Rozdaje ' + board.dealer + ', ' + vul + '.' }));
    }
    return parts;
  }

  // The address's part after "#", decoded; null for one that cannot be
  // decoded (a stray "%" typed or cut off in a shared link).
  function hash() {
    try {
      return decodeURIComponent(location.hash.replace(/^#/, ''));
    } catch (e) {
      return null;
    }
  }

  // The document at `url`; null for a 404.
  function getJson(url) {
    return fetch(url, { cache: 'no-store' }).then(function (res) {
      if (res.status === 404) return null;
      if (!res.ok) throw new Error('HTTP ' + res.status);
      return res.json();
    });
  }

  // Waits for each new version of the document at `url` (the server holds
  // the request until the event changes) and hands it to `show`; `status`
  // hears whether the program answers.
  function follow(url, show, status) {
    var version = null;
    function wait() {
      getJson(url + (version ? '?after=' + encodeURIComponent(version) : '')).then(function (doc) {
        status(true);
        if (doc && doc.version !== version) {
          version = doc.version;
          return show(doc);
        }
      }).then(function () {
        setTimeout(wait, 0);
      }, function () {
        status(false);
        setTimeout(wait, 2000);
      });
    }
    wait();
  }

  return {
    SUITS: SUITS, el: el, number: number, contract: contract, card: card, side: side, td: td, th: th,
    score: score, dealView: dealView, hash: hash, getJson: getJson, follow: follow
  };
})();
