// The web page's benchmarks, in the engine KELVARN_ENGINE names (tests/web/browser.js; chromium
// when unset): the bytes a first visit transfers (gzip), the page load to the game started, the
// flight, and an arrow-key step from the key press to the frame that shows the figure moved. Each
// prints a row of the results table, against a baseline from the same run.
//
//   node bench/web.js SITE [DESKTOP_PROGRAM] [DESKTOP_START_MS]
//
// DESKTOP_PROGRAM (the built P_Kelvarn) is the baseline of the bytes; DESKTOP_START_MS, the
// desktop's start to its first paint measured in the same run (bench_startup), that of the load.
'use strict';

const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const { engine, requireOrSkip, serve, launch } = require('../tests/web/browser');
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

// Each row names the engine: `make bench BENCH=web` runs this once for each.
const label = (what) => `Web (${engine}): ${what}`;

(async () => {
  // The server asks the browser to keep nothing (Cache-Control: no-store), so that every load is
  // a first visit's, in every engine alike; it notes what the page asks for.
  const served = await serve(site, { noStore: true });
  const { server, url, fetched } = served;
  const browser = await launch(playwright, {}, served);
  const page = browser.context.pages()[0] || await browser.context.newPage();
  console.log(`${engine}${browser.version ? ' ' + browser.version : ''}`);
  try {
    // What a first visit fetches, as the page asks for it, once the game has started and what
    // it asks for next has come.
    await page.goto(url + '?record');
    await page.waitForFunction(() => window.kelvarnPage && kelvarnPage.ready);
    await page.waitForTimeout(1000);
    let bytes = 0, raw = 0;
    for (const name of fetched) {
      const file = path.join(site, name.endsWith('/') ? name + 'index.html' : name);
      if (!fs.existsSync(file)) continue;
      raw += fs.statSync(file).size;
      bytes += gzipSize(file);
    }
    console.log(`first visit: ${fetched.size} files, ${(raw / 1024).toFixed(0)} KiB, ` +
      `${(bytes / 1024).toFixed(0)} KiB with gzip -9`);
    if (desktop && fs.existsSync(desktop)) {
      const base = gzipSize(desktop);
      row(label('first visit, bytes to transfer (gzip -9)'), `${(bytes / 1024).toFixed(0)} KiB`,
        `P_Kelvarn ${(base / 1024).toFixed(0)} KiB`, `${(bytes / base).toFixed(2)} x`, '-', 'noted');
    } else {
      row(label('first visit, bytes to transfer (gzip -9)'), `${(bytes / 1024).toFixed(0)} KiB`, '-', '-', '-', 'noted');
    }

    // Page load to the game started: navigation start to the first frame after the game's
    // program drew its first frame (the title, which the page has shown before from what the
    // build wrote into it), nothing cached (each load is a new document; its clock starts at its
    // navigation). bench/web_phone.js takes the title shown apart from this.
    await page.addInitScript(() => {
      window.kelvarnBench = {};
      const wait = () => {
        if (window.kelvarnPage && kelvarnPage.ready) {
          requestAnimationFrame(() => { kelvarnBench.titleShown = performance.now(); });
          return;
        }
        setTimeout(wait, 1);
      };
      wait();
    });
    const times = [];
    for (let i = 0; i < loads; ++i) {
      await page.goto(`${url}?load=${i}`);
      await page.waitForFunction(() => window.kelvarnBench && kelvarnBench.titleShown);
      times.push(await page.evaluate(() => kelvarnBench.titleShown));
    }
    const load = median(times);
    console.log(`page load to the game started: ${times.map((t) => t.toFixed(0)).join(', ')} ms (no cache)`);
    const base = Number(desktopStart) || 0;
    await page.goto(url + '?record');
    await page.waitForFunction(() => window.kelvarnPage && kelvarnPage.ready);
    row(label(`page load to the game started, no cache, median of ${loads}`), `${load.toFixed(0)} ms`,
      base ? `desktop ${base} ms` : '-', base ? `${(load / base).toFixed(2)} x` : '-',
      '<= 1000 ms', load <= 1000 ? 'met' : 'MISSED');

    // The flight: from the click on "Take Assignment" taken by the game to the outdoor map.
    const flight = await toOutdoorMap(page);
    row(label('flight, "Take Assignment" to the outdoor map'), `${flight.toFixed(0)} ms`, '11600 ms',
      `${(flight / 11600).toFixed(3)} x`, '<= 1.05 x', flight <= 1.05 * 11600 ? 'met' : 'MISSED');

    // An arrow-key step: from the key press to the frame that shows the figure moved, right and
    // back at the drop zone.
    // The keys are dispatched in the page, 37 ms apart: the browser's own input path (from the
    // keyboard to the page's keydown) is not the page's, and varies with the machine.
    const { moved, latencies, spotted } = await page.evaluate(async (n) => {
      const player = document.querySelector('[data-name="player"]');
      const moved = [], latencies = [];
      for (let i = 0; i < n; ++i) {
        await new Promise((r) => setTimeout(r, 37));
        const pressed = performance.now();
        let done = false;
        const observer = new MutationObserver(() => {
          if (done) return;
          done = true;
          moved.push(performance.now() - pressed);
          requestAnimationFrame(() => latencies.push(performance.now() - pressed));
        });
        observer.observe(player, { attributes: true, attributeFilter: ['style'] });
        document.dispatchEvent(new KeyboardEvent('keydown', { key: i % 2 ? 'ArrowLeft' : 'ArrowRight',
          code: i % 2 ? 'ArrowLeft' : 'ArrowRight', bubbles: true, cancelable: true }));
        await new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0)));
        observer.disconnect();
      }
      return { moved, latencies, spotted: !!document.querySelector('.box') };
    }, steps);
    const frame = 1000 / 60;
    // The game's part: the key taken from the queue, the step, and the figure moved in the page.
    row(label(`arrow-key step, key press to the figure moved in the page, median of ${steps}`),
      `${median(moved).toFixed(2)} ms`, `a frame, ${frame.toFixed(1)} ms`,
      `${(median(moved) / frame).toFixed(3)} x`, '-', 'noted');
    row(label('arrow-key step, key press to the figure moved, p99'), `${quantile(moved, 0.99).toFixed(2)} ms`,
      `a frame, ${frame.toFixed(1)} ms`, `${(quantile(moved, 0.99) / frame).toFixed(3)} x`, '-', 'noted');
    // With the browser's part: the next frame that paints it.
    const m = median(latencies), p99 = quantile(latencies, 0.99);
    row(label(`arrow-key step, key press to the next frame, median of ${steps}`), `${m.toFixed(1)} ms`,
      `a frame, ${frame.toFixed(1)} ms`, `${(m / frame).toFixed(2)} x`, '-', 'noted');
    row(label('arrow-key step, key press to the next frame, p99'), `${p99.toFixed(1)} ms`,
      `a frame, ${frame.toFixed(1)} ms`, `${(p99 / frame).toFixed(2)} x`, '-', 'noted');
    if (spotted) console.log('note: a box opened during the steps');
  } finally {
    await browser.close();
    server.close();
  }
})().catch((e) => { console.error(e); process.exit(1); });
