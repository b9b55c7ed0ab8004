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
const { engine, cdp: hasCdp, requireOrSkip, runInPage, decodePng, count, compareScreens } = require('./browser');

const playwright = requireOrSkip();
const [site, runner, story, shots] = process.argv.slice(2);
if (!site || !runner || !story) {
  console.error('usage: node whole_game.js SITE RUNNER STORY [SCREENSHOTS]');
  process.exit(2);
}
const scale = Number(process.env.SCALE || 1);
const out = shots || fs.mkdtempSync('/tmp/kelvarn-web-shots-');
fs.mkdirSync(out, { recursive: true });

const green = [0, 128, 0], white = [255, 255, 255], black = [0, 0, 0];
const floor = [150, 150, 150], red = [200, 30, 30], sky = [20, 30, 70];

let page, origin;

// Another engine's screens are compared with chromium's of the same names, where the engines
// should agree: the whole window but what moves by itself (the helicopter and the captions of
// the flight, the patrol's row on the maps) and the memos' text, which each engine spaces by its
// own line height for the font (Firefox's is a pixel taller, as the desktop's is, and wraps the
// cube puzzle otherwise), and a box's text field, which has the browser's own focus ring
// (chromium's is black, Firefox's and WebKit's blue). Text rendering differs a little from engine to engine; a block of 8 by
// 8 pixels counts as differing only when its mean colour is far from chromium's (png.js), and
// up to 1 in 100 may.
const reference = process.env.REFERENCE_SCREENS ||
  path.join(__dirname, '..', '..', 'docs', 'screenshots', 'web', 'chromium');
const moving = {
  '05-flight': [[0, 0, 686, 64], [0, 392, 686, 32]],
  '06-outdoor-map': [[0, 0, 686, 44]],
  '08-indoor-map': [[0, 0, 686, 44]],
};
const compared = [];

async function compareWithChromium(name, image) {
  const file = path.join(reference, name + '.png');
  if (engine === 'chromium' || scale !== 1 || !fs.existsSync(file)) return;
  const ownDrawn = await page.evaluate(() => {
    const client = document.querySelector('#client').getBoundingClientRect();
    return [...document.querySelectorAll('#client textarea, .box input')].filter((m) => m.offsetParent)
      .map((m) => m.getBoundingClientRect())
      .map((r) => [r.x - client.x - 4, r.y - client.y - 4, r.width + 8, r.height + 8]);
  });
  const result = compareScreens(decodePng(fs.readFileSync(file)), image,
    [...(moving[name] || []), ...ownDrawn]);
  const allowed = Math.floor(result.compared / 100);
  if (result.differing < 0 || result.differing > allowed) {
    throw new Error(`${name} differs from chromium's (${file}): ${result.first}, ` +
      `${result.differing} of ${result.compared} blocks, at most ${allowed} may`);
  }
  compared.push(`${name} ${result.differing}`);
}

async function shot() {
  return decodePng(await page.locator('#client').screenshot());
}

// Waits until every check holds on the window, then saves it as NAME.png (nothing for "-").
// A check is [what, [x, y, w, h], colour, fuzz, least]: at least `least` pixels of the
// rectangle near the colour.
async function screen(name, seconds, ...checks) {
  const deadline = Date.now() + seconds * 1000;
  for (;;) {
    const buffer = await page.locator('#client').screenshot();
    const image = decodePng(buffer);
    let failed = '';
    for (const [what, rect, colour, fuzz, least] of checks) {
      const n = count(image, scale, rect, colour, fuzz);
      if (n < least) { failed = `${what}: ${Math.round(n)} pixels, wanted ${least}`; break; }
    }
    if (!failed) {
      if (name !== '-') {
        fs.writeFileSync(path.join(out, name + '.png'), buffer);
        await compareWithChromium(name, image);
        console.log('ok   ' + name);
      }
      return;
    }
    if (Date.now() > deadline) {
      const file = path.join(out, (name === '-' ? 'screen' : name) + '-FAILED.png');
      fs.writeFileSync(file, buffer);
      throw new Error(`${name === '-' ? 'a screen' : name}: ${failed} (the screen is in ${file})`);
    }
    await page.waitForTimeout(200);
  }
}

async function click(x, y) {
  await page.mouse.click(origin.x + x, origin.y + y);
}

// The box that is open now, or null: its kind, title and text.
async function openBox() {
  return page.evaluate(() => {
    const boxes = document.querySelectorAll('.box');
    const box = boxes[boxes.length - 1];
    if (!box) return null;
    return { kind: box.dataset.kind, title: box.querySelector('.boxtitle').textContent,
      text: (box.querySelector('.boxtext, .prompt') || {}).textContent };
  });
}

