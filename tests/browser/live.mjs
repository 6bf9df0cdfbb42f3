// The live results page in a real browser: Debian's chromium, headless,
// driven by playwright-core. An event is built from the pairs example, served
// by `brixcli serve`, and played by bmsim round by round while the page is
// open:
//   - the ranking loads, and the players' names are on it;
//   - a round that bmsim stores shows up on the open page without a reload
//     (the time it took is printed, not judged: bench/ measures speed);
//   - a board is hidden while a table still has to play it, and appears on
//     the open page when its last table plays;
//   - a tapped row opens the pair's own page;
//   - an address that cannot be decoded opens the ranking;
//   - at 360 px and 1920 px nothing overflows the page or is cut;
//   - the page asks nothing of any other address than brix's;
//   - the director's page, opened from its address with the token: the
//     token leaves the address, the grid scrolls inside its box at 360 px,
//     every board is there at once (also those the room does not see yet,
//     which the room's page still hides in the same browser), a table's
//     round "at the table", and it follows the passes;
//   - at 1920 x 1080 the ranking fills most of the screen's height, with the
//     tables that finished the round and the page's QR code.
//
//   node live.mjs        BRIX_BIN (brixcli, bmsim), BRIX_EXAMPLES (the
//                        examples folder), BRIX_CHROMIUM (default
//                        /usr/bin/chromium), BRIX_SCREENSHOT_DIR (optional)
import { spawn, execFile } from 'node:child_process';
import { promisify } from 'node:util';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

const { chromium } = await import('playwright-core').catch(() => {
  console.error('live.mjs: playwright-core is not installed here: scripts/browser-deps installs it');
  process.exit(2);
});

const run = promisify(execFile);
const bin = process.env.BRIX_BIN;
const examples = process.env.BRIX_EXAMPLES;
const browserPath = process.env.BRIX_CHROMIUM || '/usr/bin/chromium';
const shots = process.env.BRIX_SCREENSHOT_DIR || '';
if (!bin || !examples) {
  console.error('live.mjs: BRIX_BIN and BRIX_EXAMPLES are needed');
  process.exit(2);
}

let failures = 0;
// Waits until the page shows a state (a function run in the page that is
// true then), with a generous limit: a slow machine or a sanitized build
// takes several passes to show what one pass shows on a quick one. Prints
// how long it waited; the figure is told, not judged.
async function waitForState(page, what, predicate, arg) {
  const t0 = Date.now();
  try {
    await page.waitForFunction(predicate, arg, { timeout: 60000, polling: 50 });
  } catch (e) {
    throw new Error(`the page did not show ${what} within 60 s`);
  }
  const took = Date.now() - t0;
  console.log(`waited ${took} ms for ${what}`);
  return took;
}

function check(ok, what, detail) {
  console.log(`${ok ? 'PASS' : 'FAIL'}: ${what}${!ok && detail ? `\n      ${detail}` : ''}`);
  if (!ok) failures++;
}

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'brix-live-'));
const env = { ...process.env, BRIX_SETTINGS_DIR: path.join(work, 'config'), BRIX_BWS_ENGINE: 'sqlite' };
const brixcli = path.join(bin, 'brixcli');
const bmsim = path.join(bin, 'bmsim');
const bws = path.join(work, 'LIGA.bws');

async function tool(program, args) {
  return (await run(program, args, { env, cwd: work })).stdout;
}

// The pairs example as Tarn leaves it before play: its tournament, an empty
// score file, the .bws with the deals, the players' identifiers typed and
// their names written.
async function prepareEvent() {
  for (const f of fs.readdirSync(path.join(examples, 'pairs')))
    fs.copyFileSync(path.join(examples, 'pairs', f), path.join(work, f));
  fs.mkdirSync(path.join(work, 'config', 'QVX'), { recursive: true });
  fs.writeFileSync(path.join(work, 'config', 'QVX', 'Ludex.ini'),
    `[General]\nDatabaseName=${path.join(work, 'players.sqlite')}\n`);
  const head = (await tool(brixcli, ['movement', path.join(work, 'LIGA.INF')])).split('\n')[0];
  const field = (name) => Number(new RegExp(` ${name}=(\\d+)`).exec(head)[1]);
  fs.writeFileSync(path.join(work, 'LIGA.ZAP'), '0u'.repeat(field('boards') * field('results')));
  await tool(brixcli, ['build', path.join(work, 'LIGA.INF'), '--overwrite']);
  await tool(brixcli, ['hands', bws, path.join(work, 'LIGA.pbn')]);
  await tool(bmsim, [bws, '--ids', '--player-db', path.join(work, 'players.sqlite'), '--results', '0']);
  await tool(brixcli, ['names', bws, '--overwrite']);
}

