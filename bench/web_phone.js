// The web page's benchmarks that only Debian's chromium can take (its DevTools Protocol): the
// bytes a first visit transfers (gzip) with the service worker's, the page load to the title
// shown (on this machine, and on a phone-class profile, first visit and second visit from the
// service worker, against a page of one line served the same way) and to the game started, and
// a touch on an on-screen arrow to the frame that shows the figure moved.
// Each prints a row of the results table, against a baseline from the same run. bench/web.js
// takes the load, the flight and the arrow-key step in every engine.
//
//   node bench/web_phone.js SITE [DESKTOP_PROGRAM] [DESKTOP_START_MS]
//
// DESKTOP_PROGRAM (the built P_Kelvarn) is the baseline of the bytes; DESKTOP_START_MS, the
// desktop's start to its first paint measured in the same run (bench_startup), that of the load.
// Environment: LOADS (loads of each kind, default 5), STEPS (key steps and touches, 200).
'use strict';

const crypto = require('crypto');
const fs = require('fs');
const http = require('http');
const path = require('path');
const zlib = require('zlib');
const { requireOrSkip, serve, launch, types } = require('../tests/web/browser');
const { toOutdoorMap } = require('./web_flight');

const playwright = requireOrSkip();
const [site, desktop, desktopStart] = process.argv.slice(2);
const loads = Number(process.env.LOADS || 5);
const steps = Number(process.env.STEPS || 200);

const median = (xs) => { const s = [...xs].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };
const quantile = (xs, q) => { const s = [...xs].sort((a, b) => a - b); return s[Math.min(s.length - 1, Math.floor(s.length * q))]; };
const row = (what, measured, baseline, ratio, target, met) =>
  console.log(`| ${what} | ${measured} | ${baseline} | ${ratio} | ${target} | ${met} |`);
const gzipSize = (file) => zlib.gzipSync(fs.readFileSync(file), { level: 9 }).length;
const kib = (bytes) => `${(bytes / 1024).toFixed(0)} KiB`;
const frame = 1000 / 60;

// The site as an ordinary static server gives it: compressed with gzip (-9) for a browser that
// takes it, with the validators that let the browser keep a file (Last-Modified, ETag) and no
// other caching header. Counts the bytes of every body it sends.
async function serveLikeAServer(root) {
  root = path.resolve(root);
  const zipped = new Map();
  const sent = [];
  const server = http.createServer((request, response) => {
    let name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    if (name.endsWith('/')) name += 'index.html';
    const file = path.join(root, path.normalize(name));
    if (!file.startsWith(root) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404);
      response.end();
      return;
    }
    const stat = fs.statSync(file);
    const tag = `"${stat.size.toString(16)}-${Math.floor(stat.mtimeMs).toString(16)}"`;
    const headers = { 'Content-Type': types[path.extname(file)] || 'application/octet-stream',
      'Last-Modified': stat.mtime.toUTCString(), ETag: tag, Vary: 'Accept-Encoding' };
    if (request.headers['if-none-match'] === tag) {
      response.writeHead(304, headers);
      response.end();
      sent.push({ name, bytes: 0 });
      return;
    }
    let body = fs.readFileSync(file);
    if (/\bgzip\b/.test(request.headers['accept-encoding'] || '')) {
      const key = file + tag;
      if (!zipped.has(key)) zipped.set(key, zlib.gzipSync(body, { level: 9 }));
      body = zipped.get(key);
      headers['Content-Encoding'] = 'gzip';
    }
    response.writeHead(200, headers);
    response.end(body);
    sent.push({ name, bytes: body.length });
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return { server, sent, url: `http://127.0.0.1:${server.address().port}/` };
}

// Waits until the page's service worker is active and controls it.
async function controlled(page) {
  await page.waitForFunction(() => navigator.serviceWorker.controller, null, { timeout: 30000 })
    .catch(() => { throw new Error('no service worker controls the page after 30 s'); });
}

// A phone-class profile on a page: the CPU four times slower, 150 ms round trip and 1.6 Mbit/s
// down (750 kbit/s up).
async function phone(context, page) {
  const cdp = await context.newCDPSession(page);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 150,
    downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8 });
  return cdp;
}

