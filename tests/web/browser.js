// What the browser tests share: the built page served on 127.0.0.1, the browser engine that plays
// it, and the pixels of a screenshot. Every test runs in each engine of the table below, named by
// KELVARN_ENGINE (chromium when unset): Debian's chromium, headless, and Debian's Firefox ESR,
// headless over WebDriver BiDi, both through playwright-core (which never downloads a browser);
// and WebKitGTK's MiniBrowser through Debian's WebKitWebDriver (webdriver.js), under a virtual X
// server of its own. Each gives the test the same page: playwright's Page, or for WebKit the part
// of it that the tests use.
'use strict';

const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const { decodePng, encodePng, count, compareScreens } = require('./png');
const webdriver = require('./webdriver');

const CHROMIUM = process.env.CHROMIUM || '/usr/bin/chromium';
const FIREFOX = process.env.FIREFOX || '/usr/bin/firefox-esr';

// The engines: what each needs installed, and how it opens a page. `cdp` says that the engine
// speaks the Chrome DevTools Protocol (to emulate another device pixel ratio, say).
const engines = {
  chromium: { programs: [CHROMIUM], packages: 'chromium', playwright: true, cdp: true },
  firefox: { programs: [FIREFOX], packages: 'firefox-esr', playwright: true, cdp: false },
  webkit: { programs: [webdriver.WEBDRIVER, webdriver.MINIBROWSER, webdriver.XVFB],
    packages: 'webkit2gtk-driver xvfb', playwright: false, cdp: false },
};
// WebDriver's keys (BiDi's and the classic's alike) have no lock keys and no context-menu key.
// (playwright's BiDi keys have no numpad Enter either.)
for (const name of ['firefox', 'webkit']) engines[name].lacksKeys = ['NumLock', 'CapsLock', 'ContextMenu'];
engines.firefox.lacksKeys.push('NumpadEnter');
engines.chromium.lacksKeys = [];
const engineName = process.env.KELVARN_ENGINE || 'chromium';
const engine = engines[engineName];
if (!engine) {
  console.error(`KELVARN_ENGINE=${engineName}: the engines are ${Object.keys(engines).join(', ')}`);
  process.exit(2);
}

// Skips the test (exit status 77) where the engine or playwright-core is missing, or where the
// engine's driver lacks what the test needs: `needs` is { cdp: what for } for the Chrome DevTools
// Protocol, which only chromium speaks (Firefox's BiDi and WebKit's WebDriver have no virtual
// time, heap figures, accessibility tree or emulated touch screen). Gives playwright-core, or
// an empty object for WebKit, which does without it.
function requireOrSkip(needs = {}) {
  if (needs.cdp && !engine.cdp) {
    console.log(`SKIP: ${needs.cdp} needs the Chrome DevTools Protocol, which ${engineName}'s ` +
      'driver does not speak');
    process.exit(77);
  }
  for (const program of engine.programs) {
    if (!fs.existsSync(program)) {
      console.log(`SKIP: no ${program} for ${engineName} (apt-get install ${engine.packages})`);
      process.exit(77);
    }
  }
  if (!engine.playwright) return {};
  try {
    return require('playwright-core');
  } catch (e) {
    console.log('SKIP: playwright-core is not installed (npm ci in tests/web)');
    process.exit(77);
  }
}

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.css': 'text/css', '.jpg': 'image/jpeg', '.ttf': 'font/ttf', '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
};

// Serves the folder as static files, as any web server would; gives the server and its URL. The
// scripts put into `initScripts` go first into the head of every page it serves, before the
// page's own, and `routes` answer the requests they match instead of the folder: how WebKit's
// driver, which has neither init scripts nor routes of its own, runs them.
// With `noStore`, it asks the browser to keep nothing (a benchmark's loads are all first
// visits); `fetched` has the paths the page asked for.
let served = null;
async function serve(root, { noStore = false } = {}) {
  root = path.resolve(root);
  const initScripts = [], routes = [], fetched = new Set();
  const server = http.createServer((request, response) => {
    const address = `http://${request.headers.host}${request.url}`;
    fetched.add(new URL(address).pathname);
    const route = routes.find((r) => r.test.test(address));
    if (route) {
      route.handler({
        fulfill: async ({ status = 200, body = '', contentType } = {}) => {
          response.writeHead(status, contentType ? { 'Content-Type': contentType } : {});
          response.end(body);
        },
        abort: async () => { request.socket.destroy(); },
        request: () => ({ url: () => address }),
      });
      return;
    }
    let name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    if (name.endsWith('/')) name += 'index.html';
    const file = path.join(root, path.normalize(name));
    if (!file.startsWith(path.resolve(root))) { response.writeHead(403); response.end(); return; }
    fs.readFile(file, (error, data) => {
      if (error) { response.writeHead(404); response.end(); return; }
      if (path.extname(file) === '.html' && initScripts.length) {
        const scripts = initScripts.map((s) => `<script>${s}</script>`).join('');
        data = Buffer.from(data.toString('utf8').replace(/<head[^>]*>/i, (head) => head + scripts));
      }
      response.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream',
        ...(noStore ? { 'Cache-Control': 'no-store' } : {}) });
      response.end(data);
    });
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  served = { server, url: `http://127.0.0.1:${server.address().port}/`, initScripts, routes, fetched };
  return served;
}

