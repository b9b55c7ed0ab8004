// The page can be installed and plays offline, in Debian's chromium:
// - its manifest has no errors and the browser finds nothing that stops an install (CDP
//   Page.getAppManifest, Page.getInstallabilityErrors), and it names the icon at 192 and 512 px;
// - after a first visit the service worker holds every file of the build, exactly as built;
// - with the network off (and the server stopped), a reload with ?record starts the game
//   and a whole game plays to the thank-you;
// - a new build on the server (one file changed) replaces the old cache on the next visit, and
//   the visit after that is the new build; the old cache is gone;
// - where the browser offers no service worker (http on an address other than 127.0.0.1), the
//   page still starts and plays.
// The site is served from a copy, which the test changes for the new build, with the caching
// headers of an ordinary server (an hour), so that the browser's own cache holds the old build's
// files when the new one is installed.
//
//   node offline.js SITE
//
// Exit status 0: all held; 1: one did not; 77: skipped (no chromium or playwright-core).
'use strict';

const { spawnSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { requireOrSkip, serve, launch } = require('./browser');
const { playWholeGame } = require('./game');

const playwright = requireOrSkip();
const [site] = process.argv.slice(2);
if (!site) {
  console.error('usage: node offline.js SITE');
  process.exit(2);
}
const template = path.join(__dirname, '..', '..', 'src', 'web', 'sw.js');
const writer = path.join(__dirname, '..', '..', 'src', 'web', 'offline.cmake');

function expect(what, ok, detail) {
  if (!ok) throw new Error(`${what}: ${detail}`);
  console.log(`ok   ${what}`);
}

// The files the build's worker keeps, with their digests, as written into its sw.js.
function workerFiles(folder) {
  const text = fs.readFileSync(path.join(folder, 'sw.js'), 'utf8');
  const files = {};
  for (const [, name, hash] of text.matchAll(/^ {2}'([^']+)': '([0-9a-f]{64})',?$/gm)) files[name] = hash;
  const build = /const BUILD = '([0-9a-f]+)';/.exec(text);
  return { files, build: build && build[1] };
}

// The width and height of a PNG file.
function pngSize(file) {
  const data = fs.readFileSync(file);
  if (data.toString('latin1', 1, 4) !== 'PNG') return null;
  return [data.readUInt32BE(16), data.readUInt32BE(20)];
}

async function started(page) {
  await page.waitForFunction(() => window.kelvarnPage && kelvarnPage.ready, null, { timeout: 20000 });
}

// Waits until the page is controlled by an active worker.
async function controlled(page) {
  await page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    if (navigator.serviceWorker.controller) return;
    await new Promise((resolve) =>
      navigator.serviceWorker.addEventListener('controllerchange', resolve, { once: true }));
  });
}

// What the page's caches hold: each cache's name and, per file, its text's digest.
async function cached(page) {
  return page.evaluate(async () => {
    const hex = async (response) => Array.from(new Uint8Array(await crypto.subtle.digest('SHA-256',
      await response.arrayBuffer())), (b) => b.toString(16).padStart(2, '0')).join('');
    const result = {};
    for (const name of await caches.keys()) {
      const cache = await caches.open(name);
      result[name] = {};
      for (const request of await cache.keys()) {
        const file = new URL(request.url).pathname.slice(1);
        result[name][file] = await hex(await cache.match(request));
      }
    }
    return result;
  });
}

async function installable(page, folder) {
  const cdp = await page.context().newCDPSession(page);
  const manifest = await cdp.send('Page.getAppManifest');
  expect('the manifest is found and has no errors', manifest.url.endsWith('/manifest.webmanifest') &&
    manifest.errors.length === 0, JSON.stringify(manifest.errors || manifest.url));
  const data = JSON.parse(manifest.data);
  expect('the manifest names the game, standalone, on black', data.name === 'Kelvarn' &&
    data.short_name === 'Kelvarn' && data.display === 'standalone' && data.theme_color === '#000000' &&
    data.background_color === '#000000', manifest.data);
  for (const size of [192, 512]) {
    const icon = data.icons.find((i) => i.sizes === `${size}x${size}`);
    const real = icon && pngSize(path.join(folder, icon.src));
    expect(`the manifest's ${size} px icon is a PNG of that size`, real && real[0] === size &&
      real[1] === size, JSON.stringify(icon) + ' ' + JSON.stringify(real));
  }
  const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
  expect('chromium finds nothing that stops an install', installabilityErrors.length === 0,
    JSON.stringify(installabilityErrors));
  await cdp.detach();
}

// A new build: one file of the page changed, and the worker written anew for it, as the build
// does.
function newBuild(folder) {
  const style = path.join(folder, 'style.css');
  fs.appendFileSync(style, '\n/* another build */\n#help { color: #aaa; }\n');
  const { files } = workerFiles(folder);
  const run = spawnSync('cmake', [`-DSITE=${folder}`, `-DFILES=${Object.keys(files).join(',')}`,
    `-DTEMPLATE=${template}`, '-P', writer], { encoding: 'utf8' });
  if (run.status !== 0) throw new Error('writing the new worker failed: ' + run.stderr);
}