// Opens URL in a new page of the context and gives the time from navigation start to the first
// frame after the title shows (drawn, in its fonts: the page draws it before the game's program
// has started, from what the build wrote into it), and to the game's start (its first frame
// drawn: from then on it runs what the player does; a key before then waits for it).
async function loadToTitle(context, url, prepare) {
  const fresh = await context.newPage();
  if (prepare) await prepare(fresh);
  await fresh.addInitScript(() => {
    window.kelvarnBench = {};
    const wait = () => {
      const page = window.kelvarnPage;
      if (page && page.shown && !kelvarnBench.shownSeen) {
        kelvarnBench.shownSeen = true;
        requestAnimationFrame(() => { kelvarnBench.titleShown = performance.now(); });
      }
      if (page && page.ready) {
        kelvarnBench.started = performance.now();
        return;
      }
      setTimeout(wait, 1);
    };
    wait();
  });
  await fresh.goto(url);
  await fresh.waitForFunction(() => window.kelvarnBench && kelvarnBench.titleShown && kelvarnBench.started,
    null, { timeout: 60000 });
  const { time, started } = await fresh.evaluate(() => ({ time: kelvarnBench.titleShown,
    started: kelvarnBench.started }));
  return { page: fresh, time, started };
}

// The floor of a second visit: a page of one line of text, with no script but the call that
// registers its worker, served by a service worker of a dozen lines from its cache, on the same
// profile; gives its first paint of text.
const floorPage = '<!doctype html><html><head><meta charset="utf-8"><title>floor</title></head>' +
  '<body style="background:#000;color:#080">Kelvarn<script>navigator.serviceWorker.register(' +
  '"sw.js")</script></body></html>';
const floorWorker = `self.addEventListener('install', (e) => e.waitUntil(caches.open('floor')
  .then((c) => c.add('./')).then(() => self.skipWaiting())));
self.addEventListener('activate', (e) => e.waitUntil(self.clients.claim()));
self.addEventListener('fetch', (e) => e.respondWith(caches.match(e.request)
  .then((r) => r || fetch(e.request))));`;
async function floorLoads(context) {
  const root = fs.mkdtempSync(path.join(require('os').tmpdir(), 'kelvarn-floor-'));
  fs.writeFileSync(path.join(root, 'index.html'), floorPage);
  fs.writeFileSync(path.join(root, 'sw.js'), floorWorker);
  const times = [];
  try {
    for (let i = 0; i < loads; ++i) {
      const { server, url } = await serveLikeAServer(root);
      const first = await context.newPage();
      await first.goto(url);
      await controlled(first);
      await first.close();
      const page = await context.newPage();
      await phone(context, page);
      await page.goto(url);
      await page.waitForFunction(() => performance.getEntriesByName('first-contentful-paint').length,
        null, { timeout: 60000 });
      times.push(await page.evaluate(() => performance.getEntriesByName('first-contentful-paint')[0].startTime));
      await page.close();
      server.close();
    }
  } finally {
    fs.rmSync(root, { recursive: true, force: true });
  }
  return times;
}

// From the title through the briefing and the flight to the outdoor map; gives the flight's
// time, from the click on "Take Assignment" taken by the game to the map shown.
// A touch on an on-screen arrow to the frame that shows the figure moved: the page as a phone
// shows it (touch, no mouse, no hover), on the outdoor map at the drop zone, STEPS taps with the
// touchscreen, right and left in turn, 37 ms apart. The arrows are the elements
// #touch [data-key="ArrowRight"] and [data-key="ArrowLeft"]; a tap on one is one step,
// as a press of that key is. Where the page shows no such arrows, the row says so.
//
// The frames are counted in a trace of the browser: from the moment the browser hands the touch
// to the page (where a finger's touch would be handed over too) to the frame whose commit
// carries the figure moved, how many frames the page's compositor began; one is the very next
// frame. A DevTools touch waits in DevTools' own queue for up to a frame before the browser
// hands it over, and its time stamp is taken before that wait: the rows in milliseconds from the
// time stamp hold that wait, and are kept to show it.
const traceCategories = 'input,benchmark';

