// WebKitGTK's MiniBrowser, driven through Debian's WebKitWebDriver (W3C WebDriver over HTTP), with
// the part of playwright's Page that the browser tests use: goto, evaluate, waitForFunction,
// waitForSelector, the keyboard and the mouse, screenshots of the page and of an element, and
// init scripts. MiniBrowser has no headless mode: it runs in a virtual X server of its own, where
// xdotool can reach its window for the input that WebDriver cannot make.
'use strict';

const { spawn, spawnSync } = require('child_process');
const fs = require('fs');
const http = require('http');
const net = require('net');
const { decodePng, encodePng } = require('./png');

const WEBDRIVER = process.env.WEBKITWEBDRIVER || '/usr/bin/WebKitWebDriver';
const MINIBROWSER = process.env.MINIBROWSER || '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';
const XVFB = '/usr/bin/Xvfb';

// The WebDriver key values of the keys playwright names.
const KEYS = {
  Enter: '\uE007', Tab: '\uE004', Escape: '\uE00C', Backspace: '\uE003', Delete: '\uE017',
  Space: ' ', Shift: '\uE008', Control: '\uE009', Alt: '\uE00A', Meta: '\uE03D',
  ArrowLeft: '\uE012', ArrowUp: '\uE013', ArrowRight: '\uE014', ArrowDown: '\uE015',
  Home: '\uE011', End: '\uE010', PageUp: '\uE00E', PageDown: '\uE00F', Insert: '\uE016',
  F1: '\uE031', F2: '\uE032', F3: '\uE033', F4: '\uE034', F5: '\uE035', F6: '\uE036',
  F7: '\uE037', F8: '\uE038', F9: '\uE039', F10: '\uE03A', F11: '\uE03B', F12: '\uE03C',
};

// The X key names (keysyms) of the keys playwright names, for xdotool.
const XKEYS = {
  ' ': 'space', Space: 'space', Enter: 'Return', Tab: 'Tab', Escape: 'Escape',
  Backspace: 'BackSpace', Shift: 'shift', Control: 'ctrl', Alt: 'alt',
  ArrowLeft: 'Left', ArrowUp: 'Up', ArrowRight: 'Right', ArrowDown: 'Down',
};

// The keys named by their place on a US keyboard.
const CODES = {
  Equal: '=', Minus: '-', Semicolon: ';', Comma: ',', Period: '.', Slash: '/', Backquote: '`',
  BracketLeft: '[', Backslash: '\\', BracketRight: ']', Quote: "'", NumpadEnter: '\uE007',
  NumpadMultiply: '\uE024', NumpadAdd: '\uE025', NumpadSubtract: '\uE027',
  NumpadDecimal: '\uE028', NumpadDivide: '\uE029',
};
for (let i = 0; i < 10; ++i) CODES['Numpad' + i] = String.fromCharCode(0xE01A + i);

function keyValue(name) {
  if (KEYS[name]) return KEYS[name];
  if (CODES[name]) return CODES[name];
  if ([...name].length === 1) return name;
  const code = /^(Key|Digit)(.)$/.exec(name);
  if (code) return code[1] === 'Key' ? code[2].toLowerCase() : code[2];
  throw new Error(`WebKitWebDriver has no key ${name}`);
}

// "Shift+Tab" is Shift held around Tab; "+" alone is the plus key.
function chord(keys) {
  const parts = keys.length > 1 ? keys.split('+') : [keys];
  if (keys.endsWith('++')) parts.splice(-2, 2, '+');
  return parts.map(keyValue);
}

function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// A virtual X server on a display of its own; gives its display name and the process.
async function startXvfb() {
  const xvfb = spawn(XVFB, ['-displayfd', '3', '-screen', '0', '3840x2160x24', '-nolisten', 'tcp'],
    { stdio: ['ignore', 'ignore', 'pipe', 'pipe'] });
  let log = '';
  xvfb.stderr.on('data', (d) => { log += d; });
  const display = await new Promise((resolve, reject) => {
    let out = '';
    xvfb.stdio[3].on('data', (d) => {
      out += d;
      if (out.includes('\n')) resolve(':' + out.trim());
    });
    xvfb.on('exit', (code) => reject(new Error(`Xvfb ended (${code}): ${log}`)));
  });
  return { display, process: xvfb };
}

