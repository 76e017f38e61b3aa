// Measures the browser build as a phone's player meets it (never a test: figures only).
//   node tools/web/bench.js RECORD.json      (a saved game in the busiest room; see docs/web-build.md)
// Prints: the page's load to the splash's first drawn frame; the frame work while an item is
// dragged across the room, its pick-up included (first, p50, p95, worst); and the frames drawn
// by an idle page in 3 s.
'use strict';
const fs = require('fs');
const path = require('path');
const { launch } = require('./browser-run.js');
const { serve } = require('./serve.js');
const { pause, ask, until, pagePoint, settle, touch } = require('./player.js');

const build = process.env.WEB_BUILD || path.join(__dirname, '..', '..', 'build-web');
// Every frame's work (the game's step, its drawing and the copy to the page), and the frames drawn.
function instrument() {
  const game = window.escapeHouse.game;
  window.untimedFrame = window.untimedFrame || game._eh_frame;
  const frame = window.untimedFrame;
  window.frameWork = [];
  window.framesDrawn = 0;
  game._eh_frame = (now) => {
    const start = performance.now();
    const drawn = frame(now);
    if (drawn) {
      window.frameWork.push(performance.now() - start);
      ++window.framesDrawn;
    }
    return drawn;
  };
}

async function main(recordFile) {
  const record = fs.readFileSync(recordFile, 'utf8');
  const server = await serve(build, 0);
  const { page, close } = await launch({ width: 844, height: 390, dpr: 3 });
  const url = `http://127.0.0.1:${server.address().port}/index.html`;
  try {
    // Start-up: the page's load to the first frame drawn with the splash's picture in it.
    await page.evaluateOnNewDocument(() => {
      window.firstSplashFrame = null;
      const start = performance.now();
      const watch = () => {
        const page = window.escapeHouse && window.escapeHouse.page;
        if (page && page.pictures.entries.size && [...page.pictures.entries.values()].some((e) => e.state === 'ready')) {
          window.firstSplashFrame = performance.now() - start;
          return;
        }
        requestAnimationFrame(watch);
      };
      requestAnimationFrame(watch);
    });
    await page.goto(url, { waitUntil: 'load' });
    await page.evaluate(() => window.escapeHouse.ready);
    await page.waitForFunction(() => window.firstSplashFrame !== null);
    const startup = await page.evaluate(() => window.firstSplashFrame);
    await page.evaluate((text) => localStorage.setItem('escape-house:castles11.json', 't:' + text), record);

    await page.reload({ waitUntil: 'load' });
    await page.evaluate(() => window.escapeHouse.ready);
    await until(page, 'the title page', (s) => s.label === 'playpage' && s.input, 60);
    await settle(page);
    const load = await pagePoint(page, 'touch loadbtn');
    await page.touchscreen.tap(load.x, load.y);
    const room = await until(page, 'the saved room', (s) => s.label !== 'playpage' && s.input, 60);
    await pause(1500);

    // Idle: nothing moves, so nothing should be drawn (the clock's text changes once a second).
    await page.evaluate(instrument);
    await pause(3000);
    const idleFrames = await page.evaluate(() => window.framesDrawn);

    // A drag of the first item of the bar that drags, across the room and back. A press on an
    // item that can be examined opens the close-up panel instead, which is closed again.
    let item = null;
    for (const candidate of room.inventory) {
      const from = await pagePoint(page, `touch pannals.content.md${candidate}`);
      await page.evaluate(instrument);
      await page.touchscreen.touchStart(from.x, from.y);
      await pause(100);
      if ((await ask(page, 'frame panel')).frame === 1) {
        item = { id: candidate, from };
        break;
      }
      await page.touchscreen.touchEnd();
      await settle(page);
      await touch(page, 'panel.btn');
      await settle(page);
    }
    if (!item) throw new Error('no item in the bar drags');
    const from = item.from;
    const steps = 120;
    for (let i = 1; i <= steps; ++i) {
      const t = i / steps;
      const x = from.x + (t < 0.5 ? t * 2 : (1 - t) * 2) * 500;
      const y = from.y + Math.sin(t * Math.PI) * 120;
      await page.touchscreen.touchMove(x, y);
      await pause(16);
    }
    await page.touchscreen.touchEnd();
    const inOrder = await page.evaluate(() => window.frameWork.slice());
    const work = inOrder.slice().sort((a, b) => a - b);
    const at = (q) => work[Math.min(work.length - 1, Math.floor(q * work.length))];
    console.log(JSON.stringify({
      viewport: '844x390 @3x', room: room.label, barItems: room.inventory.length, draggedItem: item.id,
      startupMs: Math.round(startup), idleFramesIn3s: idleFrames,
      dragFrames: work.length, dragFirstMs: inOrder[0], dragP50Ms: at(0.5), dragP95Ms: at(0.95), dragWorstMs: work[work.length - 1],
    }));
  } finally {
    await close();
    server.close();
  }
}

main(process.argv[2]).catch((error) => {
  console.error(error);
  process.exit(1);
});
