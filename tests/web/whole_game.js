// Plays one whole game in the web page, in the engine KELVARN_ENGINE names (browser.js: chromium,
// firefox or webkit), with real key and mouse events:
// the title, the codename, the briefing, the flight, both maps on routes that no guard watches,
// three wrong codes at door 1, both doors, the cube puzzle, the password, the plan, the
// thank-you and "Play again". It checks each screen by its pixels, as scripts/screenshots.sh
// does on the desktop, and saves it into the screenshots folder. Then the events the page ran
// are played again by the desktop's scenario runner, and what the game asked of its platform
// (pauses, boxes, answers, errors) must be the same, line for line. In Firefox and WebKit each
// screen must also look as chromium's of the same name (docs/screenshots/web/chromium/, or the
// folder REFERENCE_SCREENS names).
//
//   node whole_game.js SITE RUNNER STORY [SCREENSHOTS]
//
// SITE is the built page (build-web/), RUNNER the desktop's kelvarn-script, STORY the story
// folder the page embeds (data/). Environment: SCALE, the device pixel ratio (default 1).
// Exit status 0: the game played through; 1: it did not; 77: skipped (the engine or
// playwright-core is not installed).
'use strict';

const { spawnSync } = require('child_process');
const fs = require('fs');
const path = require('path');
const { engine, cdp: hasCdp, requireOrSkip, runInPage, decodePng, compareScreens } = require('./browser');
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

// Another engine's screens are compared with chromium's of the same names, where the engines
// should agree: the whole window but what moves by itself (the helicopter and the captions of
// the flight, the patrol's row on the maps), the memos' text, which each engine spaces by its
// own line height for the font (Firefox's is a pixel taller, as the desktop's is, and wraps the
// cube puzzle otherwise), and a box's text field, which has the browser's own focus ring
// (chromium's is black, Firefox's and WebKit's blue), and the window's own focus ring along its
// edges, which each browser shows after a click by its own rule (WebKit not, as :focus-visible
// lets it). Text rendering differs a little from engine
// to engine; a block of 8 by 8 pixels counts as differing only when its mean colour is far from
// chromium's (png.js), and up to 1 in 100 may.
const reference = process.env.REFERENCE_SCREENS ||
  path.join(__dirname, '..', '..', 'docs', 'screenshots', 'web', 'chromium');
const moving = {
  '05-flight': [[0, 0, 686, 64], [0, 392, 686, 32]],
  '06-outdoor-map': [[0, 0, 686, 44]],
  '08-indoor-map': [[0, 0, 686, 44]],
};
const compared = [];

async function compareWithChromium(page, name) {
  const file = path.join(reference, name + '.png');
  if (engine === 'chromium' || scale !== 1 || !fs.existsSync(file)) return;
  // In the screenshot's pixels: the window shows at the page's scale.
  const { shown, ownDrawn } = await page.evaluate(() => {
    const client = document.querySelector('#client').getBoundingClientRect();
    return { shown: kelvarnPage.scale, ownDrawn: [...document.querySelectorAll('#client textarea, .box input')]
      .filter((m) => m.offsetParent).map((m) => m.getBoundingClientRect())
      .map((r) => [r.x - client.x - 4, r.y - client.y - 4, r.width + 8, r.height + 8]) };
  });
  const ring = [[0, 0, 686, 4], [0, 445, 686, 4], [0, 0, 4, 449], [682, 0, 4, 449]];
  const skip = [...[...(moving[name] || []), ...ring].map((r) => r.map((v) => v * shown)), ...ownDrawn];
  const result = compareScreens(decodePng(fs.readFileSync(file)),
    decodePng(fs.readFileSync(path.join(out, name + '.png'))), skip);
  const allowed = Math.floor(result.compared / 100);
  if (result.differing < 0 || result.differing > allowed) {
    throw new Error(`${name} differs from chromium's (${file}): ${result.first}, ` +
      `${result.differing} of ${result.compared} blocks, at most ${allowed} may`);
  }
  compared.push(`${name} ${result.differing}`);
}

// The chart's canvas has a device pixel for each of the screen's, at the page's ratio and after it
// changes (a zoom, a move to another screen).
async function chartFollowsTheRatio(page) {
  const canvasWidth = () => page.evaluate(() =>
    document.querySelector('[data-name="Chart1"] canvas').width);
  const shown = await page.evaluate(() => kelvarnPage.scale);
  const wanted = (ratio) => Math.round(457 * ratio * shown);
  if (await canvasWidth() !== wanted(scale))
    throw new Error(`the chart's canvas is ${await canvasWidth()} pixels wide at ratio ${scale}`);
  if (!hasCdp) {
    // Only chromium's protocol changes the ratio of a running page; Firefox's BiDi sets it for a
    // new context only, and WebKit keeps it at a zoom (a zoom changes its CSS pixels instead).
    console.log(`note the chart has a device pixel for each of the screen's at ratio ${scale}; ` +
      `${engine}'s driver cannot change the ratio of a running page, which chromium's test does`);
    return;
  }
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
    await compareWithChromium(page, name);
    if (name === '09-door2-chart') await chartFollowsTheRatio(page);
  } });
  const inPauses = await page.evaluate(() => kelvarnWatch.ticksInPauses);
  if (inPauses.length) throw new Error(`timers ticked in a pause: ${inPauses.slice(0, 5)}`);
  console.log('ok   no timer ticked in a pause');
  const { lines, transcript } = await page.evaluate(() => ({ lines: kelvarnPage.scriptLines,
    transcript: kelvarnPage.transcript }));
  replay(lines, transcript);
  if (compared.length) {
    console.log(`ok   the screens look as chromium's (blocks that differ: ${compared.join(', ')})`);
  }
  console.log(`Every screen appeared; the screenshots are in ${out}`);
});
