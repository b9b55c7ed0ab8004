// The focus cue in the page, measured in its pixels as the desktop's is: with real keys, the
// codename box, "Show Message" and the message's memo each take the focus by Tab, and around each
// side of the focused control a band at least two of the window's pixels wide stands out by at
// least 3:1 (WCAG relative luminance) from the same pixels without the focus; nothing away from
// the control changes.
//
//   node focus_ring.js SITE
//
// Exit status 0: as it should be; 1: not; 77: skipped (the engine or playwright-core missing).
'use strict';

const { engine, requireOrSkip, runInPage, decodePng } = require('./browser');

if (engine === 'webkit') {
  // Its screenshots show the focused control without its ring (MiniBrowser under WebKitWebDriver).
  console.log('SKIP: WebKit\'s screenshots under WebDriver do not show the focus ring');
  process.exit(77);
}
const playwright = requireOrSkip();
const [site] = process.argv.slice(2);
if (!site) {
  console.error('usage: node focus_ring.js SITE');
  process.exit(2);
}

function luminance([r, g, b]) {
  const channel = (v) => {
    const c = v / 255;
    return c <= 0.04045 ? c / 12.92 : Math.pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b);
}

function contrast(a, b) {
  const la = luminance(a), lb = luminance(b);
  return (Math.max(la, lb) + 0.05) / (Math.min(la, lb) + 0.05);
}

function pixel(image, x, y) {
  const o = (y * image.width + x) * 3;
  return [image.pixels[o], image.pixels[o + 1], image.pixels[o + 2]];
}

function inside(image, x, y) {
  return x >= 0 && y >= 0 && x < image.width && y < image.height;
}

// The widest unbroken band of pixels that stand out by 3:1 where the focus went, along `length`
// pixels from (x, y) in steps of (dx, dy).
function band(focused, unfocused, x, y, dx, dy, length) {
  let widest = 0, n = 0;
  for (let i = 0; i < length && inside(focused, x, y); ++i, x += dx, y += dy) {
    n = contrast(pixel(focused, x, y), pixel(unfocused, x, y)) >= 3 ? n + 1 : 0;
    widest = Math.max(widest, n);
  }
  return widest;
}

let page;

async function shot() {
  return decodePng(await page.locator('#client').screenshot());
}

// A control's rectangle in the screenshot's pixels.
async function rectOf(name, image) {
  const r = await page.evaluate((n) => {
    const c = document.querySelector('#client').getBoundingClientRect();
    const e = document.querySelector(`#client [data-name="${n}"]`).getBoundingClientRect();
    return { left: e.left - c.left, top: e.top - c.top, width: e.width, height: e.height,
      client: c.width };
  }, name);
  const s = image.width / r.client;
  return { left: Math.round(r.left * s), top: Math.round(r.top * s),
    right: Math.round((r.left + r.width) * s) - 1, bottom: Math.round((r.top + r.height) * s) - 1 };
}

async function focusedName() {
  return page.evaluate(() => (document.activeElement && document.activeElement.dataset.name) || '');
}

// Tab, and the control that takes the focus must be `name`.
async function tabTo(name) {
  await page.keyboard.press('Tab');
  await page.waitForFunction((n) => document.activeElement && document.activeElement.dataset.name === n,
    name, { timeout: 5000 });
  await page.waitForTimeout(100);
}

function wanted(image) {
  return Math.max(2, Math.floor(2 * image.width / 685));
}

// `previous`: the control that had the focus before, whose look changes back.
async function controlRing(name, unfocused, previous) {
  const before = previous ? await rectOf(previous, unfocused) : null;
  await tabTo(name);
  const focused = await shot();
  const r = await rectOf(name, focused);
  const w = wanted(focused), reach = 2 * w + 2, margin = 2 * w + 1;
  const out = reach + w;
  const near = (q, x, y) => q && x >= q.left - out && x <= q.right + out && y >= q.top - out &&
    y <= q.bottom + out;
  const failures = [];
  for (const at of [0.1, 0.5, 0.9]) {
    const x = r.left + Math.round((r.right - r.left) * at);
    const y = r.top + Math.round((r.bottom - r.top) * at);
    for (const [side, sx, sy, dx, dy] of [['left', r.left - 1, y, -1, 0], ['right', r.right + 1, y, 1, 0],
      ['top', x, r.top - 1, 0, -1], ['bottom', x, r.bottom + 1, 0, 1]]) {
      const ex = sx + dx * (reach + w), ey = sy + dy * (reach + w);
      if (ex < margin || ey < margin || ex >= focused.width - margin || ey >= focused.height - margin)
        continue;
      // Where the control that had the focus wore its ring, the reference is that ring.
      if (near(before, sx, sy)) continue;
      const n = band(focused, unfocused, sx, sy, dx, dy, reach + w);
      if (n < w) failures.push(`${side} at ${at}: ${n} pixels stand out, wanted ${w}`);
    }
  }
  // Nothing changes away from the control and its ring (and the one that had the focus), but
  // the window's own ring at the edges.
  let elsewhere = 0;
  for (let y = margin; y < focused.height - margin; ++y)
    for (let x = margin; x < focused.width - margin; ++x) {
      if (near(r, x, y) || near(before, x, y)) continue;
      const a = pixel(focused, x, y), b = pixel(unfocused, x, y);
      if (a[0] !== b[0] || a[1] !== b[1] || a[2] !== b[2]) ++elsewhere;
    }
  if (elsewhere) failures.push(`${elsewhere} pixels changed away from it`);
  if (failures.length) throw new Error(`the ring of ${name}: ${failures.join('; ')}`);
  console.log(`ok   ${name} with the focus wears a ring of at least ${w} pixels that stands out 3:1`);
  return focused;
}

runInPage(playwright, site, {}, async (opened, url) => {
  page = opened;
  await page.goto(url);
  await page.waitForFunction(() => window.kelvarnPage && kelvarnPage.ready, null, { timeout: 10000 });

  await page.keyboard.press('Enter'); // the codename prompt
  await page.waitForFunction(() => {
    const box = document.querySelector('#client [data-name="edtentername"]');
    return box && box.style.display !== 'none';
  }, null, { timeout: 5000 });
  await page.waitForTimeout(200);
  if (await focusedName()) throw new Error(`${await focusedName()} has the focus at the prompt`);
  await controlRing('edtentername', await shot());

  await page.keyboard.type('Nightjar');
  await page.keyboard.press('Enter'); // the box hides itself: the window has the focus
  await page.waitForFunction(() => {
    const b = document.querySelector('#client [data-name="btnshow"]');
    return b && b.style.display !== 'none' && !document.activeElement.dataset.name;
  }, null, { timeout: 5000 });
  await page.waitForTimeout(200);
  await controlRing('btnshow', await shot());

  await page.keyboard.press('Space'); // Show Message: the message, "Decode"
  await page.waitForFunction(() => kelvarnPage.isIdle(), null, { timeout: 20000 });
  await page.waitForTimeout(300);
  // "Show Message" has the focus; from it Tab goes on to the memo.
  await controlRing('MemoCoded', await shot(), 'btnshow');
});
