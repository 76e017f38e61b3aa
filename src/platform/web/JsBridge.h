#pragma once
// What the browser page does for the backend (bridge.js): drawing pictures with the browser's SVG
// engine, putting frames on the page canvas, fetch, links, storage and the device's state.
#include <cstdint>

extern "C" {

// Paints the picture at `path` into `rgba` (width x height, straight alpha) with the user space
// scaled by (scaleX, scaleY) and its corner (userX, userY) on pixel (0, 0). 1 drawn, 0 still
// loading (it is being loaded now), -1 it cannot be drawn.
int eh_js_paint_picture(const char* path, double userX, double userY, double userWidth, double userHeight,
                        double scaleX, double scaleY, int width, int height, uint8_t* rgba);

// Puts the rectangle (x, y, width, height) of the frame `rgba` (frameWidth pixels a row, straight
// alpha) on the page canvas.
void eh_js_present(const uint8_t* rgba, int frameWidth, int frameHeight, int x, int y, int width, int height);
void eh_js_set_cursor(int hand, int hidden);

// 1 when the address parses as http or https.
int eh_js_is_web_address(const char* url);
// Opens the address in a new tab; called from inside the pointer handler, so popups pass.
void eh_js_open(const char* url);
// Starts a GET; its answer comes back through eh_http_done with the same id.
void eh_js_fetch(double id, const char* url, double maxBytes, double timeoutMs);
void eh_js_abandon_fetch(double id);

// Decodes the sound file once, in the background; a sound not decoded yet plays as silence.
void eh_js_load_sound(const char* name, const char* path);
void eh_js_start_sound(const char* name, double volume, int loop);
// Every voice of that sound; every voice of all sounds for "".
void eh_js_stop_sound(const char* name);

// The folder of the page's address ("http://host/game/"), in memory the caller frees.
char* eh_js_page_base();

int eh_js_online();
void eh_js_keep_awake(int on);
// Copies the data folder into the browser's storage.
void eh_js_persist();
// The game has ended as an app that closes.
void eh_js_exited();
}
