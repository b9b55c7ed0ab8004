// What the browser tests share: the built page served on 127.0.0.1, Debian's chromium headless
// through playwright-core (which never downloads a browser), and the pixels of a screenshot.
'use strict';

const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const zlib = require('zlib');

const CHROMIUM = process.env.CHROMIUM || '/usr/bin/chromium';

// Skips the test (exit status 77) where the browser or playwright-core is missing.
function requireOrSkip() {
  if (!fs.existsSync(CHROMIUM)) {
    console.log(`SKIP: no chromium at ${CHROMIUM} (apt-get install chromium)`);
    process.exit(77);
  }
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

// Serves the folder as static files, as any web server would; gives the server and its URL.
async function serve(root) {
  root = path.resolve(root);
  const server = http.createServer((request, response) => {
    let name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    if (name.endsWith('/')) name += 'index.html';
    const file = path.join(root, path.normalize(name));
    if (!file.startsWith(path.resolve(root))) { response.writeHead(403); response.end(); return; }
    fs.readFile(file, (error, data) => {
      if (error) { response.writeHead(404); response.end(); return; }
      response.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
      response.end(data);
    });
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return { server, url: `http://127.0.0.1:${server.address().port}/` };
}

// Debian's chromium, headless, with a fresh profile that goes when the test ends.
async function launch(playwright, options = {}) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'kelvarn-chromium-'));
  const context = await playwright.chromium.launchPersistentContext(profile, {
    executablePath: CHROMIUM,
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--no-first-run'],
    viewport: options.viewport || { width: 1024, height: 768 },
    deviceScaleFactor: options.scale || 1,
    isMobile: options.mobile === true,
    javaScriptEnabled: options.javaScriptEnabled !== false,
    hasTouch: options.touch === true || options.mobile === true,
  });
  const close = async () => {
    await context.close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return { context, close };
}

// Runs a browser test and ends the process: serves SITE, opens Debian's chromium with one page
// (whose errors are printed), runs `test(page, url)`, and exits with 0, or 1 when it threw.
async function runInPage(playwright, site, options, test) {
  const { server, url } = await serve(site);
  const browser = await launch(playwright, options);
  let status = 0;
  try {
    const page = browser.context.pages()[0] || await browser.context.newPage();
    page.on('pageerror', (e) => console.log('page error: ' + e.message));
    await test(page, url);
  } catch (e) {
    console.log('FAIL ' + e.message);
    status = 1;
  } finally {
    await browser.close();
    server.close();
  }
  process.exit(status);
}

// The pixels of a PNG as chromium writes it (8 bits a channel, RGB or RGBA, not interlaced).
function decodePng(buffer) {
  let at = 8, width = 0, height = 0, channels = 0;
  const data = [];
  while (at < buffer.length) {
    const length = buffer.readUInt32BE(at);
    const type = buffer.toString('latin1', at + 4, at + 8);
    const body = buffer.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[12] !== 0) throw new Error('unexpected PNG format');
      channels = { 2: 3, 6: 4 }[body[9]];
      if (!channels) throw new Error('unexpected PNG colour type ' + body[9]);
    } else if (type === 'IDAT') {
      data.push(body);
    }
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const out = Buffer.alloc(width * height * 3);
  let previous = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? line[i - channels] : 0;
      const b = previous[i];
      const c = i >= channels ? previous[i - channels] : 0;
      let add = 0;
      if (filter === 1) add = a;
      else if (filter === 2) add = b;
      else if (filter === 3) add = (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        add = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      line[i] = (line[i] + add) & 0xff;
    }
    for (let x = 0; x < width; ++x) {
      const o = (y * width + x) * 3;
      out[o] = line[x * channels];
      out[o + 1] = line[x * channels + 1];
      out[o + 2] = line[x * channels + 2];
    }
    previous = line;
  }
  return { width, height, pixels: out };
}

// How many pixels of the rectangle (in the window's own pixels; the image may be `scale` times
// larger) lie within `fuzz` (0 to 1 of the largest distance) of the colour [r, g, b].
function count(image, scale, [x, y, w, h], colour, fuzz) {
  const limit = fuzz * 255;
  let n = 0;
  const x0 = Math.round(x * scale), y0 = Math.round(y * scale);
  const x1 = Math.min(image.width, Math.round((x + w) * scale));
  const y1 = Math.min(image.height, Math.round((y + h) * scale));
  for (let yy = Math.max(0, y0); yy < y1; ++yy) {
    for (let xx = Math.max(0, x0); xx < x1; ++xx) {
      const o = (yy * image.width + xx) * 3;
      const dr = image.pixels[o] - colour[0], dg = image.pixels[o + 1] - colour[1];
      const db = image.pixels[o + 2] - colour[2];
      if (Math.sqrt((dr * dr + dg * dg + db * db) / 3) <= limit) ++n;
    }
  }
  return n / (scale * scale);
}

// Where a point of the window's client area (in the window's own units) lies on the page: the
// page shows the window scaled to fit its viewport.
async function clientPoints(page) {
  const box = await page.locator('#client').boundingBox();
  const scale = await page.evaluate(() => kelvarnPage.scale);
  return (x, y) => ({ x: box.x + x * scale, y: box.y + y * scale });
}

module.exports = { requireOrSkip, serve, launch, runInPage, decodePng, count, clientPoints, types };
