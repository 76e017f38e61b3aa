// Plays the running page as a phone's player would, for the browser tests and the benchmark:
// asks the game what it shows (WebApp::inspect) and touches the page at screen positions.
'use strict';

const pause = (ms) => new Promise((r) => setTimeout(r, ms));
const ask = (page, question) => page.evaluate((q) => window.escapeHouse.inspect(q), question);

// The game's state once `check` holds for it; throws naming `what` and the last state after `seconds`.
async function until(page, what, check, seconds = 40) {
  const end = Date.now() + seconds * 1000;
  let last;
  while (Date.now() < end) {
    last = await ask(page, 'state');
    if (check(last)) return last;
    await pause(100);
  }
  throw new Error(`waited ${seconds} s for ${what}; the game shows ${JSON.stringify(last)}`);
}

// A stage point of the game's answer to `question` ("touch PATH", "centre PATH") on the page.
async function pagePoint(page, question) {
  const at = await ask(page, question);
  if (at.x === undefined) throw new Error(`${question}: ${at.problem}`);
  return page.evaluate((x, y) => window.escapeHouse.toPage(x, y), at.x, at.y);
}

async function touch(page, target) {
  const p = await pagePoint(page, `touch ${target}`);
  await page.touchscreen.tap(p.x, p.y);
}

// Input free and nothing moving for a moment, as a player waits before the next tap; a house
// advertisement in the way is closed by its "x" once it offers one.
async function settle(page) {
  const end = Date.now() + 60000;
  for (let calm = 0; calm < 6 && Date.now() < end;) {
    const ad = await ask(page, 'advertisement');
    if (ad.close) {
      const p = await page.evaluate((x, y) => window.escapeHouse.toPage(x, y), ad.close.x, ad.close.y);
      await page.touchscreen.tap(p.x, p.y);
    }
    const state = await ask(page, 'state');
    calm = !ad.shown && state.input ? calm + 1 : 0;
    await pause(100);
  }
}

module.exports = { pause, ask, until, pagePoint, touch, settle };
