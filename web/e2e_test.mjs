// End-to-end test of the browser build: headless Chromium (software WebGL2) loads the page from a
// local server, the title screen appears (compared loosely with the title's golden image) after at
// most 6 MB of downloads, key presses start a practice game whose frames keep coming, high scores
// kept in the browser's storage survive a reload, and the replay theatre lists and plays a replay
// kept there. The time to the title and the frames per second in play are reported, not checked:
// they depend on how busy the machine is.
//   node web/e2e_test.mjs <build-web folder> <folder of golden images>
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';

import {PNG} from 'pngjs';
import puppeteer from 'puppeteer-core';

const [buildDir, goldenDir] = process.argv.slice(2);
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

// Serves the build as a web server would: compressed with gzip for a browser that accepts it.
function serve(root) {
  const compressed = new Map();
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    const file = path.join(root, name === '/' ? 'index.html' : name);
    if (!file.startsWith(root) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404);
      response.end();
      return;
    }
    const type = MIME[path.extname(file)] || 'application/octet-stream';
    if (!/\bgzip\b/.test(request.headers['accept-encoding'] || '')) {
      response.writeHead(200, {'Content-Type': type});
      fs.createReadStream(file).pipe(response);
      return;
    }
    if (!compressed.has(file)) compressed.set(file, zlib.gzipSync(fs.readFileSync(file), {level: 6}));
    const body = compressed.get(file);
    response.writeHead(200, {'Content-Type': type, 'Content-Encoding': 'gzip', 'Content-Length': body.length});
    response.end(body);
  });
  return new Promise(resolve => server.listen(0, '127.0.0.1', () => resolve(server)));
}

const sleep = ms => new Promise(resolve => setTimeout(resolve, ms));

