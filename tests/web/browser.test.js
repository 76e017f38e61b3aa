// The browser build played as a phone's player would: touches at screen positions through the
// page, a reload, the network going away, and a damaged save in the browser's storage.
//   node --test tests/web/browser.test.js     (after scripts/web --build-only)
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const path = require('path');

const tools = path.join(__dirname, '..', '..', 'tools', 'web');
const { launch } = require(path.join(tools, 'browser-run.js'));
const { serve } = require(path.join(tools, 'serve.js'));
const { ask, until, pagePoint, touch, settle } = require(path.join(tools, 'player.js'));
const build = process.env.WEB_BUILD || path.join(__dirname, '..', '..', 'build-web');

const PHONE = { width: 844, height: 390, dpr: 3 };

async function startPage(t) {
  const server = await serve(build, 0);
  const browser = await launch(PHONE);
  const messages = [];
  browser.page.on('console', (m) => messages.push(m.text()));
  t.after(async () => {
    await browser.close();
    server.close();
  });
  const page = browser.page;
  const url = `http://127.0.0.1:${server.address().port}/index.html`;
  return { page, url, messages };
}

async function open(page, url) {
  await page.goto(url, { waitUntil: 'load' });
  await page.evaluate(() => window.escapeHouse.ready);
}

async function drag(page, item, target) {
  const from = await pagePoint(page, `touch pannals.content.md${item}`);
  const to = await pagePoint(page, `centre ${target}`);
  await page.touchscreen.touchStart(from.x, from.y);
  for (let i = 1; i <= 8; ++i) {
    await page.touchscreen.touchMove(from.x + ((to.x - from.x) * i) / 8, from.y + ((to.y - from.y) * i) / 8);
  }
  await page.touchscreen.touchEnd();
}

async function newGame(page) {
  await until(page, 'the title page', (s) => s.label === 'playpage');
  await settle(page);
  await touch(page, 'play_btn');
  await until(page, 'the instructions', (s) => s.label === 'instrcutionpage');
  await touch(page, 'next_btns');
  await until(page, 'the first room', (s) => s.label === 'main');
  await settle(page);
}

test('a new game by touch: an item taken and used, then a reload continues it', { timeout: 240000 }, async (t) => {
  const { page, url } = await startPage(t);
  await open(page, url);
  await newGame(page);

  await touch(page, 'dor1.dor.wood');
  await until(page, 'the wood in the bar', (s) => s.inventory.includes(70));
  await settle(page);
  await touch(page, 'dor1.dor.m1');
  await settle(page);
  await drag(page, 70, 'dor1.dor.m1.box.hit');
  await settle(page);
  assert.deepStrictEqual(await ask(page, 'frame dor1.dor.m1.box'), { frame: 2 }, 'the wood lies on the grate');
  const before = await ask(page, 'state');
  assert.ok(!before.inventory.includes(70), 'the wood left the bar');

  await page.reload({ waitUntil: 'load' });
  await page.evaluate(() => window.escapeHouse.ready);
  await until(page, 'the title page', (s) => s.label === 'playpage');
  await settle(page);
  assert.deepStrictEqual(await ask(page, 'frame loadbtn'), { frame: 2 }, 'the title offers Continue');
  await touch(page, 'loadbtn');
  await until(page, 'the first room again', (s) => s.label === 'main');
  await settle(page);
  const after = await ask(page, 'state');
  assert.deepStrictEqual(after.inventory, before.inventory);
  await touch(page, 'dor1.dor.m1');
  await settle(page);
  assert.deepStrictEqual(await ask(page, 'frame dor1.dor.m1.box'), { frame: 2 }, 'the grate still holds the wood');
});

test('going offline shows the offline screen; coming back removes it', { timeout: 240000 }, async (t) => {
  const { page, url } = await startPage(t);
  await open(page, url);
  await newGame(page);
  await page.setOfflineMode(true);
  await new Promise((r) => setTimeout(r, 2600));
  assert.deepStrictEqual(await ask(page, 'visible popUp'), { visible: true }, 'the offline screen shows');
  await page.setOfflineMode(false);
  await new Promise((r) => setTimeout(r, 300));
  assert.deepStrictEqual(await ask(page, 'visible popUp'), { visible: false }, 'the offline screen is gone');
  await settle(page);
  assert.strictEqual((await ask(page, 'state')).label, 'main');
});

test('a damaged save in the browser is set aside and logged; the title offers no Continue', { timeout: 120000 }, async (t) => {
  const { page, url, messages } = await startPage(t);
  await open(page, url);
  await page.evaluate(() => localStorage.setItem('escape-house:castles11.json', 't:{"entries": [["lastFrame", 4'));
  await page.reload({ waitUntil: 'load' });
  await page.evaluate(() => window.escapeHouse.ready);
  await until(page, 'the title page', (s) => s.label === 'playpage');
  await settle(page);
  assert.deepStrictEqual(await ask(page, 'frame loadbtn'), { frame: 1 }, 'no Continue for a damaged record');
  assert.ok(messages.some((m) => /castles11.*damaged/.test(m)), `the damage is logged: ${messages.join(' | ')}`);
  const kept = await page.evaluate(() => Object.keys(localStorage).filter((k) => k.includes('damaged')));
  assert.strictEqual(kept.length, 1, 'the damaged record is kept aside');
  // Never a blank page: the stage is on screen.
  const visible = await page.evaluate(() => getComputedStyle(document.getElementById('stage')).visibility);
  assert.strictEqual(visible, 'visible');
});

test('files that cannot load show a card, not a blank page', { timeout: 60000 }, async (t) => {
  const { page, url } = await startPage(t);
  await page.setRequestInterception(true);
  page.on('request', (r) => (r.url().endsWith('.data') ? r.respond({ status: 404, body: 'gone' }) : r.continue()));
  await page.goto(url, { waitUntil: 'load' });
  await page.waitForFunction(() => !document.getElementById('failure').hidden, { timeout: 30000 });
  const text = await page.evaluate(() => document.getElementById('failure').innerText);
  assert.match(text, /could not start/);
});
