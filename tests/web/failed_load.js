// A page that cannot start says so in its window, within five seconds, naming what failed and
// what the player can do: the program (kelvarn.wasm) missing, unreachable or damaged, a browser
// without WebAssembly, the game's script blocked, the page opened from a file, and JavaScript
// turned off. Each case is a real load in the engine KELVARN_ENGINE names (browser.js).
//
//   node failed_load.js SITE
//
// Exit status 0: every case said so; 1: one did not; 77: skipped (the engine or playwright-core
// is not installed).
'use strict';

const path = require('path');
const { engine, requireOrSkip, serve, launch } = require('./browser');

const playwright = requireOrSkip();
const [site] = process.argv.slice(2);
if (!site) {
  console.error('usage: node failed_load.js SITE');
  process.exit(2);
}

// Each case: what it is, how the page is opened, and words the message must hold (the cause
// and the remedy).
const cases = [
  { what: 'kelvarn.wasm is missing (404)',
    prepare: (page) => page.route('**/kelvarn.wasm', (r) => r.fulfill({ status: 404, body: '' })),
    says: ['kelvarn.wasm', 'Reload'] },
  { what: 'kelvarn.wasm cannot be fetched (the network fails)',
    prepare: (page) => page.route('**/kelvarn.wasm', (r) => r.abort('failed')),
    says: ['kelvarn.wasm', 'Reload'] },
  { what: 'kelvarn.wasm is damaged',
    prepare: (page) => page.route('**/kelvarn.wasm', (r) => r.fulfill({ status: 200,
      contentType: 'application/wasm', body: Buffer.from('not a program') })),
    says: ['kelvarn.wasm', 'Reload'] },
  { what: 'the browser has no WebAssembly',
    prepare: (page) => page.addInitScript(() => { delete window.WebAssembly; }),
    says: ['WebAssembly', 'current browser'] },
  { what: 'kelvarn.js is blocked',
    prepare: (page) => page.route('**/kelvarn.js', (r) => r.abort('blockedbyclient')),
    says: ['kelvarn.js', 'allow scripts'] },
  { what: 'view.js is missing',
    prepare: (page) => page.route('**/view.js', (r) => r.fulfill({ status: 404, body: '' })),
    says: ['view.js', 'Reload'] },
  // Firefox loads the program from the page's own folder, and the game plays there.
  { what: 'the page is opened from a file', file: true, playsIn: ['firefox'],
    says: ['file', 'http'] },
  { what: 'JavaScript is off', noScript: true,
    says: ['JavaScript', 'Turn JavaScript on'] },
];

function expect(what, ok, detail) {
  if (!ok) throw new Error(`${what}: ${detail}`);
  console.log(`ok   ${what}`);
}

// Opens the page and waits for its message; gives the message's text, how long it took to
// show, whether it lies inside the game's window, and whether that window lies on the screen
// (a page with no script of its own running has not fitted it).
async function open(page, address) {
  const start = Date.now();
  await page.goto(address);
  const message = page.locator('#client .failed').first();
  await message.waitFor({ state: 'visible', timeout: 5000 });
  const took = Date.now() - start;
  const text = (await message.innerText()).replace(/\s+/g, ' ');
  const box = await message.boundingBox();
  const window = await page.locator('#client').boundingBox();
  const inside = box.x >= window.x && box.y >= window.y &&
    box.x + box.width <= window.x + window.width && box.y + box.height <= window.y + window.height;
  const screen = page.viewportSize();
  const onScreen = window.x >= 0 && window.y >= 0 && window.x + window.width <= screen.width &&
    window.y + window.height <= screen.height;
  const loading = await page.locator('#loading:not(.failed)').isVisible().catch(() => false);
  return { text, took, inside, onScreen, loading };
}

(async () => {
  const { server, url } = await serve(site);
  let status = 0;
  for (const c of cases) {
    console.log(`-- ${c.what}`);
    const browser = await launch(playwright, { javaScriptEnabled: !c.noScript });
    try {
      const page = browser.context.pages()[0] || await browser.context.newPage();
      if (c.prepare) await c.prepare(page);
      const address = c.file ? 'file://' + path.resolve(site, 'index.html') : url;
      if ((c.playsIn || []).includes(engine)) {
        await page.goto(address);
        // Starting has no five seconds to keep to, and a busy machine can take longer.
        await page.waitForFunction(() => window.kelvarnPage && kelvarnPage.ready, null,
          { timeout: 30000 });
        const message = page.locator('#client .failed').first();
        const says = await message.isVisible() ? await message.innerText() : '';
        expect(`in ${engine} the game starts instead`, !says,
          `a message shows: ${JSON.stringify(says)}`);
        continue;
      }
      const shown = await open(page, address);
      expect(`the message shows within 5 s (${shown.took} ms)`, shown.took <= 5000, shown.text);
      for (const words of c.says)
        expect(`it says "${words}"`, shown.text.includes(words), JSON.stringify(shown.text));
      expect('it lies in the game\'s window', shown.inside, 'it lies outside');
      expect('the window lies on the screen', shown.onScreen, 'it reaches beyond it');
      expect('"Loading…" no longer shows', !shown.loading, 'it still shows');
    } catch (e) {
      console.log(`FAIL ${c.what}: ${e.message}`);
      status = 1;
    } finally {
      await browser.close();
    }
  }
  server.close();
  process.exit(status);
})();
