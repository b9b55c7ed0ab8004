// No key, click, wheel turn or touch stops the page. One whole game in the engine KELVARN_ENGINE
// names (browser.js), and on
// each screen as it appears:
// - the key table: each kind of control with the focus (the window itself, an edit box, a
//   button, a memo, the password box, a colour box) gets each kind of key (a letter, a digit,
//   punctuation, Space, Enter, Tab, Delete, Backspace, Home, Ctrl with a letter, Ctrl+=, Alt with
//   a letter, a function key); after each, the game still answers;
// - a storm of random keys, clicks, wheel turns and touches anywhere in the page, from a seed.
// The page must report no uncaught error and no console error, and the game then plays on to its
// end by the known sequence.
//
// The storm leaves to the known sequence the inputs that move the story on, so that it can go on
// from where the storm leaves the game: Enter and Space on the window or a button, a click or a
// touch on a button, Enter in the codename box, Enter and Escape in a code box, and walking away
// from the drop zone (the arrows stay within a few steps of it and walk back). The key table
// gives each of those keys to each kind of control.
//
//   node any_input.js SITE            (SEED=n replays one storm, SEED=random draws one;
//                                      STORM=n events a screen)
//
// Exit status 0: the page held; 1: it did not (the seed is printed); 77: skipped.
'use strict';

const { engine, lacksKeys, requireOrSkip, runInPage } = require('./browser');
const { playWholeGame } = require('./game');

const playwright = requireOrSkip();
const [site] = process.argv.slice(2);
if (!site) {
  console.error('usage: node any_input.js SITE');
  process.exit(2);
}
// A fixed seed by default, so that a run is repeatable; SEED=random draws one.
const seed = process.env.SEED === 'random' ? Date.now() % 1000000 : Number(process.env.SEED || 598657);
const stormSize = Number(process.env.STORM || 300);

// A small generator of its own, so that a seed gives the same storm everywhere.
let state = seed >>> 0;
function random() {
  state = (state + 0x6d2b79f5) >>> 0;
  let t = state;
  t = Math.imul(t ^ (t >>> 15), t | 1);
  t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
  return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
}
const pick = (list) => list[Math.floor(random() * list.length)];

let page;
const problems = [];

const tableKeys = ['a', '7', ';', 'Space', 'Enter', 'Tab', 'Delete', 'Backspace', 'Home',
  'Control+a', 'Control+Equal', 'Alt+x', 'F2'];

// The keys of the storm: every kind, with and without modifiers. Keys the browser keeps for
// itself and that take the keyboard from the page (reload, close, back, the menu bar, F6 to the
// address bar, F7's caret browsing, the context menu) are not pressed.
const allStormKeys = ['a', 'Z', 'q', '0', '9', ';', ',', '.', '/', '\'', '[', '=', '-', '`', '\\',
  'é', 'ß', 'Ж', '字', 'Space', 'Enter', 'Tab', 'Shift+Tab', 'Escape', 'Backspace', 'Delete',
  'Insert', 'Home', 'End', 'PageUp', 'PageDown', 'ArrowLeft', 'ArrowRight', 'ArrowUp',
  'ArrowDown', 'F1', 'F2', 'F3', 'F4', 'F8', 'F9', 'F12', 'Control+a',
  'Control+c', 'Control+v', 'Control+x', 'Control+z', 'Control+Equal', 'Control+Minus',
  'Control+Digit0', 'Alt+x', 'Shift+ArrowRight', 'Control+Shift+z',
  'Control+Enter', 'Shift+Enter', 'Alt+Enter', 'Control+Space', 'NumLock',
  'Numpad5', 'NumpadEnter', 'CapsLock', 'Meta+a'];
// Those the engine's driver can press: WebDriver has no lock keys and no context-menu key.
const stormKeys = allStormKeys.filter((k) => !lacksKeys.includes(k));
if (stormKeys.length < allStormKeys.length)
  console.log(`note ${engine}'s driver cannot press ${lacksKeys.join(', ')}: the storm leaves them out`);

// What has the focus, and what the page looks like where a click would land.
const focused = () => page.evaluate(() => kelvarnPage.focused());
const kindOf = (name) => page.evaluate((n) => {
  const el = document.querySelector(`[data-name="${n}"]`);
  return el ? el.tagName.toLowerCase() : '';
}, name);
const settled = () => page.waitForFunction(() => kelvarnPage.isIdle(), null, { timeout: 60000 });

// The game still answers: a request for its state, queued as any event is, comes back.
async function answers(what) {
  const before = await page.evaluate(() => kelvarnPage.transcript.length);
  await page.evaluate(() => kelvarnPage.requestState());
  try {
    await page.waitForFunction((n) => kelvarnPage.transcript.slice(n).some((l) =>
      l.startsWith('show ')), before, { timeout: 30000 });
  } catch (e) {
    throw new Error(`the game no longer answers after ${what}`);
  }
  if (problems.length) throw new Error(`after ${what}: ${problems.join('; ')}`);
}