// The engine's browser with a fresh profile that goes when the test ends, and a viewport of
// 1024 by 768 (or options.viewport) at the device pixel ratio `options.scale`, a touch screen
// with options.touch or options.mobile: gives its context (whose pages() has the
// page to test), its engine's name and version, and close(). `site`, what serve() gave, is where
// WebKit's init scripts and routes go (the site served last when not given).
async function launch(playwright, options = {}, site = served) {
  if (engineName === 'webkit') {
    if (!site) throw new Error('WebKit needs the page served first (serve())');
    const browser = await webdriver.launchWebKit(site, options);
    return { context: browser.context, engine: engineName, version: browser.browser.version,
      display: browser.browser.display, close: browser.close };
  }
  const common = { headless: true, viewport: options.viewport || { width: 1024, height: 768 },
    deviceScaleFactor: options.scale || 1, javaScriptEnabled: options.javaScriptEnabled !== false,
    isMobile: options.mobile === true, hasTouch: options.touch === true || options.mobile === true };
  const profile = engineName === 'chromium' ? fs.mkdtempSync(path.join(os.tmpdir(), 'kelvarn-chromium-')) : null;
  const context = engineName === 'chromium'
    ? await playwright.chromium.launchPersistentContext(profile, { ...common,
      executablePath: CHROMIUM,
      args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking',
        '--disable-component-update', '--disable-sync', '--no-first-run'] })
    // Firefox over WebDriver BiDi, which it speaks itself: playwright's channel moz-firefox.
    // (Its persistent context waits for a page that never comes; a context of its own does not.
    // BiDi cannot turn JavaScript off for a context: the browser's own setting does.)
    : await (await playwright.firefox.launch({ headless: true, channel: 'moz-firefox',
      executablePath: FIREFOX,
      firefoxUserPrefs: options.javaScriptEnabled === false ? { 'javascript.enabled': false } : {},
    })).newContext(common);
  const close = async () => {
    const owner = context.browser();
    await context.close();
    if (owner) await owner.close();
    if (profile) fs.rmSync(profile, { recursive: true, force: true });
  };
  return { context, engine: engineName, version: context.browser() ? context.browser().version() : '', close };
}

// Runs a browser test and ends the process: serves SITE, opens the engine's browser with one
// page, runs `test(page, url)`, and exits with 0, or 1 when it threw or the page had an uncaught
// error (each is printed).
async function runInPage(playwright, site, options, test) {
  const served = await serve(site);
  let status = 0, browser = null;
  try {
    browser = await launch(playwright, options, served);
    console.log(`-- in ${engineName}${browser.version ? ' ' + browser.version : ''}`);
    const page = browser.context.pages()[0] || await browser.context.newPage();
    let errors = 0;
    page.on('pageerror', (e) => {
      ++errors;
      console.log('page error: ' + e.message);
    });
    await test(page, served.url, browser);
    if (errors) throw new Error(`the page had ${errors} uncaught error(s)`);
  } catch (e) {
    console.log(`FAIL in ${engineName}: ${e.message}`);
    status = 1;
  } finally {
    if (browser) await browser.close();
    served.server.close();
  }
  process.exit(status);
}

// Where a point of the window's client area (in the window's own units) lies on the page: the
// page shows the window scaled to fit its viewport.
async function clientPoints(page) {
  const box = await page.locator('#client').boundingBox();
  const scale = await page.evaluate(() => kelvarnPage.scale);
  return (x, y) => ({ x: box.x + x * scale, y: box.y + y * scale });
}

module.exports = { engine: engineName, engines, cdp: engine.cdp, lacksKeys: engine.lacksKeys, requireOrSkip, serve, launch,
  runInPage, decodePng, encodePng, count, compareScreens, clientPoints,
  types };