const trace = process.env.KELVARN_TRACE ? (...a) => console.log('webdriver', ...a) : () => {};

function request(port, method, route, body) {
  trace(method, route, body === undefined ? '' : JSON.stringify(body).slice(0, 120));
  const data = body === undefined ? undefined : JSON.stringify(body);
  return new Promise((resolve, reject) => {
    const req = http.request({ host: '127.0.0.1', port, method, path: route,
      headers: data ? { 'Content-Type': 'application/json; charset=utf-8',
        'Content-Length': Buffer.byteLength(data) } : {} }, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => {
        let reply;
        try {
          reply = JSON.parse(Buffer.concat(chunks).toString('utf8'));
        } catch (e) {
          reject(new Error(`WebKitWebDriver answered ${method} ${route} with ${res.statusCode}`));
          return;
        }
        if (res.statusCode >= 400) {
          const v = reply.value || {};
          reject(new Error(`WebKitWebDriver: ${v.error}: ${v.message} (${method} ${route})`));
        } else {
          resolve(reply.value);
        }
      });
    });
    req.on('error', reject);
    if (data) req.write(data);
    req.end();
  });
}

// Runs in the page before its own scripts (the test server puts it first into the page's
// head): it keeps the page's uncaught errors for the driver, which has no log of them.
const ERROR_RECORDER = `(() => {
  window.__kelvarnErrors = [];
  addEventListener('error', (e) => __kelvarnErrors.push(e.message));
  addEventListener('unhandledrejection', (e) => __kelvarnErrors.push(String(e.reason && e.reason.message || e.reason)));
})();`;

// Evaluates the function's source with its argument in the page, awaits its value and hands it
// back with the errors the page had since the last call. The value comes as JSON text, which
// keeps its objects' keys in their order (WebKitWebDriver's own answer does not).
const EVALUATE = `const [source, arg, done] = arguments;
const errors = () => (window.__kelvarnErrors || []).splice(0);
Promise.resolve().then(() => (0, eval)('(' + source + ')')(arg))
  .then((value) => done({ json: value === undefined ? 'null' : JSON.stringify(value), errors: errors() }),
    (e) => done({ thrown: String(e && e.stack || e), errors: errors() }));`;

// Polls the function in the page until it gives a truthy value, or gives up after `timeout` ms.
const WAIT = `const [source, arg, polling, timeout, done] = arguments;
const errors = () => (window.__kelvarnErrors || []).splice(0);
const fn = (0, eval)('(' + source + ')');
const end = performance.now() + timeout;
const next = (then) => polling === 'raf' ? requestAnimationFrame(then) : setTimeout(then, polling);
const poll = async () => {
  let value;
  try { value = await fn(arg); } catch (e) { done({ thrown: String(e && e.stack || e), errors: errors() }); return; }
  if (value) done({ value, errors: errors() });
  else if (performance.now() > end) done({ timedOut: true, errors: errors() });
  else next(poll);
};
poll();`;

const visible = (s) => {
  const el = document.querySelector(s);
  return !!el && el.getClientRects().length > 0 && getComputedStyle(el).visibility !== 'hidden';
};

