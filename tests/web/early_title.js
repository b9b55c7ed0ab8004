// The page shows the game's title before the game's program has started: that title is the one
// the game then draws, pixel for pixel and control for control, and a key pressed before the game
// has started is taken by it once it has. The program's start is held back (a run dependency of
// its own) until the test lets it go.
//
//   node early_title.js SITE
//
// Exit status 0: as it should be; 1: not; 77: skipped (the engine or playwright-core is missing).
'use strict';

const { requireOrSkip, runInPage } = require('./browser');
const { decodePng, compareScreens } = require('./png');

const playwright = requireOrSkip();
const [site] = process.argv.slice(2);
if (!site) {
  console.error('usage: node early_title.js SITE');
  process.exit(2);
}

function expect(what, ok, detail = '') {
  if (!ok) throw new Error(`${what}${detail ? ': ' + detail : ''}`);
  console.log(`ok   ${what}`);
}

// Every control of the window as the page shows it.
const controls = (page) => page.evaluate(() => [...document.querySelectorAll('#client [data-name]')]
  .map((e) => [e.dataset.name, e.style.cssText, e.textContent, e.value === undefined ? null : e.value]));
const captions = (page) => page.evaluate(() => [...document.querySelectorAll('#client .label')]
  .filter((e) => e.style.display !== 'none' && e.textContent).map((e) => e.textContent));
const frames = (page) => page.evaluate(() => new Promise((resolve) =>
  requestAnimationFrame(() => requestAnimationFrame(resolve))));

// Opens the page with the game's start held, and waits for the title the page draws itself.
async function openHeld(page, url) {
  await page.goto(url);
  await page.waitForFunction(() => window.kelvarnRelease && window.kelvarnPage && kelvarnPage.shown,
    null, { timeout: 20000 });
  await frames(page);
  expect('the title shows before the game has started', !(await page.evaluate(() => kelvarnPage.ready)));
}

runInPage(playwright, site, {}, async (page, url) => {
  await page.addInitScript(() => {
    window.Module = { preRun: [() => {
      addRunDependency('test');
      window.kelvarnRelease = () => removeRunDependency('test');
    }] };
  });

  await openHeld(page, url);
  const still = await page.screenshot();
  const stillControls = await controls(page);
  expect('it is the title', JSON.stringify(await captions(page)) === '["Kelvarn","Press Enter"]',
    JSON.stringify(await captions(page)));
  await page.evaluate(() => kelvarnRelease());
  await page.waitForFunction(() => kelvarnPage.ready, null, { timeout: 20000 });
  await frames(page);
  const drawn = await page.screenshot();
  const same = compareScreens(decodePng(still), decodePng(drawn));
  expect('the game draws the same title', same.differing === 0,
    `${same.differing} of ${same.compared} blocks differ; first ${same.first}`);
  const drawnControls = await controls(page);
  const differ = drawnControls.filter((c, i) => JSON.stringify(c) !== JSON.stringify(stillControls[i]));
  expect('every control as the title showed it', drawnControls.length === stillControls.length &&
    differ.length === 0, JSON.stringify(differ.slice(0, 3)));
  expect('the game tells the title once it has started', await page.evaluate(() =>
    [...document.querySelectorAll('#spoken p')].some((p) => p.textContent === 'Kelvarn')));

  // Enter on the early title: the game takes it when it starts.
  await openHeld(page, url);
  await page.keyboard.press('Enter');
  await page.evaluate(() => kelvarnRelease());
  await page.waitForFunction(() => [...document.querySelectorAll('#client .label')].some((e) =>
    e.style.display !== 'none' && e.textContent === 'Enter Your Codename'), null, { timeout: 20000 });
  expect('Enter pressed before the game started took the player to the codename', true);
});
