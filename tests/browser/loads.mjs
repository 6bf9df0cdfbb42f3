// Loads a live results page that another program serves (brixcli.exe or
// brix.exe under Wine) in Debian's chromium: the ranking must show rows, and
// the page must ask nothing of another address.
//   node loads.mjs URL [SCREENSHOT.png]
const { chromium } = await import('playwright-core').catch(() => {
  console.error('loads.mjs: playwright-core is not installed here: scripts/browser-deps installs it');
  process.exit(2);
});

const [url, screenshot] = process.argv.slice(2);
if (!url) {
  console.error('usage: node loads.mjs URL [SCREENSHOT.png]');
  process.exit(2);
}
const origin = new URL(url).origin;
const browser = await chromium.launch({ executablePath: process.env.BRIX_CHROMIUM || '/usr/bin/chromium',
  headless: true, args: ['--no-sandbox', '--disable-gpu'] });
let status = 0;
try {
  const page = await browser.newPage({ viewport: { width: 360, height: 740 } });
  const foreign = [];
  page.on('request', (req) => {
    const u = new URL(req.url());
    if (u.protocol !== 'data:' && u.origin !== origin) foreign.push(req.url());
  });
  await page.goto(url);
  await page.waitForSelector('table.ranking tbody tr', { timeout: 30000 });
  const rows = await page.locator('table.ranking tbody tr').count();
  const title = await page.locator('#title').innerText();
  console.log(`loads.mjs: ${url}: "${title}", ${rows} ranking rows`);
  if (foreign.length) {
    console.error(`loads.mjs: the page asked other addresses: ${foreign.join(', ')}`);
    status = 1;
  }
  if (screenshot) await page.screenshot({ path: screenshot, fullPage: true });
} catch (e) {
  console.error(`loads.mjs: ${url}: ${e.message}`);
  status = 1;
} finally {
  await browser.close();
}
process.exit(status);
