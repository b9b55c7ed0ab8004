// The way from the title to the outdoor map that the page's benchmarks share: the codename, the
// briefing's four buttons, and the flight, timed from the click on "Take Assignment" that the
// game takes to the map shown. The page must be opened with ?record.
'use strict';

const { clientPoints } = require('../tests/web/browser');

async function toOutdoorMap(page) {
  await page.evaluate(() => {
    window.kelvarnBench = {};
    const script = kelvarnPage.script;
    kelvarnPage.script = (line, kind) => {
      if (line === 'click btntake') kelvarnBench.take = performance.now();
      script(line, kind);
    };
    const map = document.querySelector('[data-name="Backgroundout"]');
    new MutationObserver(() => {
      if (map.style.display !== 'none' && !kelvarnBench.map) kelvarnBench.map = performance.now();
    }).observe(map, { attributes: true });
  });
  const at = await clientPoints(page);
  const click = (x, y) => { const p = at(x, y); return page.mouse.click(p.x, p.y); };
  await page.keyboard.press('Enter');
  await page.keyboard.press('Tab');
  await page.keyboard.type('Bench');
  await page.keyboard.press('Enter');
  await click(316, 44);
  await page.waitForFunction(() => kelvarnPage.scriptLines.includes('click btnshow'));
  await page.waitForTimeout(2000);
  await click(317, 196);
  await page.waitForTimeout(5000);
  await click(316, 364);
  await page.waitForTimeout(4000);
  await click(316, 244);
  await page.waitForFunction(() => kelvarnBench.map, null, { timeout: 30000 });
  return page.evaluate(() => kelvarnBench.map - kelvarnBench.take);
}

module.exports = { toOutdoorMap };