class WebKitPage {
  constructor(browser) {
    this.browser = browser;
    this.handlers = { pageerror: [] };
    this.keyboard = {
      press: (keys, options = {}) => this.press(keys, options),
      type: (text) => this.actions([{ type: 'key', id: 'keyboard', actions: [...text].flatMap((c) =>
        [{ type: 'keyDown', value: keyValue(c) }, { type: 'keyUp', value: keyValue(c) }]) }]),
      // A key held down: WebKitWebDriver sends a held key as one key-down, however often it is
      // pressed and however long it is held, where a keyboard repeats it. So a held key is a
      // real key of the X server's, pressed by xdotool in MiniBrowser's window: each further
      // down is a repeat, as the keyboard's own are.
      down: (key) => this.xkey('keydown', key),
      up: (key) => this.xkey('keyup', key),
    };
    const pointer = (actions) => this.actions([{ type: 'pointer', id: 'mouse',
      parameters: { pointerType: 'mouse' }, actions }], false);
    const buttons = { left: 0, middle: 1, right: 2 };
    const move = (x, y) => ({ type: 'pointerMove', origin: 'viewport', x: Math.round(x), y: Math.round(y) });
    this.mouse = {
      move: (x, y) => { this.at = { x, y }; return pointer([move(x, y)]); },
      wheel: (deltaX, deltaY) => this.actions([{ type: 'wheel', id: 'wheel', actions: [{ type: 'scroll',
        origin: 'viewport', x: Math.round((this.at || { x: 0 }).x), y: Math.round((this.at || { y: 0 }).y),
        deltaX: Math.round(deltaX), deltaY: Math.round(deltaY) }] }], false),
      down: (options = {}) => pointer([{ type: 'pointerDown', button: buttons[options.button || 'left'] }]),
      up: (options = {}) => pointer([{ type: 'pointerUp', button: buttons[options.button || 'left'] }]),
      click: (x, y, options = {}) => {
        this.at = { x, y };
        const button = buttons[options.button || 'left'];
        const clicks = [];
        for (let i = 0; i < (options.clickCount || 1); ++i)
          clicks.push({ type: 'pointerDown', button }, { type: 'pointerUp', button });
        return pointer([move(x, y), ...clicks]);
      },
    };
  }

  command(method, route, body) {
    return this.browser.command(method, route, body);
  }

