// The board page in headless Chromium: the rows show, the tabs switch in place (and by plain links
// without JavaScript), Download and Watch point at the run, and hostile names stay text.
//   node board/tests/page_test.mjs <board URL> <expectations.json> [screenshot.png]
// The expectations, written by board_scenario.py (mode page): "full", the names in rank order on the
// DIFFICULT / Precision Loadout / Full game board; "stage1", those on EASY / Piercing Loadout /
// Stage 1, and "stage1Score", the first of these as the page writes it.
import fs from 'node:fs';
import {createRequire} from 'node:module';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const require = createRequire(path.join(here, '../../web/package.json'));
const puppeteer = require('puppeteer-core');

const [base, expectationsFile, screenshot] = process.argv.slice(2);
const expected = JSON.parse(fs.readFileSync(expectationsFile, 'utf8'));
const CHROMIUM = process.env.CHROMIUM || '/usr/bin/chromium';
const FLAGS = ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync', '--window-size=900,700'];

let failures = 0, passes = 0;
function check(ok, what) {
  console.log((ok ? 'ok   ' : 'FAIL ') + what);
  if (ok) passes++;
  else failures++;
}

async function rows(page) {
  return page.$$eval('#board tbody tr', trs => trs.map(tr => ({
    empty: tr.classList.contains('empty'),
    rank: tr.querySelector('.rank')?.textContent,
    name: tr.querySelector('.name')?.textContent,
    score: tr.querySelector('.score')?.textContent,
    download: tr.querySelector('a.download')?.getAttribute('href'),
    watch: tr.querySelector('a.watch')?.getAttribute('href'),
    id: tr.dataset.id,
  })));
}

function sameNames(list, names) {
  return JSON.stringify(list.map(r => r.name)) === JSON.stringify(names);
}

// Nothing a player sent became markup, and no name pushed the table wider than the page.
async function harmless(page, what) {
  const found = await page.evaluate(() => ({
    injected: document.querySelectorAll('#board tbody img, #board tbody script, #board tbody b').length,
    overflow: document.documentElement.scrollWidth - document.documentElement.clientWidth,
    bdi: document.querySelectorAll('#board tbody td.name > bdi').length,
    rowCount: document.querySelectorAll('#board tbody tr:not(.empty)').length,
  }));
  check(found.injected === 0, `${what}: no element made from a name`);
  check(found.overflow <= 0, `${what}: no name widens the page (overflow ${found.overflow}px)`);
  check(found.bdi === found.rowCount, `${what}: every name is isolated for bidirectional text`);
}

const browser = await puppeteer.launch({executablePath: CHROMIUM, args: FLAGS, headless: true});
try {
  const page = await browser.newPage();
  await page.setViewport({width: 900, height: 700});
  const problems = [];
  page.on('dialog', async dialog => {
    problems.push('dialog: ' + dialog.message());
    await dialog.dismiss();
  });
  page.on('pageerror', error => problems.push('page error: ' + error.message));

  // The full-game board of DIFFICULT with the Precision loadout, as the server renders it.
  await page.goto(`${base}/?level=2&loadout=0&practice=0`, {waitUntil: 'networkidle0'});
  let list = await rows(page);
  check(sameNames(list, expected.full), `full game rows by rank: ${JSON.stringify(list.map(r => r.name))}`);
  check(list.map(r => r.rank).join() === expected.full.map((_, i) => String(i + 1)).join(), 'ranks 1..n');
  await harmless(page, 'server-rendered rows');
  const first = list[0];
  check(first.download === `/runs/${first.id}.wfr`, `Download links the replay: ${first.download}`);
  check(first.watch === `/play/index.html?replay=${encodeURIComponent(`/runs/${first.id}.wfr`)}`,
    `Watch opens the browser game on it: ${first.watch}`);
  const download = await page.evaluate(async href => {
    const response = await fetch(href);
    return {status: response.status, type: response.headers.get('content-type'), size: (await response.arrayBuffer()).byteLength};
  }, first.download);
  check(download.status === 200 && download.type === 'application/octet-stream' && download.size > 8,
    `the replay downloads (${JSON.stringify(download)})`);
  if (screenshot) await page.screenshot({path: screenshot});

  // Tabs switch in place: the page is not loaded again, the address follows.
  await page.evaluate(() => { window.stillHere = true; });
  const click = async selector => {
    await Promise.all([
      page.waitForResponse(r => r.url().includes('/api/board')),
      page.click(selector),
    ]);
    await page.waitForFunction(() => !document.body.classList.contains('loading'));
  };
  await click('a.tab[data-level="0"]');
  list = await rows(page);
  check(list.length === 1 && list[0].empty, 'EASY, Precision, full game: the empty board says so');
  await click('a.tab[data-loadout="1"]');
  await click('a.tab[data-practice="1"]');
  list = await rows(page);
  check(sameNames(list, expected.stage1), `EASY, Piercing, Stage 1: ${JSON.stringify(list.map(r => r.name))}`);
  check(list[0].score === expected.stage1Score, `scores are written with separators: ${list[0].score}`);
  const address = new URL(page.url());
  check(address.search === '?level=0&loadout=1&practice=1', `the address follows the tabs: ${address.search}`);
  const current = await page.$$eval('a.tab[aria-current="page"]', as => as.map(a => a.textContent));
  check(current.join() === 'EASY,Piercing Loadout,Stage 1', `the current tabs are marked: ${current}`);
  check(await page.evaluate(() => window.stillHere === true), 'the tabs switched without loading the page again');
  await page.goBack();
  await page.waitForFunction(() => document.body.dataset.practice === '0');
  list = await rows(page);
  check(list.length === 1 && list[0].empty, 'Back shows the previous tab again');
  await page.goto(`${base}/?level=2&loadout=0&practice=0`, {waitUntil: 'networkidle0'});
  await click('a.tab[data-practice="2"]');
  await click('a.tab[data-practice="0"]');
  list = await rows(page);
  check(sameNames(list, expected.full), 'hostile names rendered by the script are the same text');
  await harmless(page, 'script-rendered rows');
  check(problems.length === 0, `no dialog and no script error (${problems.join('; ')})`);

  // Without JavaScript the list is all there, and the tabs are plain links.
  const plain = await browser.newPage();
  await plain.setJavaScriptEnabled(false);
  await plain.goto(`${base}/?level=2&loadout=0&practice=0`, {waitUntil: 'load'});
  list = await rows(plain);
  check(sameNames(list, expected.full), 'without JavaScript the rows are there');
  await Promise.all([plain.waitForNavigation(), plain.click('a.tab[data-loadout="1"]')]);
  await Promise.all([plain.waitForNavigation(), plain.click('a.tab[data-level="0"]')]);
  await Promise.all([plain.waitForNavigation(), plain.click('a.tab[data-practice="1"]')]);
  list = await rows(plain);
  check(sameNames(list, expected.stage1), 'without JavaScript the tabs are links to the other boards');
  const policy = (await (await fetch(`${base}/`)).headers).get('content-security-policy') || '';
  check(policy.includes("script-src 'self'"), 'the page forbids inline and foreign scripts');
} finally {
  await browser.close();
}
console.log(`${passes} passed, ${failures} failed`);
process.exit(failures ? 1 : 0);
