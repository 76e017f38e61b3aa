// Plays runner scripts inside the browser build, in headless Chromium: the headless runner's
// language, messages and exit codes (0 every line held, 1 a line failed, 2 bad options, a faulty
// script or content that cannot load), on the game's virtual clock; `snap` photographs the page.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');
const { serve } = require('./serve.js');

const USAGE = `usage: browser-run [--viewport WxH] [--dpr N] [--ads fill|nofill] [--arch NAME]
                   [--snap-dir DIR] [--build DIR] SCRIPT...
`;

function parseOptions(args) {
  const options = { width: 844, height: 390, dpr: 3, fill: false, arch: '', snapDir: 'snaps',
    build: path.join(__dirname, '..', '..', 'build-web'), scripts: [] };
  for (let i = 0; i < args.length; ++i) {
    const arg = args[i];
    if (!arg.startsWith('--')) {
      options.scripts.push(arg);
      continue;
    }
    const value = args[++i];
    if (value === undefined) return `${arg} needs a value`;
    if (arg === '--viewport') {
      const m = /^([1-9][0-9]{0,4})x([1-9][0-9]{0,4})$/.exec(value);
      if (!m) return `--viewport takes WIDTHxHEIGHT, not "${value}"`;
      options.width = Number(m[1]);
      options.height = Number(m[2]);
    } else if (arg === '--dpr') {
      const dpr = Number(value);
      if (!(dpr > 0 && dpr <= 8)) return `--dpr takes a number above 0 and at most 8, not "${value}"`;
      options.dpr = dpr;
    } else if (arg === '--ads') {
      if (value !== 'fill' && value !== 'nofill') return `--ads takes fill or nofill, not "${value}"`;
      options.fill = value === 'fill';
    } else if (arg === '--arch') options.arch = value;
    else if (arg === '--snap-dir') options.snapDir = value;
    else if (arg === '--build') options.build = value;
    else return `unknown option ${arg}`;
  }
  if (!options.scripts.length) return 'no script to play';
  return options;
}

// Debian's Chromium, or the one a setting names; never a downloaded one.
function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    const candidate = path.join(dir, 'chromium');
    if (fs.existsSync(candidate)) return candidate;
  }
  return '/usr/bin/chromium';
}

async function launch(options) {
  const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--disable-background-timer-throttling'];
  // Chromium refuses to start as root with its sandbox on; users of the game are not root.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'escape-house-browser-'));
  const browser = await puppeteer.launch({ executablePath: chromiumPath(), headless: true, args, userDataDir: profile });
  const close = async () => {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  const page = await browser.newPage();
  await page.setViewport({ width: options.width, height: options.height, deviceScaleFactor: options.dpr,
    isMobile: true, hasTouch: true, isLandscape: options.width >= options.height });
  return { browser, page, close };
}

async function openGame(page, server, query) {
  const port = server.address().port;
  await page.goto(`http://127.0.0.1:${port}/index.html?${query}`, { waitUntil: 'load' });
  await page.waitForFunction(() => window.escapeHouse, { timeout: 30000 });
  await page.evaluate(() => window.escapeHouse.ready);
  const failed = await page.evaluate(() => window.escapeHouse.failed);
  if (failed) throw new Error(`the page could not start the game: ${failed}`);
}

async function main(argv) {
  const options = parseOptions(argv);
  if (typeof options === 'string') {
    process.stdout.write(`${options}\n${USAGE}`);
    return 2;
  }
  const scripts = [];
  for (const name of options.scripts) {
    try {
      scripts.push({ name, text: fs.readFileSync(name, 'utf8') });
    } catch (error) {
      process.stdout.write(`${name}: cannot be read\n`);
      return 2;
    }
  }
  if (!fs.existsSync(path.join(options.build, 'escape-house.wasm'))) {
    process.stdout.write(`${options.build}: no browser build there (scripts/web --build-only makes it)\n`);
    return 2;
  }

  const server = await serve(options.build, 0);
  const { page, close } = await launch(options);
  const pageErrors = [];
  page.on('pageerror', (error) => pageErrors.push(error.message));
  try {
    await openGame(page, server, 'runner');
    let faulty = false;
    for (const script of scripts) {
      const faults = await page.evaluate((n, t) => {
        const game = window.escapeHouse.game;
        const count = window.escapeHouse.runner.check(n, t);
        return { count, text: game.UTF8ToString(game._eh_text()) };
      }, script.name, script.text);
      process.stdout.write(faults.text);
      faulty = faulty || faults.count > 0;
    }
    if (faulty) return 2;

    let code = 0;
    for (const script of scripts) {
      let answer = await page.evaluate((n, t, fill, arch) => window.escapeHouse.runner.begin(n, t, fill, arch),
        script.name, script.text, options.fill, options.arch);
      process.stdout.write(answer.text);
      if (answer.status === 3) return 2;
      for (;;) {
        answer = await page.evaluate(() => window.escapeHouse.runner.step());
        process.stdout.write(answer.text);
        if (answer.status !== 0) break;
        await page.waitForFunction(() => window.escapeHouse.runner.settled(), { timeout: 30000 });
        fs.mkdirSync(options.snapDir, { recursive: true });
        await page.screenshot({ path: path.join(options.snapDir, `${answer.snap}.png`) });
      }
      if (answer.status === 2) code = 1;
      if (answer.status === 3) return 2;
    }
    if (pageErrors.length) {
      process.stdout.write(`the page raised: ${pageErrors.join('; ')}\n`);
      return 1;
    }
    return code;
  } finally {
    await close();
    server.close();
  }
}

module.exports = { launch, openGame, parseOptions };

if (require.main === module) {
  main(process.argv.slice(2)).then((code) => process.exit(code), (error) => {
    process.stdout.write(`browser-run: ${error && error.stack || error}\n`);
    process.exit(2);
  });
}
