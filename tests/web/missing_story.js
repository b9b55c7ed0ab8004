// A story file missing from the page's story folder: the game shows its own error box in the
// page, with the application's title, the error icon and the message, and goes on from the state
// the failing handler left. The real page is loaded; before the game starts, a story file is
// taken out of the folder it runs in.
//
//   node missing_story.js SITE [SCREENSHOTS]
//
// Exit status 0: as it should be; 1: not; 77: skipped (no chromium or playwright-core).
'use strict';

const fs = require('fs');
const path = require('path');
const { requireOrSkip, runInPage, clientPoints } = require('./browser');

const playwright = requireOrSkip();
const [site, shots] = process.argv.slice(2);
if (!site) {
  console.error('usage: node missing_story.js SITE [SCREENSHOTS]');
  process.exit(2);
}

function expect(what, actual, wanted) {
  if (JSON.stringify(actual) !== JSON.stringify(wanted))
    throw new Error(`${what}: ${JSON.stringify(actual)}, wanted ${JSON.stringify(wanted)}`);
}

async function openBox(page) {
  return page.evaluate(() => {
    const box = [...document.querySelectorAll('.box')].pop();
    if (!box) return null;
    return { kind: box.dataset.kind, title: box.querySelector('.boxtitle').textContent,
      text: box.querySelector('.boxtext').textContent, icon: !!box.querySelector('.icon'),
      buttons: [...box.querySelectorAll('button')].map((b) => b.textContent),
      focused: document.activeElement && document.activeElement.textContent };
  });
}

runInPage(playwright, site, {}, async (page, url) => {
  // translation.txt leaves the story folder before the game starts.
  await page.addInitScript(() => {
    window.Module = { preRun: [() => FS.unlink('/story/translation.txt')] };
  });
  await page.goto(url + '?record');
  await page.waitForFunction(() => window.kelvarnPage && kelvarnPage.ready, null, { timeout: 10000 });
  const at = await clientPoints(page);
  const click = (x, y) => { const p = at(x, y); return page.mouse.click(p.x, p.y); };

  await page.keyboard.press('Enter');
  await page.keyboard.press('Tab');
  await page.keyboard.type('Nightjar');
  await page.keyboard.press('Enter');
  await click(316, 44); // Show Message: coded.txt is there
  await page.waitForFunction(() => kelvarnPage.transcript.filter((l) => l.startsWith('sleep')).length >= 5);
  await click(317, 196); // Decode: translation.txt is not
  await page.waitForSelector('.box', { timeout: 10000 });
  const box = await openBox(page);
  expect('the error box', box, { kind: 'error', title: 'P_kelvarn', text: 'File not found.',
    icon: true, buttons: ['OK'], focused: 'OK' });
  if (shots) {
    fs.mkdirSync(shots, { recursive: true });
    await page.screenshot({ path: path.join(shots, 'error-box.png') });
  }
  // While the box is open the window takes no key; OK closes it and the game goes on.
  await page.keyboard.press('ArrowUp');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => !document.querySelector('.box'));
  expect('the error in the transcript',
    await page.evaluate(() => kelvarnPage.transcript.filter((l) => l.startsWith('error'))),
    ['error File not found.']);
  // The message stays as Show Message left it, and Decode fails again, with a box again.
  await click(317, 196);
  await page.waitForSelector('.box', { timeout: 10000 });
  expect('the second error box', (await openBox(page)).text, 'File not found.');
  await page.keyboard.press('Escape');
  await page.waitForFunction(() => !document.querySelector('.box'));
  console.log('ok   a missing story file shows the game\'s error box, and the game goes on');
});
