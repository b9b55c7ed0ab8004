// The page for a player who relies on a screen reader: a whole game with real keys and clicks in
// Debian's chromium, and on every screen axe-core's rules (no violation but the contrast of the
// game's own green, which is its look), chromium's accessibility tree (the chart named by its
// title with its bars in its description; a box a modal dialog with a labelled field), and what
// the page's live region reads out over the game, in order.
//
//   node accessibility.js SITE
//
// Exit status 0: as it should be; 1: not; 77: skipped (no chromium, playwright-core or axe-core).
'use strict';

const fs = require('fs');
const path = require('path');
const { requireOrSkip, runInPage } = require('./browser');
const { playWholeGame } = require('./game');

const playwright = requireOrSkip({ cdp: 'The accessibility tree' });
const [site] = process.argv.slice(2);
if (!site) {
  console.error('usage: node accessibility.js SITE');
  process.exit(2);
}
let axeSource;
try {
  axeSource = fs.readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');
} catch (e) {
  console.log('SKIP: axe-core is not installed (npm ci in tests/web)');
  process.exit(77);
}

// The game's own colours, whose contrast is its look: its green texts on black.
const gameGreens = ['#008000', '#00a000', '#3cdc3c'];

let page;
const found = [];

async function axe(screen) {
  await page.evaluate(axeSource);
  const violations = await page.evaluate(async () => {
    const result = await window.axe.run(document, { resultTypes: ['violations'] });
    return result.violations.map((v) => ({ id: v.id, help: v.help, nodes: v.nodes.map((n) =>
      ({ target: n.target.join(' '), data: (n.any[0] || n.all[0] || n.none[0] || {}).data })) }));
  });
  for (const v of violations) {
    const nodes = v.id === 'color-contrast'
      ? v.nodes.filter((n) => !(n.data && gameGreens.includes(n.data.fgColor))) : v.nodes;
    for (const n of nodes) found.push(`${screen}: ${v.id} (${v.help}) at ${n.target}`);
  }
  console.log(`ok   axe on ${screen}`);
}

// The chart in chromium's accessibility tree: an image named by its title, its bars described.
async function chartInTheTree() {
  const cdp = await page.context().newCDPSession(page);
  const { nodes } = await cdp.send('Accessibility.getFullAXTree');
  const chart = nodes.find((n) => n.role && n.role.value === 'image' && n.name &&
    /Analysis of codefield/.test(n.name.value));
  if (!chart) throw new Error('no image named by the chart\'s title in the accessibility tree');
  const description = (chart.description || {}).value || '';
  if (!/^0: \d+, 1: \d+,.*9: \d+$/.test(description))
    throw new Error(`the chart's description is ${JSON.stringify(description)}`);
  const dialog = nodes.find((n) => n.role && n.role.value === 'dialog' && n.name &&
    n.name.value === 'Codefield');
  if (!dialog) throw new Error('the code box is no dialog named Codefield');
  const field = nodes.find((n) => n.role && n.role.value === 'textbox' && n.name &&
    n.name.value === 'Enter the right code');
  if (!field) throw new Error('the code box\'s field is not labelled by its prompt');
  console.log(`ok   the chart is an image named by its title, its bars described: ${description}`);
}

// What the live region must read out, in this order, among all it reads: the table the
// desktop's screen-reader test reads too.
const heard = fs.readFileSync(path.join(__dirname, '..', 'support', 'heard.txt'), 'utf8')
  .split('\n').filter((line) => line !== '' && !line.startsWith('#'));

runInPage(playwright, site, {}, async (opened, url) => {
  page = opened;
  await page.goto(url + '?record');
  await page.waitForFunction(() => window.kelvarnPage && kelvarnPage.ready, null, { timeout: 10000 });
  await playWholeGame(page, { onScreen: async (name) => {
    await axe(name);
    if (name === '09-door2-chart') await chartInTheTree();
  } });
  if (found.length) throw new Error(`axe found:\n  ${found.join('\n  ')}`);
  const spoken = await page.evaluate(() => kelvarnPage.spoken);
  let at = 0;
  for (const text of heard) {
    const next = spoken.findIndex((s, i) => i >= at && s.startsWith(text));
    if (next < 0)
      throw new Error(`the live region did not read ${JSON.stringify(text)} after ` +
        `${JSON.stringify(spoken[at - 1])}; it read: ${JSON.stringify(spoken.slice(Math.max(0, at - 3), at + 10))}`);
    at = next + 1;
  }
  console.log(`ok   the live region read every text as it appeared, in order (${spoken.length} in all)`);
  // The codename box appears with no focus, while the window has it: the player is told where
  // Tab goes, as on the desktop.
  const prompt = spoken.indexOf('Enter Your Codename');
  if (prompt < 0 || spoken[prompt + 1] !== 'Press Tab for Codename')
    throw new Error(`after the codename prompt the live region read ${JSON.stringify(spoken.slice(prompt, prompt + 3))}`);
  console.log('ok   the codename box that appeared was told of: "Press Tab for Codename"');
  // Door 1's box opened again after each of the first two of its three wrong codes, and says so
  // each time; the first opening of a box does not.
  const wrong = spoken.filter((s) => s === 'Wrong code. Try again.').length;
  if (wrong !== 2) throw new Error(`the live region read "Wrong code. Try again." ${wrong} times, not 2`);
  console.log('ok   each wrong code that opened the box again was read out');
});