// From a trace's events, for each touch the page took: the frames the page's compositor began
// from the touch handed to the page until the commit after the page had handled it, and that
// time in milliseconds; also the time the touch waited before it was handed over.
function framesPerTouch(events) {
  const ends = (name) => events.filter((e) => e.name === name && e.ph === 'X' && 'dur' in e);
  const handlers = ends('WidgetBaseInputHandler::OnHandleInputEvent').filter((e) => e.args);
  const handled = handlers.filter((e) => e.args.event === 'TouchStart');
  if (!handled.length) return [];
  const page = handled[0].pid;
  const threads = new Map(events.filter((e) => e.ph === 'M' && e.name === 'thread_name')
    .map((e) => [`${e.pid}/${e.tid}`, e.args.name]));
  const byTime = (xs) => xs.sort((a, b) => a - b);
  const handedOver = byTime(ends('RenderWidgetHostInputEventRouter::ForwardEmulatedTouchEvent').map((e) => e.ts));
  const begun = byTime(events.filter((e) => e.name === 'Scheduler::BeginFrame' && e.pid === page &&
    threads.get(`${e.pid}/${e.tid}`) === 'Compositor').map((e) => e.ts));
  const commits = byTime(ends('ProxyMain::BeginMainFrame::commit').filter((e) => e.pid === page)
    .map((e) => e.ts + e.dur));
  const created = byTime(events.filter((e) => e.name === 'InputLatency::TouchStart' && e.ph === 'b')
    .map((e) => e.ts));
  const after = (xs, t) => { let i = 0; while (i < xs.length && xs[i] < t) ++i; return i; };
  const lifted = byTime(handlers.filter((e) => e.args.event === 'TouchEnd').map((e) => e.ts + e.dur));
  const touches = [];
  for (const h of handled.sort((a, b) => a.ts - b.ts)) {
    // The touch's start is the first one handed over after the page took the last touch's end.
    const before = lifted[after(lifted, h.ts) - 1];
    const given = handedOver[after(handedOver, before === undefined ? -Infinity : before)];
    const commit = commits[after(commits, h.ts + h.dur)];
    if (given === undefined || given > h.ts || commit === undefined) continue;
    // Its time stamp: the last touch the browser made before it handed this one over.
    const stamp = created[after(created, given + 1) - 1];
    touches.push({
      frames: after(begun, commit) - after(begun, given),
      ms: (commit - given) / 1000,
      waited: stamp !== undefined ? (given - stamp) / 1000 : null,
    });
  }
  return touches;
}

async function readTrace(cdp) {
  const done = new Promise((resolve) => cdp.once('Tracing.tracingComplete', resolve));
  await cdp.send('Tracing.end');
  const { stream } = await done;
  const parts = [];
  for (;;) {
    const chunk = await cdp.send('IO.read', { handle: stream, size: 1 << 20 });
    parts.push(chunk.base64Encoded ? Buffer.from(chunk.data, 'base64').toString() : chunk.data);
    if (chunk.eof) break;
  }
  await cdp.send('IO.close', { handle: stream });
  const trace = JSON.parse(parts.join(''));
  return Array.isArray(trace) ? trace : trace.traceEvents;
}

