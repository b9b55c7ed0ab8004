// One whole game in the web page, played with real keys and clicks as a player would, screen by
// screen: the title, the codename, the briefing, the flight, both maps on routes that no guard
// watches, three wrong codes at door 1, both doors, the cube puzzle, the password, the plan, the
// thank-you and "Play again". Each screen is checked by its pixels (and saved, when a folder is
// given); a test can act on each screen as it appears, and must leave it as it found it.
'use strict';

const fs = require('fs');
const path = require('path');
const { decodePng, count, clientPoints } = require('./browser');

const green = [0, 128, 0], white = [255, 255, 255], black = [0, 0, 0];
const floor = [150, 150, 150], red = [200, 30, 30], sky = [20, 30, 70];

let page, at, input, out = null, onScreen = async () => {};

// How the player acts: with a keyboard and a mouse, or by touch alone (the page's own touch keys,
// taps, and text that a phone's keyboard inserts). Each gives: press(key) on the window or the
// control with the focus, click(x, y) at a place of the window, type(text) into the focused
// box, and ok(), the OK of the box that is open.
const keyboardAndMouse = {
  press: (key) => page.keyboard.press(key),
  click: async (x, y) => { const p = at(x, y); await page.mouse.click(p.x, p.y); },
  type: (text) => page.keyboard.type(text),
  typeInBox: (text) => page.keyboard.type(text),
  ok: () => page.keyboard.press('Enter'),
};
const touch = {
  press: async (key) => {
    const pad = { Space: ' ' }[key] || key;
    const box = await page.locator(`#touch [data-key="${pad}"]`).boundingBox();
    if (!box) throw new Error(`no touch key ${key}`);
    await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
  },
  click: async (x, y) => { const p = at(x, y); await page.touchscreen.tap(p.x, p.y); },
  type: (text) => page.keyboard.insertText(text),
  typeInBox: async (text) => {
    const field = await page.locator('.box input').last().boundingBox();
    await page.touchscreen.tap(field.x + field.width / 2, field.y + field.height / 2);
    await page.keyboard.insertText(text);
  },
  ok: async () => {
    const ok = await page.locator('.box button').first().boundingBox();
    await page.touchscreen.tap(ok.x + ok.width / 2, ok.y + ok.height / 2);
  },
};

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
      // The window shows at the page's scale, in the screen's device pixels.
      const n = count(image, image.width / 685, rect, colour, fuzz);
      if (n < least) { failed = `${what}: ${Math.round(n)} pixels, wanted ${least}`; break; }
    }
    if (!failed) {
      if (name !== '-') {
        if (out) fs.writeFileSync(path.join(out, name + '.png'), buffer);
        console.log('ok   ' + name);
        await onScreen(name);
      }
      return;
    }
    if (Date.now() > deadline) {
      const file = path.join(out || require('os').tmpdir(), (name === '-' ? 'screen' : name) + '-FAILED.png');
      fs.writeFileSync(file, buffer);
      throw new Error(`${name === '-' ? 'a screen' : name}: ${failed} (the screen is in ${file})`);
    }
    await page.waitForTimeout(200);
  }
}

async function click(x, y) {
  await input.click(x, y);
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
  await input.typeInBox(text);
  await input.ok();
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
      for (let i = 0; i < n; ++i) await input.press(key);
      spotted = await openBox();
      if (spotted && spotted.kind === 'message') break;
      spotted = null;
    }
    if (!spotted) return;
    if (spotted.text !== 'you have been spotted!') throw new Error(`a box says ${spotted.text}`);
    console.log(`     spotted on try ${attempt}; walking again`);
    await input.ok();
    await page.waitForTimeout(300);
  }
  throw new Error('spotted three times on the route');
}

// The guard-free way into the door zone of a map, from the routes that the desktop's tests walk
// too: [key, presses] for each leg.
function safeRoute(map) {
  const file = path.join(__dirname, '..', 'support', 'safe_routes.txt');
  const line = fs.readFileSync(file, 'utf8').split('\n').find((l) => l.split(' ')[0] === map);
  if (!line) throw new Error(`no route for the ${map} map in ${file}`);
  const words = line.trim().split(/\s+/).slice(1);
  const legs = [];
  for (let i = 0; i < words.length; i += 2) legs.push(['Arrow' + words[i], Number(words[i + 1])]);
  return legs;
}
const toDoor1 = safeRoute('outdoor');
const toDoor2 = safeRoute('indoor');

