// A whole game by touch alone, on a phone: chromium's mobile emulation at 390 x 844 (three device
// pixels each), touch events only and no key event: the page's touch keys, taps on the game's
// controls and boxes, and text inserted as a phone's keyboard inserts it. Title, codename,
// briefing, flight, both maps, the wrong and the right codes at both doors, the puzzle, the
// password, the plan and "Play again". Also: the touch keys lie outside the game's window, every
// control has a finger's reach of 44 CSS pixels, and an arrow held walks on as a held key does.
//
//   node touch_game.js SITE [SCREENSHOTS]
//
// Exit status 0: the game played through; 1: it did not; 77: skipped.
'use strict';

const fs = require('fs');
const { requireOrSkip, runInPage } = require('./browser');
const { playWholeGame } = require('./game');

const playwright = requireOrSkip({ cdp: 'A phone\'s touch screen (touch events, and a finger held on a key)' });
const [site, shots] = process.argv.slice(2);
if (!site) {
  console.error('usage: node touch_game.js SITE [SCREENSHOTS]');
  process.exit(2);
}
const out = shots || fs.mkdtempSync('/tmp/kelvarn-phone-shots-');
const reach = 44;

let page;

const boxOf = (selector) => page.locator(selector).boundingBox();
const overlap = (a, b) => a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
  b.y < a.y + a.height;

// Each control shown now reaches a finger's width around its centre: along each way from its
// centre, a tap reaches it for 22 CSS pixels, or, where another control stands closer than that
// (the cube puzzle's boxes stand 24 window units apart, closer than a finger at a phone's size),
// up to halfway to it; nothing farther away takes the tap, and no tap there reaches nothing.
async function fingerReach(screen) {
  const controls = await page.evaluate(() => [...document.querySelectorAll('#client [data-name]')]
    .filter((el) => el.style.display !== 'none' && /^(BUTTON|INPUT|TEXTAREA)$/.test(el.tagName))
    .map((el) => { const r = el.getBoundingClientRect();
      return { name: el.dataset.name, x: r.x, y: r.y, width: r.width, height: r.height }; }));
  const away = (o, x, y) => Math.hypot(Math.max(o.x - x, 0, x - (o.x + o.width)),
    Math.max(o.y - y, 0, y - (o.y + o.height)));
  const nearerElsewhere = (x, y, c) => controls.some((o) => o !== c && away(o, x, y) <= away(c, x, y) + 0.25);
  for (const c of controls) {
    const cx = c.x + c.width / 2, cy = c.y + c.height / 2;
    for (const [dx, dy] of [[-1, 0], [1, 0], [0, -1], [0, 1]]) {
      for (let d = 0; d < reach / 2; d += 1) {
        const x = cx + dx * d, y = cy + dy * d;
        if (nearerElsewhere(x, y, c)) break;
        const got = await page.evaluate(([x, y]) => kelvarnPage.touchTarget(x, y), [x, y]);
        if (got !== c.name)
          throw new Error(`on ${screen}, a tap ${d} px from the centre of ${c.name} reaches ` +
            `${got || 'nothing'}`);
      }
    }
  }
  console.log(`ok   each of the ${controls.length} controls on ${screen} has a finger's reach`);
}

// An arrow held down walks one step, then on at the keyboard's repeat; then the figure walks back
// by single taps to where the known route starts.
async function holdAnArrow() {
  const left = () => page.evaluate(() =>
    parseInt(document.querySelector('[data-name="player"]').style.left, 10));
  const start = await left();
  const key = await boxOf('#touch [data-key="ArrowLeft"]');
  const cdp = await page.context().newCDPSession(page);
  const point = [{ x: key.x + key.width / 2, y: key.y + key.height / 2 }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point });
  await page.waitForFunction((s) => parseInt(document.querySelector('[data-name="player"]').style.left, 10) === s - 1,
    start, { timeout: 2000 });
  const afterOne = await left();
  await page.waitForTimeout(900);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await page.waitForFunction(() => kelvarnPage.isIdle());
  const walked = start - await left();
  if (afterOne !== start - 1 || walked < 5)
    throw new Error(`held for 0.9 s, the figure walked ${walked} steps (first ${start - afterOne})`);
  console.log(`ok   an arrow held walked one step, then on: ${walked} steps`);
  const right = await boxOf('#touch [data-key="ArrowRight"]');
  for (let i = 0; i < walked; ++i)
    await page.touchscreen.tap(right.x + right.width / 2, right.y + right.height / 2);
  await page.waitForFunction((s) => parseInt(document.querySelector('[data-name="player"]').style.left, 10) === s,
    start, { timeout: 10000 });
}

runInPage(playwright, site, { mobile: true, viewport: { width: 390, height: 844 }, scale: 3 },
  async (opened, url) => {
    page = opened;
    // Touch alone: no key event may reach the page.
    await page.addInitScript(() => {
      window.kelvarnKeys = 0;
      window.addEventListener('keydown', (e) => { if (e.isTrusted) ++window.kelvarnKeys; }, true);
    });
    await page.goto(url + '?record');
    await page.waitForFunction(() => window.kelvarnPage && kelvarnPage.ready, null, { timeout: 10000 });
    const window = await boxOf('#frame');
    const keys = await boxOf('#touch');
    const view = page.viewportSize();
    if (!keys) throw new Error('no touch keys on a phone');
    if (overlap(window, keys)) throw new Error('the touch keys lie over the game\'s window');
    for (const b of [window, keys])
      if (b.x < 0 || b.y < 0 || b.x + b.width > view.width || b.y + b.height > view.height)
        throw new Error(`${JSON.stringify(b)} is not all in the ${view.width} x ${view.height} viewport`);
    console.log('ok   the window and the touch keys are in the viewport, the keys below the window');
    for (const k of await page.locator('#touch button').all()) {
      const b = await k.boundingBox();
      if (b.width < reach || b.height < reach) throw new Error(`a touch key is ${b.width} x ${b.height}`);
    }
    console.log('ok   every touch key is at least 44 x 44');

    await playWholeGame(page, { touch: true, out, onScreen: async (name) => {
      if (['02-codename', '03-message-translation', '04-assignment', '11-hacking-puzzle',
        '13-thank-you'].includes(name)) await fingerReach(name);
      if (name === '06-outdoor-map') await holdAnArrow();
      if (name === '07-door1-codefield') {
        for (const b of await page.locator('.box button').all()) {
          const r = await b.boundingBox();
          if (r.width < reach || r.height < reach) throw new Error(`a box's button is ${r.width} x ${r.height}`);
        }
        console.log('ok   the code box\'s buttons are at least 44 x 44');
      }
    } });
    const pressed = await page.evaluate(() => window.kelvarnKeys);
    if (pressed) throw new Error(`${pressed} key events reached the page`);
    console.log(`ok   the whole game by touch alone; the screens are in ${out}`);
  });
