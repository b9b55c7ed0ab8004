// An open tab does not grow: after a whole game in an ordinary visit (no ?record), an hour of the
// page's life on chromium's virtual time, in which the game's timers tick as they would in an
// hour, leaves the JavaScript heap where it was (CDP Performance.getMetrics, after a collection).
//
//   node long_visit.js SITE
//
// Exit status 0: the heap stayed flat; 1: it grew, or the timers did not tick; 77: skipped.
'use strict';

const { requireOrSkip, runInPage } = require('./browser');
const { playWholeGame } = require('./game');

const playwright = requireOrSkip({ cdp: 'An hour on the browser\'s virtual time and the heap\'s figures' });
const [site] = process.argv.slice(2);
if (!site) {
  console.error('usage: node long_visit.js SITE');
  process.exit(2);
}

const hour = 3600 * 1000;
// Far below what an hour of kept ticks takes (tens of thousands of lines, megabytes).
const allowedGrowth = 512 * 1024;

runInPage(playwright, site, {}, async (page, url) => {
  await page.goto(url);
  await page.waitForFunction(() => window.kelvarnPage && kelvarnPage.ready, null, { timeout: 10000 });
  await playWholeGame(page);
  // The thank-you screen; the patrol's timers may still run, as after any game.
  await page.waitForFunction(() => kelvarnPage.isIdle());
  // Counts the ticks the game runs, keeping nothing.
  await page.evaluate(() => {
    window.kelvarnTicks = 0;
    const script = kelvarnPage.script;
    kelvarnPage.script = (line, kind) => {
      if (line.startsWith('tick ')) ++window.kelvarnTicks;
      script(line, kind);
    };
  });
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Performance.enable');
  const heap = async () => {
    await cdp.send('HeapProfiler.collectGarbage');
    const { metrics } = await cdp.send('Performance.getMetrics');
    return metrics.find((m) => m.name === 'JSHeapUsedSize').value;
  };
  const before = await heap();
  const expired = new Promise((resolve) => cdp.once('Emulation.virtualTimeBudgetExpired', resolve));
  await cdp.send('Emulation.setVirtualTimePolicy', { policy: 'advance', budget: hour });
  await expired;
  const ticks = await page.evaluate(() => window.kelvarnTicks);
  const after = await heap();
  console.log(`an hour of virtual time: ${ticks} ticks; heap ${(before / 1024).toFixed(0)} KiB ` +
    `before, ${(after / 1024).toFixed(0)} KiB after`);
  if (ticks < 1000) throw new Error(`only ${ticks} ticks in an hour: the timers did not run`);
  if (after - before > allowedGrowth)
    throw new Error(`the heap grew by ${((after - before) / 1024).toFixed(0)} KiB in an hour`);
  console.log('ok   the heap did not grow with the ticks');
});