// Mean difference per channel (0..255) between the canvas and a golden image placed at (left, 0),
// over the rows top..bottom, leaving out the frame-rate figure in the bottom right corner.
function difference(shot, golden, left = 0, top = 0, bottom = 600) {
  let sum = 0, count = 0;
  for (let y = top; y < bottom; y++) {
    for (let x = 0; x < golden.width; x++) {
      if (x + left >= 680 && y >= 560) continue;
      const i = (y * 800 + x + left) * 4, j = (y * golden.width + x) * 4;
      for (let c = 0; c < 3; c++) sum += Math.abs(shot.data[i + c] - golden.data[j + c]);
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

// Polls until the canvas looks like a golden image; the smallest difference seen.
async function waitForLook(page, measure, seconds) {
  let best = Infinity;
  const deadline = Date.now() + seconds * 1000;
  while (Date.now() < deadline) {
    const shot = await canvasShot(page);
    if (shot) best = Math.min(best, measure(shot));
    if (best < LOOK_TOLERANCE) break;
    await sleep(500);
  }
  return best;
}

// Waits until the game has shown n more frames (the test counts frames, not seconds: a loaded
// machine may run the page slowly). false when they did not come within two minutes.
async function waitFrames(page, n) {
  const until = (await frames(page)) + n;
  const deadline = Date.now() + 120000;
  while (Date.now() < deadline) {
    if (await frames(page) >= until) return true;
    await sleep(50);
  }
  return false;
}

// Practice Start, then the level, the loadout and the stage (the first of each): each choice takes
// effect 30 frames after its key, and the next screen takes keys some frames later. Checks the play
// screen by its side panel below the changing figures (the emblem and the logo); the screenshot.
async function startPractice(page) {
  await press(page, 'ArrowDown');
  for (let i = 0; i < 4; i++) {
    await press(page, 'z');
    await waitFrames(page, 70);
  }
  const panel = PNG.sync.read(fs.readFileSync(path.join(goldenDir, 'side_panel.png')));
  const panelDifference = await waitForLook(page, shot => difference(shot, panel, 470, 330, 560), 60);
  check(panelDifference < LOOK_TOLERANCE,
    `the practice stage's play screen appears (mean difference ${panelDifference.toFixed(1)} per channel)`);
  return canvasShot(page);
}

// Columns x0..x1 of a screenshot, as an image of their own.
function crop(shot, x0, x1) {
  const out = {width: x1 - x0, data: Buffer.alloc((x1 - x0) * 600 * 4)};
  for (let y = 0; y < 600; y++) shot.data.copy(out.data, y * out.width * 4, (y * 800 + x0) * 4, (y * 800 + x1) * 4);
  return out;
}

// A key held for a few frames, so that the game sees it whatever the frame rate.
async function press(page, key, heldFrames = 3) {
  await page.keyboard.down(key);
  await waitFrames(page, heldFrames);
  await page.keyboard.up(key);
  await waitFrames(page, 2);
}

// What the page fetched by the end of the start-up loading (the title follows without fetching
// anything more; its music is fetched as it starts): the page, its script, the program and the
// packed data. Bytes of each response body as they came over the network (gzip-compressed).
async function bytesBeforeTitle(page) {
  return page.evaluate(() => {
    const loadedAt = Module.wandfire.loadedAt;
    const navigation = performance.getEntriesByType('navigation')[0];
    let bytes = navigation ? navigation.encodedBodySize : 0;
    for (const entry of performance.getEntriesByType('resource'))
      if (entry.startTime <= loadedAt) bytes += entry.encodedBodySize;
    return {bytes, loadedAt};
  });
}

const MAX_BYTES_BEFORE_TITLE = 6e6;
const LOOK_TOLERANCE = 12;   // mean per channel: text drawn by the browser's fonts differs a little
const started = Date.now();
const root = path.resolve(buildDir);
const server = await serve(root);
const url = `http://127.0.0.1:${server.address().port}/index.html`;
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'wandfire-chromium-'));
const browser = await puppeteer.launch({executablePath: CHROMIUM, headless: true, userDataDir: profile,
  args: CHROMIUM_FLAGS, defaultViewport: {width: 800, height: 600}, protocolTimeout: 240000});
const errors = [];
try {
  const page = await browser.newPage();
  page.on('console', message => {
    if (message.type() === 'error') errors.push(message.text());
    if (process.env.WANDFIRE_E2E_VERBOSE) console.log('page: ' + message.text());
  });
  page.on('pageerror', error => {
    errors.push(String(error));
    if (process.env.WANDFIRE_E2E_VERBOSE) console.log('page error: ' + error.stack);
  });

  check(await startGame(page, url), 'the page starts the game (frames are presented)');
  const golden = PNG.sync.read(fs.readFileSync(path.join(goldenDir, 'title_menu.png')));
  const titleDifference = await waitForLook(page, shot => difference(shot, golden), 90);
  const titleAt = await page.evaluate(() => performance.now());
  check(titleDifference < LOOK_TOLERANCE,
    `the title screen appears (mean difference ${titleDifference.toFixed(1)} per channel)`);
  const fetched = await bytesBeforeTitle(page);
  check(fetched.bytes <= MAX_BYTES_BEFORE_TITLE, `the page fetched ${(fetched.bytes / 1e6).toFixed(2)} MB ` +
    `before the title (at most ${MAX_BYTES_BEFORE_TITLE / 1e6} MB)`);
  console.log(`time to title: loading done after ${(fetched.loadedAt / 1000).toFixed(1)} s, ` +
    `title seen after ${(titleAt / 1000).toFixed(1)} s`);
  // The title's music was not packed with the data: the page fetches it once the title plays it.
  const music = await page.evaluate(() => performance.getEntriesByType('resource')
    .filter(entry => entry.name.includes('/music/')).map(entry => entry.name.split('/').pop()));
  check(music.length > 0 && music.every(name => name.endsWith('.mp3')),
    `the title's music is fetched when it first plays (${music.join(', ') || 'nothing fetched'})`);
  const firstPlay = await startPractice(page);

  await page.evaluate(() => Module.wandfire.frameMs());
  const before = await frames(page);
  const t0 = Date.now();
  await page.keyboard.down('z');   // fire while flying about
  await press(page, 'ArrowLeft', 30);
  await press(page, 'ArrowUp', 30);
  await page.keyboard.up('z');
  const advanced = await waitFrames(page, 30);
  const after = await frames(page);
  const fps = (after - before) * 1000 / (Date.now() - t0);
  const frameMs = await page.evaluate(() => Module.wandfire.frameMs());
  check(advanced && after - before >= 90, `the frame counter advances in play (${after - before} frames)`);
  console.log(`frames per second in play: ${fps.toFixed(1)} (${frameMs.toFixed(2)} ms of the game's work in each)`);

  // High scores: a hiscore.dat kept in the browser's storage by an earlier visit is what the game
  // reads after a reload: its practice best for the stage shows on the play screen.
  const stored = '1234567\n0\n0\n4321\n-1\n-1\n0\n-1\n-1\n0\n-1\n-1\n';
  await page.evaluate(text => new Promise(resolve => {
    FS.writeFile('/save/hiscore.dat', text);
    FS.syncfs(false, resolve);
  }), stored);
  check(await startGame(page, url), 'the reloaded page starts the game');
  await waitForLook(page, shot => difference(shot, golden), 90);
  const secondPlay = await startPractice(page);
  const bestChange = firstPlay && secondPlay ? difference(secondPlay, crop(firstPlay, 565, 790), 565, 105, 135) : 0;
  check(bestChange > 3, `the stored practice best shows after the reload (its field changed by ${bestChange.toFixed(1)})`);
  await page.reload({waitUntil: 'load'});
  const kept = await page.evaluate(() => new Promise(resolve => {
    const wait = () => (Module.calledRun ? resolve(FS.readFile('/save/hiscore.dat', {encoding: 'utf8'})) : setTimeout(wait, 100));
    wait();
  }));
  check(kept === stored, 'the browser storage still holds the high scores after another reload');

  // The replay theatre over the browser's storage: a replay kept there by an earlier visit is listed
  // after a reload (R on the title) and plays when chosen (Z), its state hashes reaching the page.
  const replayBytes = fs.readFileSync(path.join(goldenDir, '..', 'replays', 'stage1.wfr'));
  await page.evaluate(bytes => new Promise(resolve => {
    try { FS.mkdir('/save/replays'); } catch (e) {}
    FS.writeFile('/save/replays/20261215-120000-easy-laser-practice1.wfr', new Uint8Array(bytes));
    FS.syncfs(false, resolve);
  }), [...replayBytes]);
  check(await startGame(page, url), 'the page starts again with a replay in its storage');
  await waitForLook(page, shot => difference(shot, golden), 90);
  await waitFrames(page, 60);   // the title's entries take keys a second after it appears
  await press(page, 'r');
  await waitFrames(page, 10);
  await press(page, 'z');
  const watched = await page.waitForFunction(() => window.wandfireStateHash && window.wandfireStateHash(60) !== null,
    {timeout: 120000, polling: 250}).then(() => true, () => false);
  check(watched, 'R on the title lists the replay kept in the browser storage, and Z plays it in the theatre');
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
