// Watching a run from the board page in headless Chromium: the run's "Watch" link opens the browser
// game the board serves under /play/, the game plays that replay, and its state hash after a fixed
// frame (the page's window.wandfireStateHash hook) equals the headless runner's. A replay that cannot
// be had, or is no replay, is said on the page.
//   node board/tests/watch_test.mjs <board URL> <expectations.json> [screenshot folder]
// The expectations, written by board_scenario.py (mode watch): "id", the run to watch; "board", the
// query of the board it is ranked on; "frame" and "hash", the headless runner's state hash after
// that frame.
import fs from 'node:fs';
import {createRequire} from 'node:module';
import os from 'node:os';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const require = createRequire(path.join(here, '../../web/package.json'));
const puppeteer = require('puppeteer-core');

const [base, expectationsFile, shots] = process.argv.slice(2);
const expected = JSON.parse(fs.readFileSync(expectationsFile, 'utf8'));
const CHROMIUM = process.env.CHROMIUM || '/usr/bin/chromium';
// Without a GPU, WebGL2 comes from SwiftShader; nothing runs in the background.
const FLAGS = ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync',
  '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--window-size=800,600'];
const PLAY_TIMEOUT_MS = 300000;

let failures = 0, passes = 0;
function check(ok, what) {
  console.log((ok ? 'ok   ' : 'FAIL ') + what);
  if (ok) passes++;
  else failures++;
}

// Lets sound start with a click when the browser holds it back (the game waits for it).
async function unlockSound(page) {
  const started = Date.now();
  while (Date.now() - started < 60000) {
    const state = await page.evaluate(() => ({
      prompt: !document.getElementById('start').hidden,
      failed: Boolean(document.getElementById('status').dataset.failed),
      playing: Boolean(window.Module && Module.wandfire && Module.wandfire.audioUnlocked),
    }));
    if (state.failed || state.playing) return;
    if (state.prompt) await page.mouse.click(400, 300);
    await new Promise(resolve => setTimeout(resolve, 200));
  }
}

// What the page says when it gives up: its heading and reason, or null while it plays on.
async function failure(page) {
  return page.evaluate(() => {
    const status = document.getElementById('status');
    return status.dataset.failed && !status.hidden ? status.innerText : null;
  });
}

const started = Date.now();
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'wandfire-chromium-'));
const browser = await puppeteer.launch({executablePath: CHROMIUM, headless: true, userDataDir: profile, args: FLAGS,
  protocolTimeout: PLAY_TIMEOUT_MS + 60000});