async function touchSteps(context, url) {
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
  await cdp.send('Emulation.setEmulatedMedia', { features: [{ name: 'pointer', value: 'coarse' },
    { name: 'any-pointer', value: 'coarse' }, { name: 'hover', value: 'none' },
    { name: 'any-hover', value: 'none' }] });
  await page.goto(url + '?record');
  await page.waitForFunction(() => window.kelvarnPage && kelvarnPage.ready);
  await toOutdoorMap(page);
  const arrows = {};
  for (const key of ['ArrowRight', 'ArrowLeft']) {
    const arrow = page.locator(`#touch [data-key="${key}"]`);
    arrows[key] = await arrow.count() === 1 ? await arrow.boundingBox() : null;
  }
  if (!arrows.ArrowRight || !arrows.ArrowLeft) {
    console.log('note: no on-screen arrows (#touch [data-key="ArrowRight"], [data-key="ArrowLeft"]) ' +
      'on a touch screen: the touch rows are skipped');
    row('Web: touch on an on-screen arrow to the frame that shows the figure moved', 'skipped: no arrows',
      `a frame, ${frame.toFixed(1)} ms`, '-', '<= 1 frame (median, p99)', 'skipped');
    await page.close();
    return;
  }
  await page.evaluate(() => {
    const t = window.kelvarnTouch = { start: null, received: null, done: true, moved: [], frames: [],
      pageMoved: [], pageFrames: [], late: 0 };
    // The touch's own time stamp (where the browser took it) and the moment the page's main
    // thread has it. A frame that begins after the touch and before the figure moved counts
    // the move late.
    window.addEventListener('touchstart', (e) => {
      t.start = e.timeStamp;
      t.received = performance.now();
      t.done = false;
      requestAnimationFrame(() => { if (!t.done) ++t.late; });
    }, { capture: true, passive: true });
    new MutationObserver(() => {
      if (t.done) return;
      t.done = true;
      const start = t.start, received = t.received, now = performance.now();
      t.moved.push(now - start);
      t.pageMoved.push(now - received);
      requestAnimationFrame(() => {
        const frameTime = performance.now();
        t.frames.push(frameTime - start);
        t.pageFrames.push(frameTime - received);
      });
    }).observe(document.querySelector('[data-name="player"]'), { attributes: true,
      attributeFilter: ['style'] });
  });
  await cdp.send('Tracing.start', { categories: traceCategories, transferMode: 'ReturnAsStream' });
  let lost = 0;
  for (let i = 0; i < steps; ++i) {
    const box = arrows[i % 2 ? 'ArrowLeft' : 'ArrowRight'];
    await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
    try {
      await page.waitForFunction((n) => kelvarnTouch.frames.length >= n, i + 1 - lost, { timeout: 2000 });
    } catch (e) {
      ++lost;
    }
    await page.waitForTimeout(37);
  }
  const touches = framesPerTouch(await readTrace(cdp));
  const { moved, frames, pageMoved, pageFrames, late, spotted } = await page.evaluate(() => ({
    moved: kelvarnTouch.moved, frames: kelvarnTouch.frames, pageMoved: kelvarnTouch.pageMoved,
    pageFrames: kelvarnTouch.pageFrames, late: kelvarnTouch.late, spotted: !!document.querySelector('.box') }));
  if (lost) console.log(`note: ${lost} of ${steps} taps moved no figure`);
  if (spotted) console.log('note: a box opened during the taps');
  if (late) console.log(`note: ${late} of ${steps} touches had a frame begin before the figure moved`);
  const ms = (xs) => `${median(xs).toFixed(2)} / ${quantile(xs, 0.99).toFixed(2)} ms`;
  const ratio = (xs) => `${(median(xs) / frame).toFixed(3)} / ${(quantile(xs, 0.99) / frame).toFixed(3)} x`;
  if (touches.length < steps - lost) {
    console.log(`note: the trace shows ${touches.length} of ${steps - lost} touches`);
  }
  if (touches.length) {
    const counts = touches.map((t) => t.frames);
    const m = median(counts), p99 = quantile(counts, 0.99);
    const spread = [...new Set(counts)].sort((a, b) => a - b)
      .map((n) => `${n}: ${counts.filter((c) => c === n).length}`).join(', ');
    console.log(`touches by the frames begun from the touch handed to the page to the figure moved: ${spread}`);
    row(`Web: touch on an arrow, handed to the page, to the frame that shows the figure moved, frames ` +
      `begun, median / p99 of ${touches.length}`, `${m} / ${p99}`, 'the next frame, 1', `${m} / ${p99} x`,
      '<= 1 frame (median, p99)', !lost && !late && touches.length === steps && p99 <= 1 ? 'met' : 'MISSED');
    const given = touches.map((t) => t.ms);
    row(`Web: touch handed to the page to the commit of that frame, median / p99 of ${given.length}`,
      ms(given), `a frame, ${frame.toFixed(1)} ms`, ratio(given), '-', 'noted');
    const waited = touches.map((t) => t.waited).filter((w) => w !== null);
    if (waited.length) {
      row(`Web: a DevTools touch's wait before the browser hands it to the page, median / p99 of ` +
        `${waited.length}`, ms(waited), `a frame, ${frame.toFixed(1)} ms`, ratio(waited), '-', 'noted');
    }
  } else {
    row('Web: touch on an arrow, handed to the page, to the frame that shows the figure moved',
      'no touches in the trace', 'the next frame, 1', '-', '<= 1 frame (median, p99)', 'MISSED');
  }
  row(`Web: touch's time stamp to the figure moved in the page, median / p99 of ${moved.length}`,
    ms(moved), `a frame, ${frame.toFixed(1)} ms`, ratio(moved), '-', 'noted');
  row(`Web: touch's time stamp to the next frame, median / p99 of ${frames.length}`,
    ms(frames), `a frame, ${frame.toFixed(1)} ms`, ratio(frames), '-', 'noted');
  row(`Web: touch taken by the page to the figure moved, median / p99 of ${pageMoved.length}`,
    ms(pageMoved), `a frame, ${frame.toFixed(1)} ms`, ratio(pageMoved), '-', 'noted');
  row(`Web: touch taken by the page to the next frame, median / p99 of ${pageFrames.length}`,
    ms(pageFrames), `a frame, ${frame.toFixed(1)} ms`, ratio(pageFrames), '-', 'noted');
  await page.close();
}

