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

const { requireOrSkip, runInPage } = require('./browser');

const playwright = requireOrSkip();
const [site] = process.argv.slice(2);
if (!site) {
  console.error('usage: node keyboard.js SITE');
  process.exit(2);
}

let page, origin;
const click = (x, y) => page.mouse.click(origin.x + x, origin.y + y);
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
];

runInPage(playwright, site, {}, async (opened, url) => {
  page = opened;
  await page.goto(url + '?record');
  await page.waitForFunction(() => window.kelvarnPage && kelvarnPage.ready, null, { timeout: 10000 });
  origin = await page.locator('#client').boundingBox();
  for (const [what, run] of steps) {
    console.log(`-- ${what}`);
    await run();
  }
});
