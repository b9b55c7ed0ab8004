// The keyboard rules in the page, with real keys and clicks in Debian's chromium: which control or
// the window itself takes a key, Tab, Enter on a button, the focus going back to the window when
// its control hides, a memo keeping the keys it is given, and the keys and clicks made in a pause
// reaching the game after it, in their order. Each step checks where the focus is and what the
// game ran (the page's script of events, as the scenario runner reads it).
//
//   node keyboard.js SITE
//
// Exit status 0: as it should be; 1: not; 77: skipped (no chromium or playwright-core).
'use strict';

const { requireOrSkip, runInPage, clientPoints } = require('./browser');

const playwright = requireOrSkip();
const [site] = process.argv.slice(2);
if (!site) {
  console.error('usage: node keyboard.js SITE');
  process.exit(2);
}

let page, at;
const click = (x, y) => { const p = at(x, y); return page.mouse.click(p.x, p.y); };
const focused = () => page.evaluate(() => kelvarnPage.focused());
const shown = (name) => page.evaluate((n) =>
  document.querySelector(`[data-name="${n}"]`).style.display !== 'none', name);
const lines = () => page.evaluate(() => kelvarnPage.scriptLines.slice());
// Waits until the game has run what the page queued: it is idle with nothing queued.
const settled = () => page.waitForFunction(() => kelvarnPage.isIdle());
const newLines = async (before) => (await lines()).slice(before.length);

function expect(what, actual, wanted) {
  if (JSON.stringify(actual) !== JSON.stringify(wanted))
    throw new Error(`${what}: ${JSON.stringify(actual)}, wanted ${JSON.stringify(wanted)}`);
  console.log(`ok   ${what}`);
}

// Each step: what it does, then what must hold.
const steps = [
  ['Tab on the title screen, where no control shows, is a key of the window', async () => {
    const before = await lines();
    await page.keyboard.press('Tab');
    await settled();
    expect('the window keeps the focus', await focused(), '');
    expect('Tab went to the window\'s handlers', await newLines(before), ['down 9', 'char #9']);
  }],
  ['Enter on the window shows the codename prompt; Tab goes into the box', async () => {
    await page.keyboard.press('Enter');
    await settled();
    expect('the codename box shows', await shown('edtentername'), true);
    expect('the window keeps the focus until Tab', await focused(), '');
    await page.keyboard.press('Tab');
    await settled();
    expect('Tab puts the focus into the codename box', await focused(), 'edtentername');
  }],
  ['A click on the title bar, the help under the window or the page around it keeps the focus', async () => {
    for (const [where, at] of await outside()) {
      await page.mouse.click(at.x, at.y);
      await settled();
      expect(`after a click on ${where} the codename box keeps the focus`, await focused(),
        'edtentername');
    }
  }],
  ['Enter in the codename box: the box hides and the window has the focus again', async () => {
    const before = await lines();
    await page.keyboard.type('Ann');
    await page.keyboard.press('Enter');
    await settled();
    expect('the box\'s handler saw each key, then the box took it', await newLines(before), [
      'type edtentername A', 'set edtentername A', 'type edtentername n', 'set edtentername An',
      'type edtentername n', 'set edtentername Ann', 'type edtentername \\r']);
    expect('the codename box is hidden', await shown('edtentername'), false);
    expect('the focus is back on the window', await focused(), '');
    expect('"Show Message" shows', await shown('btnshow'), true);
  }],
  ['Tab to a button and Enter clicks it; keys made in its pause come after it, in order', async () => {
    await page.keyboard.press('Tab');
    await settled();
    expect('Tab puts the focus on "Show Message"', await focused(), 'btnshow');
    const before = await lines();
    await page.keyboard.press('Enter');
    // In the reveal's pause: Shift+Tab moves back to "Decode" once it shows, and Enter clicks it.
    await page.waitForFunction(() => kelvarnPage.transcript.some((l) => l.startsWith('sleep')));
    await page.keyboard.press('Shift+Tab');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => kelvarnPage.scriptLines.includes('click btndecode'));
    expect('the click, then the keys made in its pause, in their order',
      await newLines(before), ['click btnshow', 'click btndecode']);
    expect('the focus moved on to "Decode"', await focused(), 'btndecode');
  }],
  ['The arrow keys move the focus from a button, and a click into a memo keeps its keys', async () => {
    await settled();
    await page.keyboard.press('ArrowRight');
    await settled();
    expect('Right moves the focus on to the next button', await focused(), 'btnshow');
    await click(300, 120); // into the message memo
    const before = await lines();
    await page.keyboard.press('x');
    await page.keyboard.press('ArrowDown');
    await settled();
    expect('the memo has the focus', await focused(), 'MemoCoded');
    expect('no key reached the window', await newLines(before), []);
    expect('the memo took the character', await page.evaluate(() =>
      document.querySelector('[data-name="MemoCoded"]').value.includes('x')), true);
  }],
  ['A click outside the window leaves the focus on the window itself, too', async () => {
    await page.evaluate(() => kelvarnPage.focus(''));
    await settled();
    for (const [where, at] of await outside()) {
      await page.mouse.click(at.x, at.y);
      await settled();
      expect(`after a click on ${where} the window keeps the focus`, await focused(), '');
    }
  }],
  ['Space held on a button clicks it once, when it is let go', async () => {
    await page.keyboard.press('Tab');
    await settled();
    const button = await focused();
    expect('Tab puts the focus on a button', button.startsWith('btn'), true);
    const before = await lines();
    // The first key-down and two of the keyboard's repeats.
    for (let i = 0; i < 3; ++i) await page.keyboard.down(' ');
    await settled();
    expect('no click while Space is held', await newLines(before), []);
    await page.keyboard.up(' ');
    await settled();
    expect('one click when Space is let go', await newLines(before), [`click ${button}`]);
  }],
  ['Space let go after the focus left the button clicks nothing', async () => {
    await settled();
    const button = await focused();
    const before = await lines();
    await page.keyboard.down(' ');
    await page.keyboard.press('Tab');
    await page.keyboard.up(' ');
    await settled();
    expect('the focus moved on', (await focused()) !== button, true);
    expect('no click', (await newLines(before)).filter((l) => l.startsWith('click')), []);
  }],
];

// Places outside the game's client area: the window's title bar, the help under the window and
// the page's margin beside it.
async function outside() {
  const title = await page.locator('#titlebar').boundingBox();
  const help = await page.locator('#help').boundingBox();
  const frame = await page.locator('#frame').boundingBox();
  return [['the title bar', { x: title.x + 200, y: title.y + title.height / 2 }],
    ['the help text', { x: help.x + 20, y: help.y + help.height / 2 }],
    ['the page margin', { x: Math.max(2, frame.x / 2), y: frame.y + 100 }]];
}

runInPage(playwright, site, {}, async (opened, url) => {
  page = opened;
  await page.goto(url + '?record');
  await page.waitForFunction(() => window.kelvarnPage && kelvarnPage.ready, null, { timeout: 10000 });
  at = await clientPoints(page);
  for (const [what, run] of steps) {
    console.log(`-- ${what}`);
    await run();
  }
});