// Every key of the table on the control `name` ('' for the window itself), the control given the
// focus again before each. `skip` names keys left to the known sequence, with why.
async function keyTable(name, skip = {}) {
  const label = name === '' ? 'the window' : name;
  for (const key of tableKeys) {
    if (skip[key]) continue;
    await page.evaluate((n) => kelvarnPage.focus(n), name);
    await page.keyboard.press(key);
    await settled().catch(() => {
      throw new Error(`the game no longer answers after ${key} on ${label}` +
        (problems.length ? `: ${problems.join('; ')}` : ''));
    });
    await answers(`${key} on ${label}`);
  }
  const left = Object.entries(skip).map(([k, why]) => `${k} (${why})`).join(', ');
  console.log(`ok   every key on ${label}${left ? '; left to the game: ' + left : ''}`);
}

// Empties an edit box as a player would: into it, Ctrl+A, Delete.
async function empty(name) {
  await page.evaluate((n) => kelvarnPage.focus(n), name);
  await page.keyboard.press('Control+a');
  await page.keyboard.press('Delete');
  await settled();
}

// The figure's place on the map, from the page.
const figure = () => page.evaluate(() => {
  const el = document.querySelector('[data-name="player"]');
  return el.style.display === 'none' ? null :
    { left: parseInt(el.style.left, 10), top: parseInt(el.style.top, 10) };
});
const start = { left: 408, top: 408 };
const near = 12;

// One random input the storm may make now, or null for one it leaves to the known sequence.
async function stormEvent(area) {
  const kind = random();
  const boxOpen = await page.evaluate(() => document.querySelectorAll('.box').length > 0);
  if (kind < 0.6) {
    let key = pick(stormKeys);
    const focus = await focused();
    const focusKind = focus ? await kindOf(focus) : 'window';
    const bare = key.replace(/^(Shift|Control|Alt|Meta)\+/g, '');
    if (boxOpen) {
      if (bare === 'Enter' || bare === 'Escape' || bare === 'NumpadEnter' || key === 'Space' ||
          key === 'Tab' || key === 'Shift+Tab')
        return null; // it would answer the box
    } else if (/^(Enter|NumpadEnter|Space)$/.test(bare) || key.endsWith('+Enter')) {
      if (focusKind === 'window' || focusKind === 'button' || focus === 'edtentername') return null;
      if (!(await page.evaluate(() => kelvarnPage.isIdle()))) return null; // the focus may move
    }
    // A memo keeps what the game wrote in it (the known sequence reads it): the storm types
    // into it and deletes a character at a time, but does not select all of it away.
    if (focusKind === 'textarea' && /^Control\+[ax]$/.test(key)) return null;
    if (/Arrow/.test(key) && focusKind === 'window') {
      const at = await figure();
      if (at) {
        const to = { left: at.left + (/Right/.test(key) ? 1 : /Left/.test(key) ? -1 : 0),
          top: at.top + (/Down/.test(key) ? 1 : /Up/.test(key) ? -1 : 0) };
        if (Math.abs(to.left - start.left) > near || Math.abs(to.top - start.top) > near) return null;
        if (!(await page.evaluate(() => kelvarnPage.isIdle()))) return null;
      }
    }
    // A character no US keyboard has comes as a phone's or an input method's would: typed.
    if (/^[^\x00-\x7f]$/u.test(key)) await page.keyboard.type(key);
    else await page.keyboard.press(key);
    return `key ${key}`;
  }
  const x = area.x + random() * area.width, y = area.y + random() * area.height;
  // No player reaches past the viewport (Firefox's driver refuses to, where chromium's would).
  const view = page.viewportSize();
  if (x < 0 || y < 0 || x >= view.width || y >= view.height) return null;
  if (kind < 0.75) {
    await page.mouse.move(x, y);
    await page.mouse.wheel(0, (random() < 0.5 ? -1 : 1) * 120);
    return `wheel at ${x.toFixed(0)},${y.toFixed(0)}`;
  }
  // A click or a touch: never on a button (the game's or a box's) or into the codename box.
  const target = await page.evaluate(([x, y]) => {
    const el = document.elementFromPoint(x, y);
    if (!el) return 'none';
    if (el.closest('button')) return 'button';
    const named = el.closest('[data-name]');
    return named ? named.dataset.name : 'page';
  }, [x, y]);
  if (target === 'button' || target === 'edtentername') return null;
  if (!(await page.evaluate(() => kelvarnPage.isIdle()))) return null; // what is under it may change
  if (kind < 0.9) {
    await page.mouse.click(x, y);
    return `click at ${x.toFixed(0)},${y.toFixed(0)} (${target})`;
  }
  // WebKit's driver has no touch screen: there the storm clicks and turns the wheel only.
  if (!page.touchscreen) return null;
  await page.touchscreen.tap(x, y);
  return `touch at ${x.toFixed(0)},${y.toFixed(0)} (${target})`;
}

