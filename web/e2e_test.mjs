// End-to-end test of the browser build: headless Chromium (software WebGL2) loads the page from a
// local server, the title screen appears (compared loosely with the title's golden image), key
// presses start a practice game whose frames keep coming, and high scores kept in the browser's
// storage survive a reload.
//   node web/e2e_test.mjs <build-web folder> <golden title png>
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';

import {PNG} from 'pngjs';
import puppeteer from 'puppeteer-core';

const [buildDir, goldenPath] = process.argv.slice(2);
const CHROMIUM = process.env.CHROMIUM || '/usr/bin/chromium';
// Without a GPU, WebGL2 comes from SwiftShader; the network is closed, so nothing runs in the background.
const CHROMIUM_FLAGS = ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync',
  '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--window-size=800,600'];

const MIME = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream'};

let failures = 0;
let passes = 0;
function check(ok, what) {
  console.log((ok ? 'ok   ' : 'FAIL ') + what);
  if (ok) passes++;
  else failures++;
}

function serve(root) {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    const file = path.join(root, name === '/' ? 'index.html' : name);
    if (!file.startsWith(root) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, {'Content-Type': MIME[path.extname(file)] || 'application/octet-stream'});
    fs.createReadStream(file).pipe(response);
  });
  return new Promise(resolve => server.listen(0, '127.0.0.1', () => resolve(server)));
}

const sleep = ms => new Promise(resolve => setTimeout(resolve, ms));

// Mean difference per channel (0..255) between the canvas and the golden image, leaving out the
// frame-rate figure in the bottom right corner.
function difference(shot, golden) {
  let sum = 0, count = 0;
  for (let y = 0; y < 600; y++) {
    for (let x = 0; x < 800; x++) {
      if (x >= 680 && y >= 560) continue;
      const i = (y * 800 + x) * 4;
      for (let c = 0; c < 3; c++) sum += Math.abs(shot.data[i + c] - golden.data[i + c]);
      count += 3;
    }
  }
  return sum / count;
}

async function canvasShot(page) {
  const canvas = await page.$('#canvas');
  const png = PNG.sync.read(Buffer.from(await canvas.screenshot({type: 'png'})));
  return png.width === 800 && png.height === 600 ? png : null;
}

async function frames(page) {
  return page.evaluate(() => (window.Module && Module.wandfire && Module.wandfire.frames) || 0);
}

// Waits for the page, letting sound start with a click when the browser holds it back.
async function startGame(page, url) {
  await page.goto(url, {waitUntil: 'load'});
  const deadline = Date.now() + 60000;
  while (Date.now() < deadline) {
    if (await frames(page) > 0) return true;
    if (await page.$eval('#start', e => !e.hidden)) await page.mouse.click(400, 300);
    await sleep(200);
  }
  return false;
}

// Polls until the canvas looks like the golden title screen; the smallest difference seen.
async function waitForTitle(page, golden) {
  let best = Infinity;
  const deadline = Date.now() + 60000;
  while (Date.now() < deadline) {
    const shot = await canvasShot(page);
    if (shot) best = Math.min(best, difference(shot, golden));
    if (best < TITLE_TOLERANCE) break;
    await sleep(500);
  }
  return best;
}

async function press(page, key, holdMs = 80) {
  await page.keyboard.down(key);
  await sleep(holdMs);
  await page.keyboard.up(key);
}

const TITLE_TOLERANCE = 12;   // mean per channel: text drawn by the browser's fonts differs a little
const started = Date.now();
const root = path.resolve(buildDir);
const server = await serve(root);
const url = `http://127.0.0.1:${server.address().port}/index.html`;
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'wandfire-chromium-'));
const browser = await puppeteer.launch({executablePath: CHROMIUM, headless: true, userDataDir: profile,
  args: CHROMIUM_FLAGS, defaultViewport: {width: 800, height: 600}});
const errors = [];
try {
  const page = await browser.newPage();
  page.on('console', message => {
    if (message.type() === 'error') errors.push(message.text());
    if (process.env.WANDFIRE_E2E_VERBOSE) console.log('page: ' + message.text());
  });
  page.on('pageerror', error => errors.push(String(error)));

  check(await startGame(page, url), 'the page starts the game (frames are presented)');
  const golden = PNG.sync.read(fs.readFileSync(goldenPath));
  const titleDifference = await waitForTitle(page, golden);
  check(titleDifference < TITLE_TOLERANCE,
    `the title screen appears (mean difference ${titleDifference.toFixed(1)} per channel)`);

  // Practice Start, then the level, the loadout and the stage: each choice takes effect after a pause.
  await press(page, 'ArrowDown');
  await sleep(300);
  for (let i = 0; i < 4; i++) {
    await press(page, 'z');
    await sleep(1500);
  }
  const title = await canvasShot(page);
  const before = await frames(page);
  const t0 = Date.now();
  await page.keyboard.down('z');   // fire while flying about
  await press(page, 'ArrowLeft', 600);
  await press(page, 'ArrowUp', 600);
  await page.keyboard.up('z');
  await sleep(800);
  const after = await frames(page);
  const fps = (after - before) * 1000 / (Date.now() - t0);
  check(after - before > 30, `the frame counter advances in play (${after - before} frames, ${fps.toFixed(1)} per second)`);
  const play = await canvasShot(page);
  check(play && difference(play, golden) > 2 * TITLE_TOLERANCE && difference(play, title) > 1,
    'the screen left the title for the practice stage');
  const frameMs = await page.evaluate(() => Module.wandfire.frameMs());
  console.log(`frame time in play: ${frameMs.toFixed(2)} ms of work per frame`);

  // High scores: a file saved by an earlier visit is what the game reads after a reload, and the
  // game's own writer puts it back into the browser's storage.
  const stored = '1234567\n0\n0\n4321\n-1\n-1\n0\n-1\n-1\n0\n-1\n-1\n';
  await page.evaluate(text => new Promise(resolve => {
    FS.writeFile('/save/hiscore.dat', text);
    FS.syncfs(false, resolve);
  }), stored);
  check(await startGame(page, url), 'the reloaded page starts the game');
  const readBack = await page.evaluate(() => new Promise(resolve => {
    const result = Module._wf_save_scores();
    FS.syncfs(false, () => resolve([result, FS.readFile('/save/hiscore.dat', {encoding: 'utf8'})]));
  }));
  check(readBack[0] === 0 && readBack[1] === stored, 'the high scores survive a reload (read, then saved again)');
  await page.reload({waitUntil: 'load'});
  const kept = await page.evaluate(() => new Promise(resolve => {
    const wait = () => (Module.calledRun ? resolve(FS.readFile('/save/hiscore.dat', {encoding: 'utf8'})) : setTimeout(wait, 100));
    wait();
  }));
  check(kept === stored, 'the browser storage still holds them after another reload');
  check(errors.length === 0, 'no errors on the console' + (errors.length ? ': ' + errors.join(' | ') : ''));
} catch (error) {
  check(false, 'the test ran to its end: ' + error);
} finally {
  await browser.close();
  server.close();
  fs.rmSync(profile, {recursive: true, force: true});
}
console.log(`web end-to-end: ${((Date.now() - started) / 1000).toFixed(1)} s`);
console.log(`${passes} passed, ${failures} failed`);
process.exit(failures ? 1 : 0);