  async xkey(action, key) {
    const display = this.browser.display;
    if (!this.window) {
      this.window = xdotool(display, 'search', '--name', '^\\[Automation\\]').split('\n').pop();
      xdotool(display, 'windowfocus', this.window);
    }
    const sym = XKEYS[key] || ([...key].length === 1 ? key : null);
    if (!sym) throw new Error(`no X key for ${key}`);
    xdotool(display, action, sym);
    // The key's event reaches the page once the page has run what came before it.
    await this.evaluate(() => new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0))));
  }

  // Runs the actions and, unless `release`, leaves the keys and buttons they pressed held.
  async actions(sources, release = true) {
    await this.command('POST', '/actions', { actions: sources });
    if (release) await this.command('DELETE', '/actions');
  }

  press(keys, { delay = 0 } = {}) {
    const values = chord(keys);
    const actions = values.map((value) => ({ type: 'keyDown', value }));
    if (delay) actions.push({ type: 'pause', duration: delay });
    actions.push(...[...values].reverse().map((value) => ({ type: 'keyUp', value })));
    return this.actions([{ type: 'key', id: 'keyboard', actions }]);
  }

  // The viewport, in CSS pixels: the window is sized around it.
  viewportSize() {
    return this.viewport;
  }

  async setViewportSize({ width, height }) {
    const ratio = await this.evaluate(() => devicePixelRatio);
    const inner = await this.evaluate(() => [outerWidth - innerWidth, outerHeight - innerHeight]);
    await this.command('POST', '/window/rect', { x: 0, y: 0, width: Math.round(width * ratio) / ratio + inner[0],
      height: Math.round(height * ratio) / ratio + inner[1] });
    this.viewport = { width, height };
  }

  on(event, handler) {
    (this.handlers[event] = this.handlers[event] || []).push(handler);
  }

  report(errors) {
    for (const message of errors || [])
      for (const handler of this.handlers.pageerror) handler(new Error(message));
  }

  async goto(url) {
    await this.command('POST', '/url', { url });
  }

  url() {
    return this.command('GET', '/url');
  }

  async evaluate(fn, arg) {
    const source = typeof fn === 'function' ? fn.toString() : `() => (${fn})`;
    const result = await this.command('POST', '/execute/async',
      { script: EVALUATE, args: [source, arg === undefined ? null : arg] });
    this.report(result.errors);
    if (result.thrown) throw new Error(`in the page: ${result.thrown}`);
    return JSON.parse(result.json);
  }

  async waitForFunction(fn, arg, options = {}) {
    const timeout = options.timeout || 30000;
    const source = typeof fn === 'function' ? fn.toString() : fn;
    const result = await this.command('POST', '/execute/async', { script: WAIT,
      args: [source, arg === undefined ? null : arg, options.polling || 'raf', timeout] });
    this.report(result.errors);
    if (result.thrown) throw new Error(`in the page: ${result.thrown}`);
    if (result.timedOut) throw new Error(`page.waitForFunction: Timeout ${timeout}ms exceeded.`);
    return result.value;
  }

  waitForSelector(selector, options = {}) {
    return this.waitForFunction(visible, selector, options);
  }

  waitForTimeout(ms) {
    return sleep(ms);
  }

  // The init script runs before the page's own scripts in every page the test server serves.
  async addInitScript(script, arg) {
    const source = typeof script === 'function' ? `(${script})(${JSON.stringify(arg)});`
      : script.content || fs.readFileSync(script.path, 'utf8');
    this.browser.site.initScripts.push(source);
  }

  async screenshot(options = {}) {
    let buffer = Buffer.from(await this.command('GET', '/screenshot'), 'base64');
    if (options.clip) {
      const image = decodePng(buffer);
      const r = options.ratio || await this.evaluate(() => devicePixelRatio);
      const c = { x: options.clip.x * r, y: options.clip.y * r, width: options.clip.width * r,
        height: options.clip.height * r };
      // The pixels the rectangle touches, as playwright cuts them.
      const x0 = Math.max(0, Math.floor(c.x)), y0 = Math.max(0, Math.floor(c.y));
      const w = Math.min(image.width, Math.ceil(c.x + c.width)) - x0;
      const h = Math.min(image.height, Math.ceil(c.y + c.height)) - y0;
      const pixels = Buffer.alloc(w * h * 3);
      for (let y = 0; y < h; ++y)
        image.pixels.copy(pixels, y * w * 3, ((y0 + y) * image.width + x0) * 3,
          ((y0 + y) * image.width + x0 + w) * 3);
      buffer = encodePng({ width: w, height: h, pixels });
    }
    if (options.path) fs.writeFileSync(options.path, buffer);
    return buffer;
  }

  locator(selector) {
    return {
      // The element as the page shows it: cut from a screenshot of the page. (WebKitWebDriver's
      // own screenshot of an element leaves out what WebKit composites in layers of its own, such
      // as the title's large text.)
      screenshot: async (options = {}) => {
        const [box, ratio] = await this.evaluate((s) => {
          const r = document.querySelector(s).getBoundingClientRect();
          return [{ x: r.x, y: r.y, width: r.width, height: r.height }, devicePixelRatio];
        }, selector);
        return this.screenshot({ ...options, clip: box, ratio });
      },
      boundingBox: () => this.evaluate((s) => {
        const r = document.querySelector(s).getBoundingClientRect();
        return { x: r.x, y: r.y, width: r.width, height: r.height };
      }, selector),
      click: async () => {
        const box = await this.locator(selector).boundingBox();
        await this.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
      },
      // The first element the selector finds is the one all of these use.
      first: () => this.locator(selector),
      isVisible: () => this.evaluate(visible, selector),
      innerText: () => this.evaluate((s) => document.querySelector(s).innerText, selector),
      textContent: () => this.evaluate((s) => document.querySelector(s).textContent, selector),
      waitFor: async (options = {}) => {
        const wanted = (options.state || 'visible') === 'visible';
        await this.waitForFunction(`(s) => (${visible})(s) === ${wanted}`, selector, options);
      },
    };
  }

  // A request of the test server's that the test answers itself: route.fulfill({ status, body,
  // contentType }), or route.abort(), which breaks the connection as a blocked request fails.
  async route(pattern, handler) {
    const glob = pattern.replace(/[.+^${}()|[\]\\]/g, '\\$&').replace(/\*\*/g, '\u0000')
      .replace(/\*/g, '[^/]*').replace(/\u0000/g, '.*').replace(/\?/g, '.');
    this.browser.site.routes.push({ test: new RegExp(`^${glob}$`), handler });
  }

  context() {
    return this.browser.context;
  }
}

