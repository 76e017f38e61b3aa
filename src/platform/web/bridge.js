// The backend's calls into the page (JsBridge.h). Each hands over to the page's own objects,
// which game.js sets on the module as `page` before the game starts.
mergeInto(LibraryManager.library, {
  eh_js_paint_picture: function (path, ux, uy, uw, uh, sx, sy, width, height, rgba) {
    return Module.page.pictures.paint(UTF8ToString(path), ux, uy, uw, uh, sx, sy, width, height, rgba);
  },
  eh_js_present: function (rgba, frameWidth, frameHeight, x, y, width, height) {
    Module.page.screen.present(rgba, frameWidth, frameHeight, x, y, width, height);
  },
  eh_js_set_cursor: function (hand, hidden) {
    Module.page.screen.setCursor(hand !== 0, hidden !== 0);
  },
  eh_js_is_web_address: function (url) {
    return Module.page.links.isWebAddress(UTF8ToString(url)) ? 1 : 0;
  },
  eh_js_open: function (url) {
    Module.page.links.open(UTF8ToString(url));
  },
  eh_js_fetch: function (id, url, maxBytes, timeoutMs) {
    Module.page.links.fetch(id, UTF8ToString(url), maxBytes, timeoutMs);
  },
  eh_js_abandon_fetch: function (id) {
    Module.page.links.abandon(id);
  },
  eh_js_load_sound: function (name, path) {
    Module.page.audio.load(UTF8ToString(name), UTF8ToString(path));
  },
  eh_js_start_sound: function (name, volume, loop) {
    Module.page.audio.start(UTF8ToString(name), volume, loop !== 0);
  },
  eh_js_stop_sound: function (name) {
    Module.page.audio.stop(UTF8ToString(name));
  },
  eh_js_page_base: function () {
    var base = new URL('./', location.href).href;
    var size = lengthBytesUTF8(base) + 1;
    var pointer = _malloc(size);
    stringToUTF8(base, pointer, size);
    return pointer;
  },
  eh_js_online: function () {
    return Module.page.device.online() ? 1 : 0;
  },
  eh_js_keep_awake: function (on) {
    Module.page.device.keepAwake(on !== 0);
  },
  eh_js_persist: function () {
    Module.page.storage.persist();
  },
  eh_js_exited: function () {
    Module.page.exited();
  },
});