async function playRounds(rounds) {
  await tool(bmsim, [bws, '--seed', '3', '--rounds', rounds, '--erase-rate', '0', '--reenter-rate', '0']);
}

// brixcli serve on a free port of the loopback; resolves to its address
// and the director's.
function serve() {
  const child = spawn(brixcli, ['serve', bws, '--address', '127.0.0.1', '--port', '0', '--watch', '3600', '--director'],
    { env, cwd: work, stdio: ['ignore', 'pipe', 'inherit'] });
  let out = '';
  const url = new Promise((resolve, reject) => {
    child.stdout.on('data', (chunk) => {
      out += chunk;
      const m = /serving (http:\/\/\S+)\ndirector (http:\/\/\S+)\n/.exec(out);
      if (m) resolve({ base: m[1].replace(/\/$/, ''), director: m[2] });
    });
    child.on('exit', (code) => reject(new Error(`brixcli serve ended (${code}) before serving:\n${out}`)));
  });
  const stopped = new Promise((resolve) => child.on('exit', (code) => resolve({ code, out })));
  return { child, url, stopped };
}

// What of the page sticks out of the window or is cut: the page scrolling
// sideways, a box reaching past either edge, a box whose content is wider
// than itself.
function layoutFaults() {
  const width = document.documentElement.clientWidth;
  const faults = [];
  const name = (e) => e.tagName.toLowerCase() + (e.id ? '#' + e.id : '') +
    (e.className && typeof e.className === 'string' ? '.' + e.className.trim().replace(/\s+/g, '.') : '') +
    ` "${(e.textContent || '').trim().slice(0, 30)}"`;
  if (document.documentElement.scrollWidth > width)
    faults.push(`the page is ${document.documentElement.scrollWidth} px wide in a ${width} px window`);
  // A box that scrolls (the director's grid) holds more than it shows on
  // purpose; what lies inside it is seen by scrolling it.
  const scrolls = (e) => /auto|scroll/.test(getComputedStyle(e).overflowX);
  const insideScroller = (e) => {
    for (let p = e.parentElement; p; p = p.parentElement) if (scrolls(p)) return true;
    return false;
  };
  for (const e of document.body.querySelectorAll('*')) {
    const style = getComputedStyle(e);
    if (style.display === 'none' || style.visibility === 'hidden' || insideScroller(e)) continue;
    const r = e.getBoundingClientRect();
    if (r.width === 0 && r.height === 0) continue;
    if (r.left < -0.5 || r.right > width + 0.5)
      faults.push(`${name(e)} spans ${Math.round(r.left)}..${Math.round(r.right)} of ${width}`);
    if (style.display !== 'inline' && !scrolls(e) && e.scrollWidth > e.clientWidth + 1 && e.clientWidth > 0)
      faults.push(`${name(e)} holds ${e.scrollWidth} px in ${e.clientWidth}`);
  }
  return faults;
}

