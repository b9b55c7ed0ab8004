// Plays one whole game in the web page, in Debian's chromium, with real key and mouse events:
// the title, the codename, the briefing, the flight, both maps on routes that no guard watches,
// three wrong codes at door 1, both doors, the cube puzzle, the password, the plan, the
// thank-you and "Play again". It checks each screen by its pixels, as scripts/screenshots.sh
// does on the desktop, and saves it into the screenshots folder. Then the events the page ran
// are played again by the desktop's scenario runner, and what the game asked of its platform
// (pauses, boxes, answers, errors) must be the same, line for line.
//
//   node whole_game.js SITE RUNNER STORY [SCREENSHOTS]
//
// SITE is the built page (build-web/), RUNNER the desktop's kelvarn-script, STORY the story
// folder the page embeds (data/). Environment: SCALE, the device pixel ratio (default 1).
// Exit status 0: the game played through; 1: it did not; 77: skipped (no chromium or
// playwright-core).
'use strict';

const { spawnSync } = require('child_process');
const fs = require('fs');
const path = require('path');
const { requireOrSkip, runInPage } = require('./browser');
const { playWholeGame } = require('./game');

const playwright = requireOrSkip();
const [site, runner, story, shots] = process.argv.slice(2);
if (!site || !runner || !story) {
  console.error('usage: node whole_game.js SITE RUNNER STORY [SCREENSHOTS]');
  process.exit(2);
}
const scale = Number(process.env.SCALE || 1);
const out = shots || fs.mkdtempSync('/tmp/kelvarn-web-shots-');
fs.mkdirSync(out, { recursive: true });

// The chart's canvas has a device pixel for each of the screen's, at the page's ratio and after it
// changes (a zoom, a move to another screen).
async function chartFollowsTheRatio(page) {
  const canvasWidth = () => page.evaluate(() =>
    document.querySelector('[data-name="Chart1"] canvas').width);
  const shown = await page.evaluate(() => kelvarnPage.scale);
  const wanted = (ratio) => Math.round(457 * ratio * shown);
  if (await canvasWidth() !== wanted(scale))
    throw new Error(`the chart's canvas is ${await canvasWidth()} pixels wide at ratio ${scale}`);
  const cdp = await page.context().newCDPSession(page);
  const other = scale === 1 ? 2 : 1;
  // The emulated ratio changes without the events a real zoom sends: the page gets its resize.
  const change = async (ratio) => {
    await cdp.send('Emulation.setDeviceMetricsOverride', { width: 1024, height: 768,
      deviceScaleFactor: ratio, mobile: false });
    await page.evaluate(() => window.dispatchEvent(new Event('resize')));
  };
  await change(other);
  try {
    await page.waitForFunction((w) => document.querySelector('[data-name="Chart1"] canvas').width === w,
      wanted(other), { timeout: 5000 });
  } catch (e) {
    throw new Error(`the chart's canvas is ${await canvasWidth()} pixels wide after the ratio went to ${other}`);
  } finally {
    await change(scale);
  }
  await page.waitForFunction((w) => document.querySelector('[data-name="Chart1"] canvas').width === w,
    wanted(scale), { timeout: 5000 });
  console.log(`ok   the chart follows the device pixel ratio (${scale} to ${other} and back)`);
}

// The page's events played again by the desktop's scenario runner: what the game asked of its
// platform must be the same.
function replay(lines, transcript) {
  const result = spawnSync(runner, ['--dir', story], { input: lines.join('\n') + '\ntranscript\n',
    encoding: 'latin1' });
  if (result.status !== 0) throw new Error(`the runner stopped: ${result.stderr}`);
  const desktop = result.stdout.split('\n').filter((l) => l !== '');
  const web = transcript.map((l) => Buffer.from(l, 'utf8').toString('latin1'));
  const n = Math.max(desktop.length, web.length);
  for (let i = 0; i < n; ++i) {
    if (desktop[i] !== web[i])
      throw new Error(`the transcripts differ at line ${i + 1}: desktop ${JSON.stringify(desktop[i])}, ` +
        `page ${JSON.stringify(web[i])}`);
  }
  console.log(`ok   the page's transcript equals the desktop's (${n} lines)`);
}

runInPage(playwright, site, { scale }, async (page, url) => {
  await page.goto(url + '?record');
  await page.waitForFunction(() => window.kelvarnPage && kelvarnPage.ready, null, { timeout: 10000 });
  // No timer ticks while a pause lasts: a tick that comes due waits for its end.
  await page.evaluate(() => {
    window.kelvarnWatch = { pausing: 0, ticksInPauses: [] };
    const sleepUntil = kelvarnPage.sleepUntil, script = kelvarnPage.script;
    kelvarnPage.sleepUntil = async (end) => {
      ++kelvarnWatch.pausing;
      try { await sleepUntil(end); } finally { --kelvarnWatch.pausing; }
    };
    kelvarnPage.script = (line, kind) => {
      if (kelvarnWatch.pausing && line.startsWith('tick')) kelvarnWatch.ticksInPauses.push(line);
      script(line, kind);
    };
  });
  await playWholeGame(page, { out, onScreen: async (name) => {
    if (name === '09-door2-chart') await chartFollowsTheRatio(page);
  } });
  const inPauses = await page.evaluate(() => kelvarnWatch.ticksInPauses);
  if (inPauses.length) throw new Error(`timers ticked in a pause: ${inPauses.slice(0, 5)}`);
  console.log('ok   no timer ticked in a pause');
  const { lines, transcript } = await page.evaluate(() => ({ lines: kelvarnPage.scriptLines,
    transcript: kelvarnPage.transcript }));
  replay(lines, transcript);
  console.log(`Every screen appeared; the screenshots are in ${out}`);
});
