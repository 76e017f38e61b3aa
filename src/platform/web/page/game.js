// The page that plays the game: lays the stage out in the window, turns the browser's events into
// the game's, draws the pictures with the browser's SVG engine, and keeps the saves in the
// browser's storage. With ?runner it waits for a test driver to play scripts instead (runner.js).
'use strict';

(() => {
  const params = new URLSearchParams(location.search);
  const runnerMode = params.has('runner');
  // A phone at 3x would draw 2.25 times the pixels of 2x for little visible gain.
  const MAX_BACKING_SCALE = Number(params.get('backing')) || 2;
  const BACKGROUND_LOADS = 6;

  const byId = (id) => document.getElementById(id);
  const canvas = byId('stage');
  const cards = { loading: byId('loading'), turn: byId('turn'), failure: byId('failure'), closed: byId('closed') };
  let game = null;  // the module once it runs
  let started = false;

  function show(card, shown) {
    cards[card].hidden = !shown;
  }

  function fail(reason) {
    console.error('escape-house:', reason);
    show('loading', false);
    byId('failure-reason').textContent = String(reason);
    show('failure', true);
    canvas.style.visibility = 'hidden';
    if (window.escapeHouse) window.escapeHouse.failed = String(reason);
  }
  byId('failure-retry').addEventListener('click', () => location.reload());
  byId('closed-again').addEventListener('click', () => location.reload());
  window.addEventListener('error', (e) => { if (!started) fail(e.message || 'a script failed'); });
  window.addEventListener('unhandledrejection', (e) => { if (!started) fail(e.reason && e.reason.message || e.reason); });

  // Strings handed to the game live in its memory for the length of one call.
  function withString(text, use) {
    const size = game.lengthBytesUTF8(text) + 1;
    const pointer = game._malloc(size);
    game.stringToUTF8(text, pointer, size);
    try {
      return use(pointer);
    } finally {
      game._free(pointer);
    }
  }

  class Pictures {
    constructor() {
      this.entries = new Map();
      this.scratch = document.createElement('canvas');
      this.context = this.scratch.getContext('2d', { willReadFrequently: true });
    }

    entry(path) {
      let e = this.entries.get(path);
      if (!e) {
        e = { path, state: 'new', image: null, loaded: null, asked: false };
        this.entries.set(path, e);
      }
      return e;
    }

    load(e) {
      if (e.loaded) return e.loaded;
      e.state = 'loading';
      e.loaded = (async () => {
        let url = null;
        try {
          const bytes = game.FS.readFile(e.path);
          url = URL.createObjectURL(new Blob([bytes], { type: 'image/svg+xml' }));
          const image = new Image();
          image.src = url;
          await image.decode();
          e.image = image;
          e.state = 'ready';
        } catch (error) {
          console.warn('escape-house: cannot load', e.path, error);
          e.state = 'failed';
          if (url) URL.revokeObjectURL(url);
        }
        // Only a picture the game has already asked for is missing from a drawn frame.
        if (e.asked) game._eh_picture_ready();
      })();
      return e.loaded;
    }

    paint(path, ux, uy, uw, uh, sx, sy, width, height, rgba) {
      const e = this.entry(path);
      if (e.state === 'failed') return -1;
      if (e.state !== 'ready') {
        e.asked = true;
        this.load(e);
        return 0;
      }
      const c = this.scratch;
      if (c.width !== width || c.height !== height) {
        c.width = width;
        c.height = height;
      }
      const g = this.context;
      g.setTransform(1, 0, 0, 1, 0, 0);
      g.clearRect(0, 0, width, height);
      g.setTransform(sx, 0, 0, sy, -ux * sx, -uy * sy);
      g.drawImage(e.image, ux, uy, uw, uh);
      game.HEAPU8.set(g.getImageData(0, 0, width, height).data, rgba);
      return 1;
    }

    allPaths(folder = '/content/pictures') {
      const paths = [];
      for (const name of game.FS.readdir(folder)) {
        if (name === '.' || name === '..') continue;
        const path = folder + '/' + name;
        if (game.FS.isDir(game.FS.stat(path).mode)) paths.push(...this.allPaths(path));
        else if (name.endsWith('.svg')) paths.push(path);
      }
      return paths;
    }

    // Loads every picture a few at a time, so the rooms are ready before the splash ends.
    async loadAll(parallel) {
      const queue = this.allPaths().map((p) => this.entry(p));
      const worker = async () => {
        while (queue.length) await this.load(queue.shift());
      };
      await Promise.all(Array.from({ length: parallel }, worker));
    }

    pending() {
      return [...this.entries.values()].filter((e) => e.state === 'loading').length;
    }
  }

  class Screen {
    constructor() {
      this.context = canvas.getContext('2d', { alpha: false });
      this.stage = { width: 800, height: 480, background: '#000' };
      this.portrait = false;
    }

    present(rgba, frameWidth, frameHeight, x, y, width, height) {
      if (canvas.width !== frameWidth || canvas.height !== frameHeight) {
        canvas.width = frameWidth;
        canvas.height = frameHeight;
      }
      const pixels = new Uint8ClampedArray(game.HEAPU8.buffer, rgba, frameWidth * frameHeight * 4);
      this.context.putImageData(new ImageData(pixels, frameWidth, frameHeight), 0, 0, x, y, width, height);
    }

    setCursor(hand, hidden) {
      canvas.style.cursor = hidden ? 'none' : hand ? 'pointer' : 'default';
    }

    // The largest area of the stage's shape in the window, centred; bands in its background.
    layout() {
      const vw = window.innerWidth, vh = window.innerHeight;
      this.portrait = vh > vw;
      show('turn', this.portrait && started);
      const s = Math.min(vw / this.stage.width, vh / this.stage.height);
      const cssWidth = Math.max(1, Math.floor(this.stage.width * s));
      const cssHeight = Math.max(1, Math.floor(this.stage.height * s));
      Object.assign(canvas.style, {
        width: cssWidth + 'px',
        height: cssHeight + 'px',
        left: Math.floor((vw - cssWidth) / 2) + 'px',
        top: Math.floor((vh - cssHeight) / 2) + 'px',
      });
      const scale = Math.min(window.devicePixelRatio || 1, MAX_BACKING_SCALE);
      const width = Math.max(1, Math.round(cssWidth * scale));
      const height = Math.max(1, Math.round(cssHeight * scale));
      if (width !== canvas.width || height !== canvas.height) {
        canvas.width = width;
        canvas.height = height;
        if (started && !runnerMode) game._eh_resize(width, height);
      }
    }

    // The pointer as fractions of the stage's canvas: outside 0..1 on the bands.
    fractions(e) {
      const r = canvas.getBoundingClientRect();
      return [(e.clientX - r.left) / r.width, (e.clientY - r.top) / r.height];
    }
  }

  class Links {
    constructor() {
      this.requests = new Map();
      this.pending = null;
      this.inTouchPress = false;
    }

    isWebAddress(url) {
      try {
        const u = new URL(url);
        return u.protocol === 'http:' || u.protocol === 'https:';
      } catch (error) {
        return false;
      }
    }

    // A touch's press does not count as the user's gesture in browsers; its release does, so a
    // link asked for on the press opens on the release of the same touch.
    open(url) {
      if (this.inTouchPress) {
        this.pending = url;
        return;
      }
      if (!this.openTab(url)) this.pending = url;
    }

    openPending() {
      const url = this.pending;
      this.pending = null;
      if (url) this.openTab(url);
    }

    // A new tab that cannot reach back into the game's page; false when the browser blocked it.
    openTab(url) {
      const opened = window.open(url, '_blank');
      if (opened) opened.opener = null;
      return Boolean(opened);
    }

    fetch(id, url, maxBytes, timeoutMs) {
      const controller = new AbortController();
      this.requests.set(id, controller);
      let timedOut = false;
      const timer = setTimeout(() => { timedOut = true; controller.abort(); }, timeoutMs);
      (async () => {
        let status = 0, error = '', body = new Uint8Array(0);
        try {
          const answer = await fetch(url, { signal: controller.signal, credentials: 'omit', cache: 'no-store', redirect: 'follow' });
          status = answer.status;
          if (!this.isWebAddress(answer.url)) throw new Error('the answer came from outside the web');
          const reader = answer.body.getReader();
          const parts = [];
          let size = 0;
          for (;;) {
            const { done, value } = await reader.read();
            if (done) break;
            size += value.length;
            if (size > maxBytes) {
              error = 'the answer is larger than ' + maxBytes + ' bytes';
              controller.abort();
              break;
            }
            parts.push(value);
          }
          if (!error) {
            body = new Uint8Array(size);
            let at = 0;
            for (const part of parts) { body.set(part, at); at += part.length; }
          }
        } catch (e) {
          if (!error) error = timedOut ? 'no answer within ' + timeoutMs + ' ms' : String(e && e.message || e);
        }
        clearTimeout(timer);
        if (!this.requests.delete(id)) return;  // abandoned
        const bodyPointer = game._malloc(body.length + 1);
        game.HEAPU8.set(body, bodyPointer);
        withString(error, (errorPointer) => game._eh_http_done(id, status, bodyPointer, body.length, errorPointer));
        game._free(bodyPointer);
      })();
    }

    abandon(id) {
      const controller = this.requests.get(id);
      if (!controller) return;
      this.requests.delete(id);
      controller.abort();
    }
  }

  // Web Audio: one context, started by the first touch or click (browsers keep it silent until
  // then); each sound decoded once.
  class Audio {
    constructor() {
      this.context = null;
      this.buffers = new Map();
      this.voices = new Map();
      this.wanted = new Map();  // name -> path, loaded once a context exists
      this.loops = new Map();  // name -> volume: music asked for, heard once it can be
    }

    ensureContext() {
      if (this.context) return this.context;
      const Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return null;
      this.context = new Context();
      for (const [name, path] of this.wanted) this.decode(name, path);
      return this.context;
    }

    unlock() {
      const context = this.ensureContext();
      if (context && context.state === 'suspended') context.resume().then(() => this.startLoops(), () => {});
    }

    load(name, path) {
      this.wanted.set(name, path);
      if (this.context) this.decode(name, path);
    }

    async decode(name, path) {
      try {
        const bytes = game.FS.readFile(path);
        const buffer = await this.context.decodeAudioData(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.length));
        this.buffers.set(name, buffer);
        this.startLoops();
      } catch (error) {
        console.warn('escape-house: cannot decode the sound', name, error);
      }
    }

    startLoops() {
      for (const [name, volume] of this.loops) {
        if (!(this.voices.get(name) || new Set()).size) this.play(name, volume, true);
      }
    }

    start(name, volume, loop) {
      if (loop) this.loops.set(name, volume);
      this.play(name, volume, loop);
    }

    play(name, volume, loop) {
      const buffer = this.buffers.get(name);
      if (!this.context || !buffer) return;
      const source = this.context.createBufferSource();
      const gain = this.context.createGain();
      gain.gain.value = volume;
      source.buffer = buffer;
      source.loop = loop;
      source.connect(gain).connect(this.context.destination);
      const voices = this.voices.get(name) || new Set();
      voices.add(source);
      this.voices.set(name, voices);
      source.onended = () => voices.delete(source);
      source.start();
    }

    stop(name) {
      if (name) this.loops.delete(name);
      else this.loops.clear();
      for (const [voiceName, voices] of this.voices) {
        if (name && voiceName !== name) continue;
        for (const source of voices) {
          try { source.stop(); } catch (error) { /* already ended */ }
        }
        voices.clear();
      }
    }
  }

  class Device {
    constructor() {
      this.wakeLock = null;
    }
    online() {
      return navigator.onLine;
    }
    async keepAwake(on) {
      try {
        if (on && !this.wakeLock && navigator.wakeLock) this.wakeLock = await navigator.wakeLock.request('screen');
        if (!on && this.wakeLock) {
          await this.wakeLock.release();
          this.wakeLock = null;
        }
      } catch (error) {
        // Not allowed here (a hidden page, an old browser): the screen may dim, nothing worse.
      }
    }
  }

  // This Emscripten's in-memory files keep a file replaced by a rename findable by its name: once
  // the new file is deleted, opening the name gives the old one back (a deleted save would return).
  function mendRename(FS) {
    const rename = FS.rename;
    FS.rename = function (from, to) {
      let replaced = null;
      try {
        replaced = FS.lookupPath(to).node;
        if (replaced === FS.lookupPath(from).node) replaced = null;
      } catch (error) {
        replaced = null;
      }
      rename.call(FS, from, to);
      if (replaced && FS.isFile(replaced.mode)) FS.hashRemoveNode(replaced);
    };
  }

  // The data folder lives in memory; the browser's localStorage keeps each of its files under a key
  // of its own, written whole and at once after every change (so a record there is whole or
  // absent, even when the tab is killed), and read back when the page opens.
  class Storage {
    constructor() {
      this.prefix = 'escape-house:';
      this.kept = false;
    }

    mount() {
      mendRename(game.FS);
      game.FS.mkdir('/data');
      try {
        const keep = window.localStorage;
        for (let i = 0; i < keep.length; ++i) {
          const key = keep.key(i);
          if (!key.startsWith(this.prefix)) continue;
          const name = key.slice(this.prefix.length);
          if (!/^[A-Za-z0-9._-]+$/.test(name)) continue;  // a file name, never a path
          game.FS.writeFile('/data/' + name, this.decode(keep.getItem(key)));
        }
        this.kept = true;
      } catch (error) {
        console.warn('escape-house: saves will not outlive this page:', error);
      }
    }

    // Text files as they are; anything else as base64 behind a marker.
    encode(bytes) {
      try {
        return 't:' + new TextDecoder('utf-8', { fatal: true }).decode(bytes);
      } catch (error) {
        let binary = '';
        for (const b of bytes) binary += String.fromCharCode(b);
        return 'b:' + btoa(binary);
      }
    }

    decode(text) {
      if (text.startsWith('t:')) return new TextEncoder().encode(text.slice(2));
      if (text.startsWith('b:')) return Uint8Array.from(atob(text.slice(2)), (c) => c.charCodeAt(0));
      return new TextEncoder().encode(text);
    }

    persist() {
      if (!this.kept) return;
      const keep = window.localStorage;
      const present = new Set();
      for (const name of game.FS.readdir('/data')) {
        const path = '/data/' + name;
        if (name === '.' || name === '..' || !game.FS.isFile(game.FS.stat(path).mode)) continue;
        present.add(this.prefix + name);
        const value = this.encode(game.FS.readFile(path));
        try {
          if (keep.getItem(this.prefix + name) !== value) keep.setItem(this.prefix + name, value);
        } catch (error) {
          console.warn('escape-house: cannot keep', name, error);
        }
      }
      for (let i = keep.length - 1; i >= 0; --i) {
        const key = keep.key(i);
        if (key.startsWith(this.prefix) && !present.has(key)) keep.removeItem(key);
      }
    }
  }

  const screen = new Screen();
  const pictures = new Pictures();
  const links = new Links();
  const device = new Device();
  const storage = new Storage();
  const audio = new Audio();
  const page = {
    pictures, screen, links, device, storage, audio,
    exited() {
      started = false;
      canvas.style.visibility = 'hidden';
      show('closed', true);
    },
  };

  let visible = true;
  let pageShown = true;
  function updateVisibility() {
    const now = !document.hidden && pageShown && !screen.portrait;
    if (now === visible || !started || runnerMode) return;
    visible = now;
    game._eh_visible(now ? 1 : 0);
  }

  function wireInput() {
    let active = null;
    const send = (action, e) => {
      const [fx, fy] = screen.fractions(e);
      game._eh_pointer(action, fx, fy);
    };
    window.addEventListener('pointerdown', (e) => {
      if (!started || e.target.closest('.card:not([hidden])')) return;
      e.preventDefault();
      // One finger plays; others are ignored until it lifts.
      if (active !== null || (e.pointerType === 'mouse' && e.button !== 0)) return;
      active = e.pointerId;
      audio.unlock();
      links.inTouchPress = e.pointerType !== 'mouse';
      try {
        send(0, e);
      } finally {
        links.inTouchPress = false;
      }
    }, { passive: false });
    window.addEventListener('pointermove', (e) => {
      if (!started || (active !== null && e.pointerId !== active)) return;
      if (active === null && e.pointerType !== 'mouse') return;
      send(1, e);
    });
    const release = (action) => (e) => {
      if (!started || e.pointerId !== active) return;
      active = null;
      audio.unlock();
      send(action, e);
      links.openPending();
    };
    window.addEventListener('pointerup', release(2));
    window.addEventListener('pointercancel', release(3));
    for (const type of ['contextmenu', 'selectstart', 'dragstart', 'gesturestart']) {
      window.addEventListener(type, (e) => e.preventDefault());
    }
    window.addEventListener('touchmove', (e) => e.preventDefault(), { passive: false });
    const keys = new Set(['Escape', 'ArrowLeft', 'ArrowRight', 'ArrowUp', 'GoBack', 'BrowserBack']);
    window.addEventListener('keydown', (e) => {
      if (!started || e.repeat || !keys.has(e.key)) return;
      e.preventDefault();
      withString(e.key, (k) => game._eh_key(k));
    });
  }

  function wireLifecycle() {
    window.addEventListener('resize', () => { screen.layout(); updateVisibility(); });
    window.addEventListener('orientationchange', () => { screen.layout(); updateVisibility(); });
    document.addEventListener('visibilitychange', updateVisibility);
    window.addEventListener('pagehide', () => { pageShown = false; updateVisibility(); });
    window.addEventListener('pageshow', () => { pageShown = true; updateVisibility(); });
    const network = () => { if (started && !runnerMode) game._eh_network_changed(); };
    window.addEventListener('online', network);
    window.addEventListener('offline', network);
  }

  function readStage() {
    const manifest = JSON.parse(new TextDecoder().decode(game.FS.readFile('/content/manifest.json')));
    const stage = manifest.stage || {};
    screen.stage = {
      width: Number(stage.width) || 800,
      height: Number(stage.height) || 480,
      background: typeof stage.background === 'string' ? stage.background : '#000',
    };
    document.documentElement.style.background = screen.stage.background;
    document.body.style.background = screen.stage.background;
  }

  function loop(now) {
    if (!started) return;
    game._eh_frame(now);
    requestAnimationFrame(loop);
  }

  async function main() {
    game = await createEscapeHouse({
      page,
      locateFile: (file) => file,
      onAbort: (what) => fail('the game stopped: ' + what),
      print: (text) => console.log(text),
      printErr: (text) => console.log(text),
    });
    storage.mount();
    readStage();
    screen.layout();
    if (runnerMode) {
      // The runner drives the game on its own clock; every picture is ready before it starts.
      await pictures.loadAll(BACKGROUND_LOADS * 2);
      show('loading', false);
      return;
    }
    const status = game._eh_start(canvas.width, canvas.height);
    if (status !== 0) {
      fail(game.UTF8ToString(game._eh_text()));
      return;
    }
    started = true;
    show('loading', false);
    wireInput();
    wireLifecycle();
    screen.layout();
    updateVisibility();
    requestAnimationFrame(loop);
    pictures.loadAll(BACKGROUND_LOADS);
  }

  // For the test driver (tools/web/browser-run.js): plays runner scripts on the page.
  const runner = {
    answer(status) {
      return { status, text: game.UTF8ToString(game._eh_text()) };
    },
    check(name, text) {
      return withString(name, (n) => withString(text, (t) => game._eh_runner_check(n, t)));
    },
    begin(name, text, fill, architecture) {
      const scale = canvas.width / screen.stage.width;
      const status = withString(name, (n) => withString(text, (t) => withString(architecture || '',
        (a) => game._eh_runner_begin(n, t, fill ? 1 : 0, a, scale))));
      return this.answer(status);
    },
    step() {
      const answer = this.answer(game._eh_runner_step());
      if (answer.status === 0) answer.snap = game.UTF8ToString(game._eh_runner_snap());
      return answer;
    },
    settled() {
      return pictures.pending() === 0;
    },
  };

  // For the page's tests: what the running game shows (WebApp::inspect).
  function inspect(question) {
    return JSON.parse(withString(question, (q) => game.UTF8ToString(game._eh_inspect(q))));
  }

  window.escapeHouse = {
    failed: null,
    ready: main().catch((error) => fail(error && error.message || error)),
    get game() { return game; },
    page,
    runner,
    inspect,
    // A stage point as a point of the page, for input at screen positions.
    toPage(x, y) {
      const r = canvas.getBoundingClientRect();
      return { x: r.left + (x / screen.stage.width) * r.width, y: r.top + (y / screen.stage.height) * r.height };
    },
  };
})();
