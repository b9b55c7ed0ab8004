// The page fits every screen: on phones upright and on their side, a laptop, a 4K screen, at
// device pixel ratios 1, 2 and 3, after the phone turns and at 200 % zoom, the game's window is
// shown whole in the viewport (the four corners of its client area found by their pixels), with
// no scroll bar, and a tap or click at a control's place, scaled, reaches that control.
//
//   node screens.js SITE
//
// Exit status 0: it fits everywhere; 1: not; 77: skipped.
'use strict';

const { engine, cdp: hasCdp, requireOrSkip, serve, launch, decodePng, clientPoints } = require('./browser');

const playwright = requireOrSkip();
const [site] = process.argv.slice(2);
if (!site) {
  console.error('usage: node screens.js SITE');
  process.exit(2);
}

// name, CSS viewport, device pixel ratio, a phone (touch, mobile) or not; `turn` turns it after
// the first check. A browser zoom of 200 % halves the CSS viewport and doubles the ratio.
const screens = [
  { name: 'small phone 320 x 568', width: 320, height: 568, ratio: 2, phone: true },
  { name: 'phone 390 x 844', width: 390, height: 844, ratio: 3, phone: true, turn: true },
  { name: 'phone on its side 844 x 390', width: 844, height: 390, ratio: 3, phone: true },
  { name: 'laptop 1366 x 768', width: 1366, height: 768, ratio: 1 },
  { name: 'laptop 1366 x 768 at 200 % zoom', width: 683, height: 384, ratio: 2 },
  { name: '4K screen 3840 x 2160', width: 3840, height: 2160, ratio: 1 },
  { name: 'desktop 1920 x 1080 at ratio 2', width: 1920, height: 1080, ratio: 2 },
];

function expect(what, ok, detail) {
  if (!ok) throw new Error(`${what}: ${detail}`);
}

// The window is whole in the viewport: the corners of its client area lie inside, and there the
// screenshot shows the client's black, with the frame's grey just outside.
async function whole(page, what) {
  // A large viewport can take a moment to be painted whole on a busy machine: the pixels are
  // looked at again until they hold, for up to ten seconds.
  const deadline = Date.now() + 10000;
  for (;;) {
    try {
      await wholeNow(page, what);
      return;
    } catch (e) {
      if (Date.now() > deadline || !/black at its corner|frame around/.test(e.message)) throw e;
      await page.waitForTimeout(250);
    }
  }
}

async function wholeNow(page, what) {
  const view = page.viewportSize();
  const sizes = await page.evaluate(() => ({ scrollWidth: document.documentElement.scrollWidth,
    scrollHeight: document.documentElement.scrollHeight,
    width: document.documentElement.clientWidth, height: document.documentElement.clientHeight }));
  expect(`${what}: no scroll bar`, sizes.scrollWidth <= sizes.width && sizes.scrollHeight <= sizes.height,
    JSON.stringify(sizes));
  const at = await clientPoints(page);
  const image = decodePng(await page.screenshot());
  const k = image.width / view.width;
  const pixel = ({ x, y }) => {
    const o = (Math.floor(y * k) * image.width + Math.floor(x * k)) * 3;
    return [image.pixels[o], image.pixels[o + 1], image.pixels[o + 2]];
  };
  const k0 = await page.evaluate(() => kelvarnPage.scale); // 4.5 units in (past the focus ring)
  const dark = (p) => p[0] < 16 && p[1] < 16 && p[2] < 16;
  for (const [x, y, ox, oy] of [[4.5, 4.5, -1, -1], [680.5, 4.5, 1, -1], [4.5, 444.5, -1, 1],
    [680.5, 444.5, 1, 1]]) {
    const inside = at(x, y);
    expect(`${what}: the client's corner near ${x},${y} in the viewport`, inside.x >= 0 &&
      inside.y >= 0 && inside.x < view.width && inside.y < view.height, JSON.stringify(inside));
    expect(`${what}: the client's black at its corner near ${x},${y}`, dark(pixel(inside)),
      JSON.stringify(pixel(inside)));
    const outside = at(x, y);
    outside.x += ox * (5 * k0 + 4); outside.y += oy * (5 * k0 + 4);
    if (outside.x >= 0 && outside.y >= 0 && outside.x < view.width && outside.y < view.height)
      expect(`${what}: the frame around the corner near ${x},${y}`, !dark(pixel(outside)),
        JSON.stringify(pixel(outside)));
  }
  console.log(`ok   ${what}: the window is whole, at ${(await page.evaluate(() => kelvarnPage.scale)).toFixed(3)} times its size`);
}

(async () => {
  const { server, url } = await serve(site);
  let status = 0;
  for (const s of screens) {
    if (s.phone && !hasCdp) {
      // A phone is a touch screen: only chromium's protocol emulates one.
      console.log(`note ${s.name}: ${engine}'s driver cannot emulate a phone's touch screen`);
      continue;
    }
    const browser = await launch(playwright, { viewport: { width: s.width, height: s.height },
      scale: s.ratio, mobile: s.phone === true });
    try {
      const page = browser.context.pages()[0] || await browser.context.newPage();
      await page.goto(url);
      await page.waitForFunction(() => window.kelvarnPage && kelvarnPage.ready, null, { timeout: 10000 });
      await page.evaluate(() => document.fonts.ready);
      await whole(page, s.name);
      // The codename box, reached at its place on the screen.
      if (s.phone) {
        const enter = await page.locator('#touch [data-key="Enter"]').boundingBox();
        await page.touchscreen.tap(enter.x + enter.width / 2, enter.y + enter.height / 2);
      } else {
        await page.keyboard.press('Enter');
      }
      await page.waitForFunction(() => kelvarnPage.isIdle() &&
        document.querySelector('[data-name="edtentername"]').style.display !== 'none');
      const at = await clientPoints(page);
      const box = at(250 + 60, 218 + 8);
      if (s.phone) await page.touchscreen.tap(box.x, box.y);
      else await page.mouse.click(box.x, box.y);
      await page.waitForFunction(() => kelvarnPage.isIdle());
      expect(`${s.name}: a ${s.phone ? 'tap' : 'click'} at the codename box's place`,
        await page.evaluate(() => kelvarnPage.focused()) === 'edtentername',
        await page.evaluate(() => kelvarnPage.focused()));
      console.log(`ok   ${s.name}: a ${s.phone ? 'tap' : 'click'} at the codename box's place reaches it`);
      if (s.turn) {
        await page.setViewportSize({ width: s.height, height: s.width });
        await page.waitForFunction(() => kelvarnPage.isIdle());
        await page.waitForTimeout(100);
        await whole(page, `${s.name}, turned on its side`);
      }
    } catch (e) {
      console.log(`FAIL ${e.message}`);
      status = 1;
    } finally {
      await browser.close();
    }
  }
  server.close();
  process.exit(status);
})();