// A storm on the screen that shows now; afterwards the screen is as the known sequence wants it.
async function storm(screen) {
  const frame = await page.locator('#frame').boundingBox();
  const area = { x: Math.max(0, frame.x - 40), y: 0, width: frame.width + 80,
    height: frame.y + frame.height + 60 };
  const before = await page.evaluate(() => ({ box: document.querySelectorAll('.box').length }));
  let made = 0, last = '';
  for (let tries = 0; made < stormSize && tries < stormSize * 4; ++tries) {
    const done = await stormEvent(area);
    if (!done) continue;
    ++made;
    last = done;
    if (problems.length) throw new Error(`after ${done} on ${screen}: ${problems.join('; ')}`);
  }
  // A message box the storm brought (a guard saw the figure) is closed; a code box that was open
  // stays open, emptied: the game answers once it closes, as the known sequence does next.
  if (before.box) {
    await page.keyboard.press('Control+a');
    await page.keyboard.press('Delete');
    if (problems.length) throw new Error(`after the storm on ${screen}: ${problems.join('; ')}`);
    console.log(`ok   a storm of ${made} inputs on ${screen}, its box open`);
    return;
  }
  for (let i = 0; i < 10; ++i) {
    await page.waitForFunction(() => kelvarnPage.isIdle() ||
      document.querySelectorAll('.box').length > 0, null, { timeout: 60000 });
    const boxes = await page.evaluate(() => [...document.querySelectorAll('.box')].map((b) =>
      b.dataset.kind));
    if (boxes.length === 0) break;
    await page.keyboard.press('Enter');
  }
  await settled();
  await backToTheDropZone();
  // What the storm typed into the boxes the player fills in goes: the known sequence types a
  // name, the colours and the password there.
  const filled = ['edtentername', 'Password', 'Formula1', 'Formula2', 'Formula3', 'Formula4',
    'Formula5', 'Formula6'];
  for (const name of filled) {
    if (await page.evaluate((n) => document.querySelector(`[data-name="${n}"]`).style.display !== 'none', name))
      await empty(name);
  }
  await page.evaluate(() => kelvarnPage.focus(''));
  await answers(`the storm on ${screen} (last: ${last})`);
  console.log(`ok   a storm of ${made} inputs on ${screen}`);
}

// The storm's arrows leave the figure within a few steps of the drop zone: it walks back.
async function backToTheDropZone() {
  for (let round = 0; round < 4; ++round) {
    const at = await figure();
    if (!at || (at.left === start.left && at.top === start.top)) return;
    await page.evaluate(() => kelvarnPage.focus(''));
    const dx = start.left - at.left, dy = start.top - at.top;
    for (let i = 0; i < Math.abs(dx); ++i) await page.keyboard.press(dx > 0 ? 'ArrowRight' : 'ArrowLeft');
    for (let i = 0; i < Math.abs(dy); ++i) await page.keyboard.press(dy > 0 ? 'ArrowDown' : 'ArrowUp');
    await settled();
    // A guard who saw it sent it there already.
    if (await page.evaluate(() => document.querySelectorAll('.box').length)) {
      await page.keyboard.press('Enter');
      await settled();
    }
  }
  const at = await figure();
  if (at && (at.left !== start.left || at.top !== start.top))
    throw new Error(`the figure could not walk back to the drop zone from ${JSON.stringify(at)}`);
}

// What each screen gets: the key table on its controls, then a storm.
const onScreen = {
  '01-title': async () => { await keyTable(''); },
  '02-codename': async () => {
    await keyTable('edtentername', { Enter: 'it takes the codename' });
    await empty('edtentername');
    await page.evaluate(() => kelvarnPage.focus(''));
  },
  '03-message-translation': async () => {
    await keyTable('btnshow');
    await keyTable('MemoCoded');
  },
  '11-hacking-puzzle': async () => {
    await keyTable('Password');
    await keyTable('getpassword');
    await keyTable('Formula1');
    await empty('Formula1');
    await page.keyboard.type('green');
    await empty('Password');
    await page.evaluate(() => kelvarnPage.focus(''));
  },
};

runInPage(playwright, site, { touch: true }, async (opened, url) => {
  page = opened;
  console.log(`seed ${seed} (SEED=${seed} replays this storm)`);
  page.on('pageerror', (e) => problems.push('page error: ' + e.message));
  page.on('console', (m) => { if (m.type() === 'error') problems.push('console error: ' + m.text()); });
  await page.goto(url + '?record');
  await page.waitForFunction(() => window.kelvarnPage && kelvarnPage.ready, null, { timeout: 10000 });
  try {
    await playWholeGame(page, { onScreen: async (name) => {
      if (onScreen[name]) await onScreen[name]();
      await storm(name);
      // The password goes into an empty box.
      if (name === '11-hacking-puzzle') await empty('Password');
    } });
  } catch (e) {
    throw new Error(`${e.message} (seed ${seed})`);
  }
  if (problems.length) throw new Error(`${problems.join('; ')} (seed ${seed})`);
  console.log('ok   the game played on to its end, with no page or console error');
});
