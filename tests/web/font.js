// The page's font, cut down to the characters of the game's texts, draws them exactly as the whole
// Liberation Sans does: every line of the story files and every printable ASCII character, at the
// sizes the game uses, plain and bold, pixel for pixel in Debian's chromium. A character beyond
// the cut (what a player may type) comes from the system's sans-serif, not from a serif font.
//
//   node font.js SITE STORY
//
// SITE is the built page (build-web/), STORY the story folder (data/). Exit status 0: the same
// pixels; 1: a difference; 77: skipped (no chromium, playwright-core or the whole font).
'use strict';

const fs = require('fs');
const path = require('path');
const { requireOrSkip, runInPage, decodePng } = require('./browser');

const playwright = requireOrSkip();
const [site, story] = process.argv.slice(2);
if (!site || !story) {
  console.error('usage: node font.js SITE STORY');
  process.exit(2);
}
const whole = '/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf';
if (!fs.existsSync(whole)) {
  console.log(`SKIP: no ${whole} (apt-get install fonts-liberation2)`);
  process.exit(77);
}

const lines = [];
for (const name of fs.readdirSync(story).filter((n) => n.endsWith('.txt')).sort())
  lines.push(...fs.readFileSync(path.join(story, name), 'latin1').split(/\r?\n/).filter((l) => l.trim()));
let ascii = '';
for (let c = 0x20; c < 0x7f; ++c) ascii += String.fromCharCode(c);
lines.push(ascii, 'Kelvarn', 'Press Enter', 'Loading\u2026');

// Each case: the size in pixels and the weight (the boxes' titles are bold, drawn from the
// regular face as the page has no other).
const cases = [[11, 'normal'], [12, 'bold'], [13, 'normal'], [15, 'normal'], [22, 'bold'],
  [96, 'normal']];

runInPage(playwright, site, {}, async (page, url) => {
  await page.route('**/whole-font.ttf', (route) => route.fulfill({ status: 200,
    contentType: 'font/ttf', body: fs.readFileSync(whole) }));
  await page.goto(url);
  await page.waitForFunction(() => window.kelvarnPage && kelvarnPage.ready, null, { timeout: 20000 });
  // A character beyond the cut, in a label of the game's window (the title's) as the page builds
  // it: the system's sans-serif draws it, not the browser's default serif.
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('DOM.enable');
  await cdp.send('CSS.enable');
  const fontOf = async (selector) => {
    const { root } = await cdp.send('DOM.getDocument');
    const { nodeId } = await cdp.send('DOM.querySelector', { nodeId: root.nodeId, selector });
    const { fonts } = await cdp.send('CSS.getPlatformFontsForNode', { nodeId });
    return fonts.map((f) => f.familyName).join(', ');
  };
  const label = await page.evaluate(() => {
    const label = [...document.querySelectorAll('#client .label')].find((l) => l.style.display !== 'none');
    label.id = 'probe-label';
    label.textContent = '\u00e9\u00f1\u00df';
    const span = document.createElement('span');
    span.id = 'probe-system';
    span.style.font = '20px sans-serif';
    span.textContent = '\u00e9\u00f1\u00df';
    document.body.append(span);
    return label.style.fontFamily;
  });
  const typed = await fontOf('#probe-label');
  const system = await fontOf('#probe-system');
  if (typed !== system)
    throw new Error(`a label (font-family ${label}) draws é in ${typed}, the system's sans-serif is ${system}`);
  console.log(`ok   a character beyond the cut is drawn in the system's sans-serif (${system})`);

  await page.evaluate(async () => {
    const face = new FontFace('Whole Liberation Sans', 'url(whole-font.ttf)');
    document.fonts.add(await face.load());
    await document.fonts.load('16px "Arial"');
    document.body.textContent = '';
    document.body.style.background = '#fff';
    // The samples stand one under the other, in a page that scrolls (the game's page fits the
    // viewport and hides what lies beyond it).
    for (const el of [document.documentElement, document.body]) {
      el.style.overflow = 'visible';
      el.style.height = 'auto';
    }
  });
  for (const [px, weight] of cases) {
    // The same text in the page's font (as the game's "Arial") and in the whole font.
    await page.evaluate(({ lines, px, weight }) => {
      document.body.textContent = '';
      for (const family of ['"Arial", sans-serif', '"Whole Liberation Sans"']) {
        const block = document.createElement('div');
        block.className = 'sample';
        block.style.cssText = `font: ${weight} ${px}px ${family}; color: #000; white-space: pre; ` +
          'line-height: 1.25; width: max-content; padding: 2px;';
        block.textContent = lines.join('\n');
        document.body.append(block);
      }
    }, { lines: px >= 96 ? lines.slice(-4) : lines, px, weight });
    const [cut, full] = await Promise.all([0, 1].map(async (i) =>
      decodePng(await page.locator('.sample').nth(i).screenshot())));
    if (cut.width !== full.width || cut.height !== full.height)
      throw new Error(`${px} px ${weight}: the cut font's text is ${cut.width} x ${cut.height}, ` +
        `the whole font's ${full.width} x ${full.height}`);
    let differ = 0;
    for (let i = 0; i < cut.pixels.length; ++i) if (cut.pixels[i] !== full.pixels[i]) ++differ;
    if (differ) throw new Error(`${px} px ${weight}: ${differ} pixel channels differ`);
    console.log(`ok   ${px} px ${weight}: the story's ${lines.length - 4} lines and ASCII, the same pixels ` +
      `(${cut.width} x ${cut.height})`);
  }
});