// Starts Xvfb, WebKitWebDriver and, through it, MiniBrowser with one page of the given viewport.
async function launchWebKit(site, options = {}) {
  for (const program of [WEBDRIVER, MINIBROWSER, XVFB])
    if (!fs.existsSync(program)) throw new Error(`no ${program}`);
  const xvfb = await startXvfb();
  const port = await freePort();
  const env = { ...process.env, DISPLAY: xvfb.display, GDK_BACKEND: 'x11',
    GDK_SCALE: String(options.scale || 1) };
  delete env.WAYLAND_DISPLAY;
  const driver = spawn(WEBDRIVER, [`--port=${port}`], { env, stdio: ['ignore', 'pipe', 'pipe'] });
  let log = '';
  driver.stdout.on('data', (d) => { log += d; });
  driver.stderr.on('data', (d) => { log += d; });
  const stop = async () => {
    for (const child of [driver, xvfb.process]) {
      if (child.exitCode !== null || child.signalCode !== null) continue;
      child.kill('SIGTERM');
      await Promise.race([new Promise((r) => child.once('exit', r)), sleep(3000)]);
      if (child.exitCode === null && child.signalCode === null) child.kill('SIGKILL');
    }
  };
  try {
    for (let i = 0; ; ++i) {
      try {
        if ((await request(port, 'GET', '/status')).ready) break;
      } catch (e) { /* not listening yet */ }
      if (i > 100) throw new Error(`WebKitWebDriver did not start: ${log}`);
      await sleep(100);
    }
    const session = await request(port, 'POST', '/session', { capabilities: { alwaysMatch: {
      'webkitgtk:browserOptions': { binary: MINIBROWSER, args: ['--automation',
        ...(options.javaScriptEnabled === false ? ['--enable-javascript=false'] : [])] } } } });
    const id = session.sessionId;
    const browser = {
      site, display: xvfb.display, version: session.capabilities.browserVersion,
      command: (method, route, body) => request(port, method, `/session/${id}${route}`, body),
    };
    await browser.command('POST', '/timeouts', { script: 600000, pageLoad: 60000, implicit: 0 });
    const page = new WebKitPage(browser);
    // The window is made as large as the viewport playwright gives the other engines.
    await page.setViewportSize(options.viewport || { width: 1024, height: 768 });
    browser.context = {
      pages: () => [page],
      newCDPSession: () => { throw new Error('WebKit has no Chrome DevTools Protocol'); },
    };
    site.initScripts.unshift(ERROR_RECORDER);
    // What this page put into the test server goes with it, as a page's own would.
    const close = async () => {
      await request(port, 'DELETE', `/session/${id}`).catch(() => {});
      await stop();
      site.initScripts.length = 0;
      site.routes.length = 0;
    };
    return { context: browser.context, page, browser, close };
  } catch (e) {
    await stop();
    throw e;
  }
}

// The X window of MiniBrowser, for xdotool.
function xdotool(display, ...args) {
  const result = spawnSync('xdotool', args, { env: { ...process.env, DISPLAY: display }, encoding: 'utf8' });
  if (result.status !== 0) throw new Error(`xdotool ${args.join(' ')}: ${result.stderr}`);
  return result.stdout.trim();
}

module.exports = { launchWebKit, xdotool, WEBDRIVER, MINIBROWSER, XVFB, chord };