async function waitBox(kind, seconds) {
  const deadline = Date.now() + seconds * 1000;
  for (;;) {
    const box = await openBox();
    if (box && box.kind === kind) return box;
    if (Date.now() > deadline) throw new Error(`no ${kind} box within ${seconds} s`);
    await page.waitForTimeout(100);
  }
}

// Types the answer into the code box and presses Enter.
async function answer(text) {
  const box = await waitBox('input', 20);
  if (box.title !== 'Codefield' || box.text !== 'Enter the right code')
    throw new Error(`the code box says ${JSON.stringify(box)}`);
  await page.keyboard.type(text);
  await page.keyboard.press('Enter');
}

// The figure's steps, one arrow key a pixel. A guard who sees the figure shows a message box
// and sends it back to the drop zone: then the box is closed and the route walked again.
//
// The last leg goes up through the patrol's row to the entrance: it starts when the patrolling
// guard walks away from the figure, as a player would wait for it, so that a slow machine does
// not let the guard turn back on it.
async function patrolWalksAway() {
  await page.waitForFunction(() => {
    const at = (name) => {
      const el = document.querySelector(`[data-name="${name}"]`);
      return el.style.display === 'none' ? null : parseInt(el.style.left, 10);
    };
    const player = at('player'), right = at('MovinGuard1'), left = at('MovinGuard2');
    // MovinGuard1 runs right and sees what lies at or right of it; MovinGuard2 the other way.
    if (right !== null) return right > player + 60;
    if (left !== null) return left < player - 60;
    return true;
  }, null, { timeout: 30000, polling: 20 });
}

async function walk(route) {
  for (let attempt = 1; attempt <= 3; ++attempt) {
    let spotted = null;
    for (const [index, [key, n]] of route.entries()) {
      if (index === route.length - 1) {
        await page.waitForFunction(() => kelvarnPage.isIdle());
        await patrolWalksAway();
      }
      for (let i = 0; i < n; ++i) await page.keyboard.press(key);
      spotted = await openBox();
      if (spotted && spotted.kind === 'message') break;
      spotted = null;
    }
    if (!spotted) return;
    if (spotted.text !== 'you have been spotted!') throw new Error(`a box says ${spotted.text}`);
    console.log(`     spotted on try ${attempt}; walking again`);
    await page.keyboard.press('Enter');
    await page.waitForTimeout(300);
  }
  throw new Error('spotted three times on the route');
}

const toDoor1 = [['ArrowRight', 72], ['ArrowUp', 113], ['ArrowLeft', 129], ['ArrowUp', 7],
  ['ArrowLeft', 22], ['ArrowUp', 30], ['ArrowLeft', 26], ['ArrowUp', 26], ['ArrowRight', 40],
  ['ArrowUp', 135], ['ArrowRight', 50], ['ArrowUp', 71], ['ArrowRight', 14], ['ArrowUp', 14]];
const toDoor2 = [['ArrowLeft', 192], ['ArrowUp', 113], ['ArrowRight', 16], ['ArrowUp', 56],
  ['ArrowRight', 71], ['ArrowUp', 8], ['ArrowRight', 40], ['ArrowUp', 135], ['ArrowRight', 50],
  ['ArrowUp', 71], ['ArrowRight', 14], ['ArrowUp', 14]];