async function play() {
  await screen('01-title', 10, ['the title Kelvarn', [200, 16, 298, 107], green, 0.2, 1500],
    ['Press Enter', [288, 424, 69, 16], green, 0.2, 60]);

  await input.press('Enter');
  await screen('02-codename', 5, ['the codename prompt', [224, 192, 160, 18], green, 0.2, 150],
    ['the white codename box', [250, 218, 117, 17], white, 0.05, 1500]);

  await click(300, 226);
  await input.type('Nightjar');
  await input.press('Enter');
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
  if (out) await pageShot();

  // Three wrong codes at door 1 send the agent back to the drop zone.
  await walk(toDoor1);
  await waitBox('input', 20);
  await screen('07-door1-codefield', 5,
    ['the codefield numbers', [480, 72, 185, 305], green, 0.2, 1500]);
  for (const wrong of ['111', '222', '333']) await answer(wrong);
  const wrongBox = await waitBox('message', 5);
  if (wrongBox.text !== ' times the wrong code! Try again!')
    throw new Error(`after three wrong codes the box says ${JSON.stringify(wrongBox.text)}`);
  await input.ok();
  await screen('-', 5, ["the agent's green goggles at the drop zone", [408, 408, 41, 41],
    [90, 255, 90], 0.3, 10]);

  await walk(toDoor1);
  await answer('384');

  await screen('08-indoor-map', 10, ['the grey floor', [8, 0, 673, 449], floor, 0.06, 60000]);
  await walk(toDoor2);
  await waitBox('input', 20);
  await screen('09-door2-chart', 5, ["the chart's green bars", [8, 88, 457, 281], green, 0.08, 3000]);
  await answer('571');

  await screen('10-hacking', 10, ['the black password box', [360, 290, 100, 40], black, 0.08, 2500],
    ['Enter Password:', [354, 280, 120, 20], [60, 220, 60], 0.35, 30],
    ['Press Space', [288, 424, 80, 16], green, 0.2, 60]);

  await input.press('Space');
  await screen('-', 5, ["the cube puzzle's text", [480, 8, 201, 441], green, 0.2, 1500]);
  const colours = ['green', 'orange', 'purple', 'light_blue', 'dark_orange', 'black'];
  for (let row = 0; row < 6; ++row) {
    await click(136 + Math.floor(row / 3) * 200 + 30, 352 + (row % 3) * 24 + 10);
    await input.type(colours[row]);
  }
  await click(204, 436); // Compute Password
  await page.waitForTimeout(1000);
  await screen('11-hacking-puzzle', 5, ['the computed password', [288, 424, 121, 21], green, 0.2, 60],
    ["the cube puzzle's text", [480, 8, 201, 441], green, 0.2, 1500]);

  await click(412, 322); // the password box
  await input.type('MAGPIE');
  await input.press('Enter');
  await page.waitForTimeout(5000);
  await screen('12-plan', 5, ["the enemy's plan", [480, 72, 185, 305], green, 0.2, 2500]);

  await screen('13-thank-you', 40,
    ['Thank you for playing kelvarn', [200, 16, 300, 30], green, 0.2, 250],
    ['no hacking screen', [100, 100, 300, 200], black, 0.02, 55000]);

  await click(317, 162); // Play again
  await screen('14-play-again', 5, ['the codename prompt', [224, 192, 160, 18], green, 0.2, 150],
    ['the white codename box', [250, 218, 117, 17], white, 0.05, 1500]);
}


async function pageShot() {
  const frame = await page.locator('#frame').boundingBox();
  const help = await page.locator('#help').boundingBox();
  if (!help) {
    // On a touch screen: the whole page, its touch keys included.
    await page.screenshot({ path: path.join(out, '00-page.png') });
    return;
  }
  await page.screenshot({ path: path.join(out, '00-page.png'), clip: { x: frame.x - 8,
    y: frame.y - 8, width: frame.width + 16, height: help.y + help.height - frame.y + 16 } });
}

// Plays the game in `opened` from its title to "Play again". Options: out, the folder the screens
// are saved into; onScreen(name), run as each named screen appears (a box that the screen opens
// is still open then); touch, played by touch alone.
async function playWholeGame(opened, options = {}) {
  page = opened;
  out = options.out || null;
  onScreen = options.onScreen || (async () => {});
  if (out) fs.mkdirSync(out, { recursive: true });
  at = await clientPoints(page);
  input = options.touch ? touch : keyboardAndMouse;
  await play();
}

module.exports = { playWholeGame, screen, click, openBox, waitBox, walk, toDoor1, toDoor2, colours: {
  green, white, black, floor, red, sky } };
