// The browser backend's HTTP calls in headless Chromium (web/http_probe.cpp exposes them to the
// page): a GET and a form POST to a server of another origin that allows it, an answer the page may
// not read, a server that never answers, a port nobody listens on, an answer too large, and a
// request let go of while it runs. Everything is on loopback and bounded in time.
//   node web/http_test.mjs <build-web folder>
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';

import puppeteer from 'puppeteer-core';

const [buildDir] = process.argv.slice(2);
const CHROMIUM = process.env.CHROMIUM || '/usr/bin/chromium';
const CHROMIUM_FLAGS = ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync'];
const MIME = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm'};

let failures = 0;
let passes = 0;
function check(ok, what) {
  console.log((ok ? 'ok   ' : 'FAIL ') + what);
  if (ok) passes++;
  else failures++;
}

const listen = server => new Promise(resolve => server.listen(0, '127.0.0.1', () => resolve(server)));

// The page's own origin: the probe's files.
function servePage(root) {
  return listen(http.createServer((request, response) => {
    const file = path.join(root, decodeURIComponent(new URL(request.url, 'http://x').pathname));
    if (!file.startsWith(root) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, {'Content-Type': MIME[path.extname(file)] || 'application/octet-stream'});
    fs.createReadStream(file).pipe(response);
  }));
}

// Another origin, as a board on another address would be.
const received = [];
const held = [];
function serveBoard() {
  const open = {'Access-Control-Allow-Origin': '*', 'Access-Control-Expose-Headers': 'Location, Retry-After'};
  return listen(http.createServer((request, response) => {
    const chunks = [];
    request.on('data', chunk => chunks.push(chunk));
    request.on('end', () => {
      const body = Buffer.concat(chunks);
      received.push({method: request.method, url: request.url, type: request.headers['content-type'] || '', body});
      if (request.url === '/slow') return held.push(response);
      if (request.url === '/api/runs' && request.method === 'POST') {
        response.writeHead(202, {...open, 'Content-Type': 'application/json', 'Location': '/api/runs/1'});
        return response.end('{"id": 1, "status": "pending"}');
      }
      if (request.url === '/api/runs/7') {
        response.writeHead(200, {...open, 'Content-Type': 'application/json', 'Retry-After': '5'});
        return response.end('{"status": "pending"}');
      }
      if (request.url === '/missing') {
        response.writeHead(404, {...open, 'Content-Type': 'application/json'});
        return response.end('{"error": "no such page"}');
      }
      if (request.url === '/big') {
        response.writeHead(200, open);
        return response.end(Buffer.alloc(2 << 20, 97));
      }
      response.writeHead(200, {'Content-Type': 'application/json'});   // no CORS headers: not for other pages
      response.end('{"secret": true}');
    });
  }));
}

// Runs one request in the page and waits for its end (10 s at most); the fields of its handle.
async function run(page, call) {
  return page.evaluate(async call => {
    const handle = call.post
      ? Module.ccall('ProbePost', 'number', ['string', 'array', 'number', 'string', 'number'],
        [call.url, new Uint8Array(call.post), call.post.length, call.name, call.name.length])
      : Module.ccall('ProbeGet', 'number', ['string', 'number'], [call.url, call.timeoutMs || 5000]);
    let polls = 0;
    const started = performance.now();
    while (Module.ccall('ProbeState', 'number', ['number'], [handle]) === 1 && performance.now() - started < 10000) {
      polls++;
      await new Promise(resolve => setTimeout(resolve, 10));
    }
    const text = name => Module.ccall(name, 'string', ['number'], [handle]);
    const out = {state: Module.ccall('ProbeState', 'number', ['number'], [handle]), polls,
      status: Module.ccall('ProbeStatus', 'number', ['number'], [handle]), body: text('ProbeBody'),
      failure: text('ProbeFailure'),
      retryAfter: Module.ccall('ProbeHeader', 'string', ['number', 'string'], [handle, 'retry-after'])};
    Module.ccall('ProbeClose', null, ['number'], [handle]);
    out.closed = Module.ccall('ProbeState', 'number', ['number'], [handle]);
    return out;
  }, call);
}