async function main() {
  await prepareEvent();
  const server = serve();
  const { base, director } = await server.url;
  const origin = new URL(base).origin;
  console.log(`serving at ${base}`);

  const browser = await chromium.launch({ executablePath: browserPath, headless: true,
    args: ['--no-sandbox', '--disable-gpu'] });
  const foreign = [];
  try {
    const context = await browser.newContext({ viewport: { width: 360, height: 740 }, deviceScaleFactor: 1 });
    const page = await context.newPage();
    page.on('request', (req) => {
      const u = new URL(req.url());
      if (u.protocol !== 'data:' && u.origin !== origin) foreign.push(req.url());
    });

    // 1. The ranking loads before any result: an empty list, the names of
    // the event in the title.
    await page.goto(base + '/');
    await page.waitForSelector('#live.on');
    await page.waitForSelector('#view .note');
    check(await page.locator('#view').innerText() === 'Jeszcze nie ma wyników.',
      'the page opens on the ranking, empty before play', await page.locator('#view').innerText());
    check((await page.locator('.badge').innerText()) === 'wyniki wstępne', 'the ranking is marked provisional');

    // 2. Round 1 from the terminals shows up on the open page, which is not
    // loaded again.
    await page.evaluate(() => { window.brixOpened = 'this page'; });
    const before = Date.now();
    await playRounds('1');
    const stored = Date.now();
    // The whole round, not its first row: a pass may take part of a round.
    await waitForState(page, 'round 1 whole (14 rows, 21 of 147 results)', () =>
      document.querySelectorAll('table.ranking tbody tr').length === 14 &&
      /wyniki 21 z 147/.test(document.getElementById('progress').textContent));
    const shown = Date.now();
    console.log(`round 1: bmsim took ${stored - before} ms; the ranking showed it ${shown - stored} ms after bmsim ended`);
    check(await page.evaluate(() => window.brixOpened) === 'this page', 'the result came in without a reload');
    const rows = await page.locator('table.ranking tbody tr').count();
    check(rows === 14, 'North-South and East-West lists of 7 pairs each', `${rows} rows`);
    const firstNames = await page.locator('table.ranking tbody tr td.names').first().innerText();
    check(/\S+ \S+/.test(firstNames), 'the ranking names the players', `names: "${firstNames}"`);
    const progress = await page.locator('#progress').innerText();
    check(/runda 1 z 7/.test(progress) && /wyniki 21 z 147/.test(progress), 'progress: round 1 of 7, 21 of 147 results',
      progress);

    // 3. The director's page, on the director's phone (a browser of its
    // own): the token is exchanged for a cookie and leaves the address.
    const board = 101;
    const directorContext = await browser.newContext({ viewport: { width: 360, height: 740 }, deviceScaleFactor: 1 });
    const desk = await directorContext.newPage();
    desk.on('request', (req) => {
      const u = new URL(req.url());
      if (u.protocol !== 'data:' && u.origin !== origin) foreign.push(req.url());
    });
    await desk.goto(director);
    const landed = new URL(desk.url());
    check(landed.pathname === '/sedzia/' && landed.search === '', 'the token leaves the address bar', desk.url());
    await waitForState(desk, "the director's pace and grid of 7 tables", () =>
      document.querySelectorAll('table.pace tbody tr').length === 7 &&
      document.querySelectorAll('table.grid tbody tr').length === 7);
    const grid = await desk.evaluate(() => {
      const b = document.querySelector('.gridbox');
      return { scroll: b.scrollWidth, client: b.clientWidth, cells: document.querySelectorAll('table.grid td.in, table.grid td.slip').length };
    });
    check(grid.scroll > grid.client, 'at 360 px the grid scrolls inside its box', JSON.stringify(grid));
    check(grid.cells === 21, "the grid shows round 1's 21 results", JSON.stringify(grid));
    let faults = await desk.evaluate(layoutFaults);
    check(faults.length === 0, "360 px, the director's room: nothing overflows or is cut", faults.slice(0, 8).join('\n      '));
    if (shots) await desk.screenshot({ path: path.join(shots, 'director-phone.png'), fullPage: true });

    // Every board at once, those the room does not see yet included; the
    // room's page hides them still, in this browser too.
    await desk.evaluate(() => { location.hash = 'rozdania'; });
    await waitForState(desk, 'every board at once (21)', () => document.querySelectorAll('section.board').length === 21);
    const played = await desk.locator(`section.board[data-board="${board}"] table.traveller tbody tr:not(.reasons)`).count();
    check(played === 1, `board ${board}'s one result of round 1 on the director's page`, `${played} rows`);
    check((await desk.locator(`section.board[data-board="${board}"] .deal .hand`).count()) === 4,
      `board ${board} with its deal`);
    const hidden = await desk.request.get(`${base}/api/boards/${board}`);
    check(hidden.status() === 404, `the room's page still hides board ${board}, the director's cookie or not`,
      `HTTP ${hidden.status()}`);

    // At the table: a table's round on one screen.
    await desk.evaluate(() => { location.hash = ''; });
    await desk.waitForSelector('table.pace tbody tr');
    await desk.locator('table.pace tbody tr').nth(2).click();
    const tableName = decodeURIComponent(new URL(desk.url()).hash.replace(/^#stol\//, ''));
    check(/^\w{1,3}$/.test(tableName), "a tapped line of the pace opens the table's round", desk.url());
    await waitForState(desk, `table ${tableName}'s round at the table`, () =>
      document.querySelectorAll('.attable section.board').length === 3 &&
      document.querySelectorAll('.attable table.traveller').length === 3);
    faults = await desk.evaluate(layoutFaults);
    check(faults.length === 0, '360 px, at the table: nothing overflows or is cut', faults.slice(0, 8).join('\n      '));
    if (shots) await desk.screenshot({ path: path.join(shots, 'director-table.png'), fullPage: true });

    // 4. A board of round 1 is hidden while later tables have it to play.
    await page.goto(`${base}/#rozdanie/${board}`);
    await page.waitForSelector('#view .note:not(:text("Wczytywanie"))');
    check((await page.locator('#view').innerText()).includes('pokażemy, gdy rozegrają je wszystkie stoły'),
      `board ${board} stays hidden after round 1`, await page.locator('#view').innerText());
    const early = await page.request.get(`${base}/api/boards/${board}`);
    check(early.status() === 404, `its document answers 404 meanwhile`, `HTTP ${early.status()}`);
    await page.evaluate(() => { window.brixOpened = 'board page'; });
    await playRounds('2-6');
    await waitForState(page, 'rounds 2 to 6 (126 of 147 results)', () =>
      /wyniki 126 z 147/.test(document.getElementById('progress').textContent));
    await waitForState(desk, "rounds 2 to 6 on the director's open page", () =>
      /wyniki 126 z 147/.test(document.getElementById('progress').textContent) &&
      document.querySelectorAll('.attable section.board').length === 3);
    await directorContext.close();
    check((await page.locator('table.traveller').count()) === 0, `board ${board} still hidden after round 6`);
    const boardsAfter6 = await (await page.request.get(`${base}/api/boards`)).json();
    check(Array.isArray(boardsAfter6.boards) && boardsAfter6.boards.length === 0,
      'no board finished before the last round', JSON.stringify(boardsAfter6));

    // 5. Its last table plays: the traveller appears where the reader is.
    const last = Date.now();
    await playRounds('7');
    const lastStored = Date.now();
    await waitForState(page, `board ${board}'s whole traveller (7 rows)`, () =>
      document.querySelectorAll('table.traveller tbody tr').length === 7);
    console.log(`round 7: the traveller showed ${Date.now() - lastStored} ms after bmsim ended (bmsim took ${lastStored - last} ms)`);
    // The server may have read the database while bmsim was still storing
    // round 7: board 101 whole, another board of the round not yet. What
    // follows needs every result.
    await waitForState(page, 'round 7 whole (147 of 147 results)', () =>
      /wyniki 147 z 147/.test(document.getElementById('progress').textContent));
    check(await page.evaluate(() => window.brixOpened) === 'board page', 'the board appeared without a reload');
    const travellerRows = await page.locator('table.traveller tbody tr').count();
    check(travellerRows === 7, `board ${board}'s traveller has its 7 tables`, `${travellerRows} rows`);
    check((await page.locator('.deal .hand').count()) === 4 && (await page.locator('table.dd').count()) === 1,
      'with the four hands and the double-dummy table');
    const centre = await page.locator('.deal .centre').innerText();
    check(/^rozdaje [NESW], po partii: (nikt|NS|EW|obie)$/.test(centre), 'who deals and who is vulnerable', centre);
    if (shots) await page.screenshot({ path: path.join(shots, 'live-phone-board.png'), fullPage: true });

    // 6. A tapped row of the ranking opens that pair's page.
    await page.goto(base + '/');
    await page.waitForSelector('table.ranking tbody tr');
    if (shots) await page.screenshot({ path: path.join(shots, 'live-phone.png'), fullPage: true });
    const row = page.locator('table.ranking tbody tr').nth(2);
    const pair = await row.getAttribute('data-pair');
    await row.tap().catch(() => row.click());
    await page.waitForSelector('table.pair tbody tr');
    check(new URL(page.url()).hash === `#para/${pair}`, `tapping pair ${pair}'s row opens its page`, page.url());
    const pairComplete = await waitForState(page, `pair ${pair}'s 21 boards`, () =>
      document.querySelectorAll('table.pair tbody tr').length === 21).then(() => true, () => false);
    const pairRows = await page.locator('table.pair tbody tr').count();
    check(pairComplete && pairRows === 21, `pair ${pair}'s page lists its 21 boards`, `${pairRows} rows`);

    // 7. An address that cannot be decoded (a "%" cut off in a shared link)
    // opens the ranking, loaded afresh or followed on the open page.
    const rankingShown = (what) => waitForState(page, what, () =>
      document.querySelectorAll('table.ranking tbody tr').length === 14).then(() => true, () => false);
    for (const bad of ['#para/%E0%A4%A', '#%', '#rozdanie/%ZZ1']) {
      await page.goto('about:blank');
      await page.goto(`${base}/${bad}`);
      check(await rankingShown(`the ranking at ${bad}`), `${bad} opens the ranking`);
    }
    await page.goto(`${base}/#rozdania`);
    await page.waitForSelector('#view .boards, #view table');
    await page.evaluate(() => { location.hash = 'para/%E0%A4%A'; });
    check(await rankingShown('the ranking after the open page went to #para/%E0%A4%A'),
      'the open page follows an address that cannot be decoded to the ranking');

    // 8. Nothing overflows or is cut, on a phone and on a projector.
    const views = ['', '#rozdania', `#rozdanie/${board}`, `#para/${pair}`];
    for (const viewport of [{ width: 360, height: 740 }, { width: 1920, height: 1080 }]) {
      await page.setViewportSize(viewport);
      for (const view of views) {
        await page.goto(`${base}/${view}`);
        await page.waitForSelector('#view table, #view .boards');
        const faults = await page.evaluate(layoutFaults);
        check(faults.length === 0, `${viewport.width} px, ${view || 'the ranking'}: nothing overflows or is cut`,
          faults.slice(0, 8).join('\n      '));
      }
    }
    // The director's page as well, on a phone and on the director's PC.
    const deskContext = await browser.newContext({ viewport: { width: 360, height: 740 }, deviceScaleFactor: 1 });
    const again = await deskContext.newPage();
    await again.goto(director);
    for (const viewport of [{ width: 360, height: 740 }, { width: 1920, height: 1080 }]) {
      await again.setViewportSize(viewport);
      for (const view of ['', '#rozdania', '#stol/1']) {
        await again.evaluate((v) => { location.hash = v; }, view);
        await again.waitForSelector('#view table.pace, #view section.board');
        const faults = await again.evaluate(layoutFaults);
        check(faults.length === 0, `${viewport.width} px, the director's ${view || 'room'}: nothing overflows or is cut`,
          faults.slice(0, 8).join('\n      '));
      }
    }
    await again.evaluate(() => { location.hash = ''; });
    await again.waitForSelector('#view table.pace');
    if (shots) await again.screenshot({ path: path.join(shots, 'director-desk.png') });
    await deskContext.close();

    // 9. The projector: the ranking alone, in type that fills most of the
    // screen's height, how many tables finished the round, the QR code.
    await page.goto(base + '/');
    await page.waitForSelector('table.ranking tbody tr');
    await waitForState(page, 'the QR code in the corner', () => {
      const qr = document.getElementById('qr');
      return document.body.classList.contains('projector') && qr.complete && qr.naturalWidth > 0;
    });
    const screen = await page.evaluate(() => ({
      lists: document.querySelector('.lists').getBoundingClientRect().height / window.innerHeight,
      bottom: document.querySelector('.lists').getBoundingClientRect().bottom,
      height: window.innerHeight,
      progress: document.getElementById('progress').textContent,
      address: document.getElementById('address').textContent
    }));
    check(screen.lists >= 0.6 && screen.bottom <= screen.height, 'the ranking fills most of the height, all of it seen',
      JSON.stringify(screen));
    check(/rundę 7 skończyło 7 z 7 stołów/.test(screen.progress), 'the header says how many tables finished the round',
      screen.progress);
    check(screen.address === new URL(base).host, 'the corner shows the address', screen.address);
    if (shots) await page.screenshot({ path: path.join(shots, 'live-projector.png') });

    check(foreign.length === 0, 'the page asks nothing of other addresses', foreign.join(', '));
    await context.close();
  } finally {
    await browser.close();
    server.child.kill('SIGINT');
  }
  const end = await server.stopped;
  check(end.code === 0 && /stopped/.test(end.out), 'brixcli serve stops cleanly on SIGINT', `exit ${end.code}`);
}

main().then(() => {
  fs.rmSync(work, { recursive: true, force: true });
  console.log(failures ? `${failures} check(s) failed` : 'every check passed');
  process.exit(failures ? 1 : 0);
}, (e) => {
  console.error(e);
  console.error(`left for a look: ${work}`);
  process.exit(1);
});