// Where the machine has an address other than loopback: the page served there over http, where
// browsers give no service worker, still starts and takes the player's first steps.
async function withoutWorkers(playwright, folder) {
  const address = Object.values(os.networkInterfaces()).flat()
    .find((a) => a && a.family === 'IPv4' && !a.internal);
  if (!address) {
    console.log('note: no address but loopback here; the page without a service worker is not tried');
    return;
  }
  const http = require('http');
  const local = await serve(folder);
  // The same files, reached on the machine's own address.
  const proxy = http.createServer((request, response) => {
    const forward = http.request({ host: '127.0.0.1', port: local.server.address().port,
      path: request.url, method: request.method, headers: request.headers }, (answer) => {
      response.writeHead(answer.statusCode, answer.headers);
      answer.pipe(response);
    });
    request.pipe(forward);
  });
  await new Promise((resolve) => proxy.listen(0, address.address, resolve));
  const browser = await launch(playwright);
  try {
    const page = browser.context.pages()[0] || await browser.context.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    await page.goto(`http://${address.address}:${proxy.address().port}/`);
    await started(page);
    const secure = await page.evaluate(() => [window.isSecureContext, 'serviceWorker' in navigator]);
    expect('on an http address the page has no service worker', !secure[0] && !secure[1],
      JSON.stringify(secure));
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => kelvarnPage.scriptLines.length > 0 ||
      [...document.querySelectorAll('[data-name]')].some((e) => e.tagName === 'INPUT' &&
        e.style.display !== 'none'), null, { timeout: 10000 });
    expect('and still starts and takes the first key', errors.length === 0, errors.join('; '));
  } finally {
    await browser.close();
    proxy.close();
    local.server.close();
  }
}

(async () => {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'kelvarn-offline-'));
  fs.cpSync(site, folder, { recursive: true });
  const built = workerFiles(folder);
  expect('the build wrote its worker with its files', built.build && Object.keys(built.files).length > 10,
    JSON.stringify(built));
  const { server, url } = await serve(folder);
  // An ordinary server's caching: an hour.
  server.prependListener('request', (request, response) => {
    response.setHeader('Cache-Control', 'max-age=3600');
  });
  const browser = await launch(playwright);
  let status = 0;
  try {
    const page = browser.context.pages()[0] || await browser.context.newPage();
    page.on('pageerror', (e) => console.log('page error: ' + e.message));

    // The first visit: the game starts, and the worker keeps the build, every file the page
    // fetched included.
    const fetched = new Set();
    page.on('requestfinished', (r) => {
      const address = new URL(r.url());
      if (address.origin === new URL(url).origin) fetched.add(address.pathname.slice(1) || 'index.html');
    });
    await page.goto(url);
    await started(page);
    await controlled(page);
    await page.waitForLoadState('networkidle');
    const unkept = [...fetched].filter((f) => f !== 'sw.js' && !(f in built.files));
    expect('every file the page fetched is one the worker keeps', unkept.length === 0, unkept.join(', '));
    await installable(page, folder);
    let caches = await cached(page);
    let names = Object.keys(caches);
    expect('one cache holds the build', names.length === 1 && names[0].endsWith(' ' + built.build),
      JSON.stringify(names));
    const missing = Object.entries(built.files).filter(([file, hash]) => caches[names[0]][file] !== hash);
    expect(`it holds all ${Object.keys(built.files).length} files of the build, as built`,
      missing.length === 0, 'missing or changed: ' + missing.map(([f]) => f).join(', '));

    // Offline: the network off, and the server gone too, so that nothing can come from it; a
    // whole game plays from the cache.
    await browser.context.setOffline(true);
    const port = server.address().port;
    await new Promise((resolve) => { server.close(resolve); server.closeAllConnections(); });
    await page.goto(url + '?record');
    await started(page);
    const recording = await page.evaluate(() => kelvarnPage.recording);
    expect('offline, the page starts again, ?record and all', recording === true, 'no ?record');
    await playWholeGame(page);
    expect('offline, a whole game played to the thank-you', true);
    await browser.context.setOffline(false);
    await new Promise((resolve) => server.listen(port, '127.0.0.1', resolve));

    // A new build on the server: the next visit installs it and drops the old cache; the one
    // after that is the new build.
    newBuild(folder);
    const next = workerFiles(folder);
    expect('the changed file makes another build', next.build !== built.build, next.build);
    await page.goto(url);
    await started(page);
    for (const deadline = Date.now() + 30000; ;) {
      caches = await cached(page);
      names = Object.keys(caches);
      if (names.length === 1 && names[0].endsWith(' ' + next.build)) break;
      if (Date.now() > deadline) throw new Error('after 30 s the caches are ' + JSON.stringify(names));
      await page.waitForTimeout(200);
    }
    const stale = Object.entries(next.files).filter(([file, hash]) => caches[names[0]][file] !== hash);
    expect('the new build replaced the old cache, with its own files', stale.length === 0,
      'not as built: ' + stale.map(([f, h]) => `${f} (${caches[names[0]][f]}, built ${h})`).join(', '));
    await page.goto(url);
    await started(page);
    const style = await page.evaluate(() => fetch('style.css').then((r) => r.text()));
    expect('the next visit is the new build', style.includes('another build'), 'the old style.css');

    await withoutWorkers(playwright, folder);
  } catch (e) {
    console.log('FAIL ' + e.message);
    status = 1;
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(folder, { recursive: true, force: true });
  }
  process.exit(status);
})();