// The chart's canvas has a device pixel for each of the screen's, at the page's ratio and after it
// changes (a zoom, a move to another screen).
async function chartFollowsTheRatio() {
  const canvasWidth = () => page.evaluate(() =>
    document.querySelector('[data-name="Chart1"] canvas').width);
  const wanted = (ratio) => Math.round(457 * ratio);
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

async function play() {
  await screen('01-title', 10, ['the title Kelvarn', [200, 16, 298, 107], green, 0.2, 1500],
    ['Press Enter', [288, 424, 69, 16], green, 0.2, 60]);

  await page.keyboard.press('Enter');
  await screen('02-codename', 5, ['the codename prompt', [224, 192, 160, 18], green, 0.2, 150],
    ['the white codename box', [250, 218, 117, 17], white, 0.05, 1500]);

  await click(300, 226);
  await page.keyboard.type('Nightjar');
  await page.keyboard.press('Enter');
  await screen('-', 5, ['the message heading', [164, 8, 430, 18], green, 0.2, 300]);
  await click(316, 44); // Show Message
  await screen('-', 5, ['the coded message', [184, 56, 273, 129], green, 0.2, 400]);
  await click(317, 196); // Decode
  await page.waitForTimeout(4000);
  await screen('03-message-translation', 5,
    ['the coded message', [184, 56, 273, 129], green, 0.2, 400],
    ['the translation', [176, 208, 281, 137], green, 0.2, 600]);

  await click(316, 364); // Your Assignment
  await page.waitForTimeout(3000);
  await screen('04-assignment', 5, ['the assignment', [184, 56, 273, 155], green, 0.2, 1200]);

  await click(316, 244); // Take Assignment
  await page.waitForTimeout(5000);
  await screen('05-flight', 5, ['the night sky', [0, 0, 681, 150], sky, 0.12, 20000],
    ['a caption', [40, 400, 600, 22], green, 0.2, 60]);

  await screen('06-outdoor-map', 20, ['the grey floor', [8, 0, 665, 449], floor, 0.06, 60000],
    ['the red entrance bar', [400, 0, 60, 20], red, 0.2, 150],
    ['the patrolling guard on the top row', [120, 0, 560, 41], white, 0.1, 500],
    ["the agent's green goggles", [408, 408, 41, 41], [90, 255, 90], 0.3, 10]);

  // The page as a player sees it, the window's frame and the help below it.
  const frame = await page.locator('#frame').boundingBox();
  const help = await page.locator('#help').boundingBox();
  await page.screenshot({ path: path.join(out, '00-page.png'), clip: { x: frame.x - 8,
    y: frame.y - 8, width: frame.width + 16, height: help.y + help.height - frame.y + 16 } });

  // Three wrong codes at door 1 send the agent back to the drop zone.
  await walk(toDoor1);
  await waitBox('input', 20);
  await screen('07-door1-codefield', 5,
    ['the codefield numbers', [480, 72, 185, 305], green, 0.2, 1500]);
  for (const wrong of ['111', '222', '333']) await answer(wrong);
  const wrongBox = await waitBox('message', 5);
  if (wrongBox.text !== ' times the wrong code! Try again!')
    throw new Error(`after three wrong codes the box says ${JSON.stringify(wrongBox.text)}`);
  await page.keyboard.press('Enter');
  await screen('-', 5, ["the agent's green goggles at the drop zone", [408, 408, 41, 41],
    [90, 255, 90], 0.3, 10]);

  await walk(toDoor1);
  await answer('384');

  await screen('08-indoor-map', 10, ['the grey floor', [8, 0, 673, 449], floor, 0.06, 60000]);
  await walk(toDoor2);
  await waitBox('input', 20);
  await screen('09-door2-chart', 5, ["the chart's green bars", [8, 88, 457, 281], green, 0.08, 3000]);
  await chartFollowsTheRatio();
  await answer('571');

  await screen('10-hacking', 10, ['the black password box', [360, 290, 100, 40], black, 0.08, 2500],
    ['Enter Password:', [354, 280, 120, 20], [60, 220, 60], 0.35, 30],
    ['Press Space', [288, 424, 80, 16], green, 0.2, 60]);

  await page.keyboard.press('Space');
  await screen('-', 5, ["the cube puzzle's text", [480, 8, 201, 441], green, 0.2, 1500]);
  const colours = ['green', 'orange', 'purple', 'light_blue', 'dark_orange', 'black'];
  for (let row = 0; row < 6; ++row) {
    await click(136 + Math.floor(row / 3) * 200 + 30, 352 + (row % 3) * 24 + 10);
    await page.keyboard.type(colours[row]);
  }
  await click(204, 436); // Compute Password
  await page.waitForTimeout(1000);
  await screen('11-hacking-puzzle', 5, ['the computed password', [288, 424, 121, 21], green, 0.2, 60],
    ["the cube puzzle's text", [480, 8, 201, 441], green, 0.2, 1500]);

  await click(412, 322); // the password box
  await page.keyboard.type('MAGPIE');
  await page.keyboard.press('Enter');
  await page.waitForTimeout(5000);
  await screen('12-plan', 5, ["the enemy's plan", [480, 72, 185, 305], green, 0.2, 2500]);

  await screen('13-thank-you', 40,
    ['Thank you for playing kelvarn', [200, 16, 300, 30], green, 0.2, 250],
    ['no hacking screen', [100, 100, 300, 200], black, 0.02, 55000]);

  await click(317, 162); // Play again
  await screen('14-play-again', 5, ['the codename prompt', [224, 192, 160, 18], green, 0.2, 150],
    ['the white codename box', [250, 218, 117, 17], white, 0.05, 1500]);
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

runInPage(playwright, site, { scale }, async (opened, url) => {
  page = opened;
  await page.goto(url + '?record');
  await page.waitForFunction(() => window.kelvarnPage && kelvarnPage.ready, null, { timeout: 10000 });
  origin = await page.locator('#client').boundingBox();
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
  await play();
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