try {
  const page = await browser.newPage();
  await page.setViewport({width: 800, height: 600});
  const errors = [];
  page.on('pageerror', e => errors.push(String(e)));

  // The board the run is ranked on, and its Watch link.
  await page.goto(`${base}/${expected.board}`, {waitUntil: 'networkidle0'});
  const row = await page.$(`#board tbody tr[data-id="${expected.id}"]`);
  check(row !== null, `run ${expected.id} is on the board ${expected.board}`);
  if (shots) await page.screenshot({path: path.join(shots, 'board-page.png')});
  const watch = await page.$eval(`#board tbody tr[data-id="${expected.id}"] a.watch`, a => a.href);
  check(new URL(watch).pathname === '/play/index.html' &&
        new URL(watch).searchParams.get('replay') === `/runs/${expected.id}.wfr`,
  `its Watch link opens the game under /play/ with ?replay= (${watch})`);
  await Promise.all([page.waitForNavigation({waitUntil: 'load'}),
    page.click(`#board tbody tr[data-id="${expected.id}"] a.watch`)]);
  check(page.url() === watch, `following Watch opens ${page.url()}`);

  // The game plays the replay: the state hash after the frame, as the headless runner had it.
  await page.waitForFunction(() => window.Module && Module.calledRun, {timeout: 120000});
  await unlockSound(page);
  const t0 = Date.now();
  await page.waitForFunction(frame => window.wandfireStateHash(frame) !== null ||
      document.getElementById('status').dataset.failed, {timeout: PLAY_TIMEOUT_MS, polling: 250}, expected.frame);
  const hash = await page.evaluate(frame => window.wandfireStateHash(frame), expected.frame);
  const said = await failure(page);
  check(hash === expected.hash, `the state hash after frame ${expected.frame} in the browser is the headless ` +
        `runner's: ${hash} vs ${expected.hash} (${((Date.now() - t0) / 1000).toFixed(1)} s of play)${said ? ': ' + said : ''}`);
  if (hash !== expected.hash) {
    // Where the two games part: the first checked frame whose hashes differ.
    const seen = await page.evaluate(() => Module.wandfire.stateHashes || {});
    const first = Object.keys(expected.hashes).map(Number).sort((a, b) => a - b)
      .find(f => seen[f] !== expected.hashes[f]);
    console.log(`first differing frame: ${first} (browser ${seen[first]}, runner ${expected.hashes[first]})`);
  }
  const later = await page.evaluate(() => Module.wandfire.lastStateHash);
  check(later && later.frame >= expected.frame, `the replay goes on playing (last hash at frame ${later && later.frame})`);
  if (shots) await page.screenshot({path: path.join(shots, 'watch-playing.png')});
  check(errors.length === 0, `no script errors on the page (${errors.join('; ')})`);

  // A replay that cannot be had, or is no replay, is said on the page and the game does not start.
  for (const [query, heading, reason] of [
    [`?replay=/runs/999999.wfr`, 'The replay could not be loaded', 'answered 404'],
    [`?replay=${encodeURIComponent('http://127.0.0.1:1/x.wfr')}`, 'The replay could not be loaded', 'cannot reach 127.0.0.1:1'],
    [`?replay=/play/index.html`, 'The replay could not be played', '/play/index.html: not a Wandfire replay'],
  ]) {
    await page.goto(`${base}/play/index.html${query}`, {waitUntil: 'load'});
    await page.waitForFunction(() => document.getElementById('status').dataset.failed, {timeout: 120000})
      .catch(() => {});
    const text = await failure(page);
    check(text !== null && text.includes(heading) && text.includes(reason), `${query}: the page says "${text}"`);
    if (shots && query.includes('999999')) await page.screenshot({path: path.join(shots, 'watch-not-found.png')});
  }

  // ?board= hands the board that serves the page, and the name, to the game; a name the game
  // refuses is said on the page.
  await page.goto(`${base}/play/index.html?board=/&name=Ann`, {waitUntil: 'load'});
  await page.waitForFunction(() => window.Module && Module.calledRun, {timeout: 120000});
  await unlockSound(page);
  await page.waitForFunction(() => (Module.wandfire.frames || 0) > 30 || document.getElementById('status').dataset.failed,
    {timeout: 120000});
  const given = await page.evaluate(() => ({args: Module.arguments, failed: document.getElementById('status').dataset.failed,
    kept: localStorage.getItem('wandfire.boardName')}));
  check(!given.failed && given.args.join(' ') === `--data /game --replay-dir /save/replays --board ${base} --name Ann` && given.kept === 'Ann',
    `?board=/&name=Ann: the game runs with ${given.args.join(' ')} (name kept: ${given.kept})`);
  await page.goto(`${base}/play/index.html?board=/&name=${'x'.repeat(17)}`, {waitUntil: 'load'});
  await page.waitForFunction(() => document.getElementById('status').dataset.failed, {timeout: 120000}).catch(() => {});
  const refused = await failure(page);
  check(refused !== null && refused.includes('The game could not start') && refused.includes('--name: the name is longer than 16'),
    `a name the game refuses: "${refused}"`);
} catch (error) {
  check(false, 'the test ran to its end: ' + (error.stack || error));
} finally {
  await browser.close();
  fs.rmSync(profile, {recursive: true, force: true});
}
console.log(`watch: ${((Date.now() - started) / 1000).toFixed(1)} s`);
console.log(`${passes} passed, ${failures} failed`);
process.exit(failures ? 1 : 0);