const started = Date.now();
const pageServer = await servePage(path.resolve(buildDir));
const board = await serveBoard();
const boardUrl = `http://127.0.0.1:${board.address().port}`;
const gone = await listen(http.createServer());
const goneUrl = `http://127.0.0.1:${gone.address().port}/api/runs/1`;
await new Promise(resolve => gone.close(resolve));
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'wandfire-chromium-'));
const browser = await puppeteer.launch({executablePath: CHROMIUM, headless: true, userDataDir: profile,
  args: CHROMIUM_FLAGS, protocolTimeout: 120000});
try {
  const page = await browser.newPage();
  await page.goto(`http://127.0.0.1:${pageServer.address().port}/http_probe.html`, {waitUntil: 'load'});
  await page.waitForFunction(() => window.Module && Module.calledRun, {timeout: 60000});

  let r = await run(page, {url: boardUrl + '/api/runs/7'});
  check(r.state === 0 && r.status === 200 && r.body === '{"status": "pending"}' && r.retryAfter === '5',
    `a GET from another origin is answered with status, body and header (${JSON.stringify(r)})`);
  check(r.polls > 0 && r.closed === -1, 'the request ran beside the page, and a closed handle is gone');
  r = await run(page, {url: boardUrl + '/missing'});
  check(r.state === 0 && r.status === 404 && r.body.includes('no such page'), `a 404 is an answer (${JSON.stringify(r)})`);

  const replay = [...Buffer.from('WFREPLAY\x01\x00\xff binary', 'latin1')];
  r = await run(page, {url: boardUrl + '/api/runs', post: replay, name: 'Ann'});
  const post = received.find(q => q.method === 'POST');
  check(r.state === 0 && r.status === 202 && r.body.includes('"id": 1'), `the form POST is accepted (${JSON.stringify(r)})`);
  const boundary = post && (post.type.match(/^multipart\/form-data; boundary=(.+)$/) || [])[1];
  const body = post ? post.body.toString('latin1') : '';
  check(Boolean(boundary) && body.startsWith('--' + boundary + '\r\n') && body.endsWith('--' + boundary + '--\r\n'),
    `it is multipart/form-data with its boundary (${post && post.type})`);
  check(body.includes('name="replay"; filename="replay.wfr"\r\nContent-Type: application/octet-stream\r\n\r\n' +
      Buffer.from(replay).toString('latin1') + '\r\n') && body.includes('name="name"\r\n\r\nAnn\r\n') &&
      body.split('Content-Disposition').length === 3, 'it holds the replay and the name, nothing else');

  r = await run(page, {url: boardUrl + '/private'});
  check(r.state === -1 && r.failure.startsWith('no answer'), `an answer the page may not read fails (${JSON.stringify(r)})`);
  r = await run(page, {url: goneUrl});
  check(r.state === -1 && r.failure.startsWith('no answer'), `a port nobody listens on fails (${JSON.stringify(r)})`);
  r = await run(page, {url: boardUrl + '/slow', timeoutMs: 500});
  check(r.state === -1 && r.failure === 'no answer within 0.5 s', `a server that never answers times out (${JSON.stringify(r)})`);
  check(r.polls >= 10, `the page ran on while it waited (${r.polls} polls)`);
  r = await run(page, {url: boardUrl + '/big'});
  check(r.state === -1 && r.failure.includes('larger than'), `an answer too large fails (${JSON.stringify(r)})`);
  r = await run(page, {url: 'file:///etc/passwd'});
  check(r.state === -1 && r.failure.includes('only http:// and https://'), 'only web addresses are fetched');

  // Let go of while it waits: the fetch ends by itself later, and the page goes on unharmed.
  const left = await page.evaluate(url => {
    const handle = Module.ccall('ProbeGet', 'number', ['string', 'number'], [url, 800]);
    Module.ccall('ProbeClose', null, ['number'], [handle]);
    return Module.ccall('ProbeState', 'number', ['number'], [handle]);
  }, boardUrl + '/slow');
  await new Promise(resolve => setTimeout(resolve, 1200));
  r = await run(page, {url: boardUrl + '/api/runs/7'});
  check(left === -1 && r.state === 0 && r.status === 200, 'a request let go of while it ran harms nothing');
} catch (error) {
  check(false, 'the test ran to its end: ' + error);
} finally {
  await browser.close();
  for (const response of held) response.destroy();
  pageServer.close();
  board.close();
  fs.rmSync(profile, {recursive: true, force: true});
}
console.log(`web HTTP: ${((Date.now() - started) / 1000).toFixed(1)} s`);
console.log(`${passes} passed, ${failures} failed`);
process.exit(failures ? 1 : 0);