(async () => {
  // The bytes of a first visit, as a server with gzip sends them: everything the page fetches
  // and everything its service worker keeps, until the worker controls the page.
  {
    const { server, sent, url } = await serveLikeAServer(site);
    const browser = await launch(playwright);
    try {
      const page = browser.context.pages()[0] || await browser.context.newPage();
      await page.goto(url);
      await page.waitForFunction(() => window.kelvarnPage && kelvarnPage.ready);
      await controlled(page);
      await page.waitForLoadState('networkidle');
      const bytes = sent.reduce((n, s) => n + s.bytes, 0);
      const names = sent.map((s) => s.name);
      const twice = names.filter((n, i) => names.indexOf(n) !== i);
      const font = sent.filter((s) => s.name.startsWith('/fonts/')).reduce((n, s) => n + s.bytes, 0);
      console.log(`first visit: ${sent.length} requests, ${kib(bytes)} sent with gzip -9 (the font ` +
        `${kib(font)})${twice.length ? '; fetched again: ' + twice.join(', ') : ''}`);
      const target = 350 * 1024;
      const met = bytes <= target ? 'met' : 'MISSED';
      if (desktop && fs.existsSync(desktop)) {
        const base = gzipSize(desktop);
        row('Web: first visit, bytes transferred (gzip -9), the service worker\'s included', kib(bytes),
          `P_Kelvarn ${kib(base)}`, `${(bytes / base).toFixed(2)} x`, '<= 350 KiB', met);
      } else {
        row('Web: first visit, bytes transferred (gzip -9), the service worker\'s included', kib(bytes),
          '-', '-', '<= 350 KiB', met);
      }
    } finally {
      await browser.close();
      server.close();
    }
  }

  // Page load to the title shown, on this machine, with the files in no cache and no service
  // worker (a new server, a new origin, for each load).
  const browser = await launch(playwright, { touch: true });
  const page = browser.context.pages()[0] || await browser.context.newPage();
  const servers = [];
  try {
    const times = [];
    for (let i = 0; i < loads; ++i) {
      const { server, url } = await serve(site);
      const { page: fresh, time } = await loadToTitle(browser.context, url, async (p) => {
        const cdp = await browser.context.newCDPSession(p);
        await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
      });
      times.push(time);
      await fresh.close();
      server.close();
    }
    const load = median(times);
    console.log(`page load to the title: ${times.map((t) => t.toFixed(0)).join(', ')} ms (no cache)`);
    const base = Number(desktopStart) || 0;
    row(`Web: page load to the title shown, no cache, median of ${loads}`, `${load.toFixed(0)} ms`,
      base ? `desktop ${base} ms` : '-', base ? `${(load / base).toFixed(2)} x` : '-',
      '<= 1000 ms', load <= 1000 ? 'met' : 'MISSED');

    // The same on a phone-class profile: a first visit (a new origin each time, served as a
    // server with gzip would), then a second one in a new tab once the service worker keeps the
    // page.
    const first = [], second = [], firstStart = [], secondStart = [];
    for (let i = 0; i < loads; ++i) {
      const { server, url } = await serveLikeAServer(site);
      const one = await loadToTitle(browser.context, url, (p) => phone(browser.context, p));
      first.push(one.time);
      firstStart.push(one.started);
      await controlled(one.page);
      await one.page.close();
      const two = await loadToTitle(browser.context, url, (p) => phone(browser.context, p));
      const fromWorker = await two.page.evaluate(() => !!navigator.serviceWorker.controller);
      if (!fromWorker) throw new Error('the second visit was not served by the service worker');
      second.push(two.time);
      secondStart.push(two.started);
      await two.page.close();
      server.close();
    }
    const floor = await floorLoads(browser.context);
    const list = (xs) => xs.map((t) => t.toFixed(0)).join(', ');
    console.log(`phone-class load to the title: first visits ${list(first)} ms; second visits ${list(second)} ms`);
    console.log(`phone-class load to the game started: first visits ${list(firstStart)} ms; second visits ` +
      `${list(secondStart)} ms`);
    console.log(`phone-class second visit of a page of one line from its service worker, first paint: ${list(floor)} ms`);
    const m1 = median(first), m2 = median(second), f = median(floor);
    row(`Web: phone class (CPU 4 x slower, 150 ms RTT, 1.6 Mbit/s), load to the title, first visit, median of ${loads}`,
      `${m1.toFixed(0)} ms`, 'target 1500 ms', `${(m1 / 1500).toFixed(2)} x`, '<= 1500 ms',
      m1 <= 1500 ? 'met' : 'MISSED');
    row(`Web: phone class, load to the title, second visit (service worker), median of ${loads}`,
      `${m2.toFixed(0)} ms`, `a page of one line, ${f.toFixed(0)} ms`, `${(m2 / f).toFixed(2)} x`, '<= 300 ms',
      m2 <= 300 ? 'met' : 'MISSED');
    row(`Web: phone class, load to the game started (first visit / second visit), median of ${loads}`,
      `${median(firstStart).toFixed(0)} / ${median(secondStart).toFixed(0)} ms`, '-', '-', '-', 'noted');

    // The flight and the arrow-key step are bench/web.js's, in every engine.
    const main = await serve(site);
    servers.push(main.server);

    await touchSteps(browser.context, main.url);
  } finally {
    await browser.close();
    for (const server of servers) server.close();
  }
})().catch((e) => { console.error(e); process.exit(1); });
