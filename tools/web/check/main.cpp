// Uses each cached wasm library the way the game does: FreeType text drawn by cairo into an image
// surface, written as a PNG to MEMFS and read back, and a JSON document parsed.
#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdio>
#include <sys/stat.h>

namespace {

int fail(const char* what) {
  std::fprintf(stderr, "check: %s\n", what);
  return 1;
}

// Pixels the text darkened on the white background; zero means no glyph reached the surface.
int inkedPixels(cairo_surface_t* surface) {
  // Drawing may still be pending, and cairo asks for a flush before the pixels are read directly.
  cairo_surface_flush(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  // Counted in bytes and possibly more than four times the width, so rows are found by byte offset
  // before the cast to pixels.
  const int stride = cairo_image_surface_get_stride(surface);
  int inked = 0;
  for (int y = 0; y < cairo_image_surface_get_height(surface); ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
    for (int x = 0; x < cairo_image_surface_get_width(surface); ++x) {
      // The mask drops the top byte, so only colour decides. Blended edge pixels count as ink too.
      if ((row[x] & 0xffffff) != 0xffffff) ++inked;
    }
  }
  return inked;
}

}  // namespace

int main() {
  FT_Library freetype;
  FT_Face face;
  if (FT_Init_FreeType(&freetype) != 0) return fail("FreeType did not start");
  if (FT_New_Face(freetype, "/font2.ttf", 0, &face) != 0) return fail("font2.ttf did not load");

  const int width = 240, height = 64;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo_create(surface);
  // A new ARGB32 surface is all zeros. Without the white ground, all 240 × 64 = 15,360 pixels
  // would count as inked.
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_font_face_t* cairoFace = cairo_ft_font_face_create_for_ft_face(face, 0);
  cairo_set_font_face(cr, cairoFace);
  cairo_set_font_size(cr, 36);
  cairo_set_source_rgb(cr, 0.1, 0.2, 0.4);
  // The point is on the baseline, which leaves 18 rows below it for the tail of the "p".
  cairo_move_to(cr, 10, 46);
  cairo_show_text(cr, "Escape");
  // A cairo context keeps its first error and ignores later drawing, so one check covers the calls
  // above.
  if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) return fail(cairo_status_to_string(cairo_status(cr)));
  const int inked = inkedPixels(surface);
  if (inked == 0) return fail("the text drew nothing");

  const char* png = "/check.png";
  if (cairo_surface_write_to_png(surface, png) != CAIRO_STATUS_SUCCESS) return fail("PNG not written");
  struct stat written {};
  if (stat(png, &written) != 0 || written.st_size == 0) return fail("PNG missing from MEMFS");
  cairo_surface_t* reread = cairo_image_surface_create_from_png(png);
  // The status comes first, so the size and pixels are read only from a valid surface. PNG is
  // lossless, so the ink count must match exactly.
  if (cairo_surface_status(reread) != CAIRO_STATUS_SUCCESS ||
      cairo_image_surface_get_width(reread) != width || inkedPixels(reread) != inked) {
    return fail("PNG read back differs");
  }

  // With exceptions turned off, a parse error gives a discarded value, which has to be ruled out
  // before any member is read.
  const auto document = nlohmann::json::parse(R"({"room": "hall", "items": [3, 1, 4]})", nullptr, false);
  if (document.is_discarded() || document.at("items").size() != 3 || document["room"] != "hall") {
    return fail("JSON parse");
  }

  std::printf("png %lld bytes, %d inked pixels, json %s\n", static_cast<long long>(written.st_size),
              inked, document.dump().c_str());
  // Cairo's objects go before the FreeType face they draw with, and the library that owns the face
  // goes last.
  cairo_surface_destroy(reread);
  cairo_font_face_destroy(cairoFace);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  FT_Done_Face(face);
  FT_Done_FreeType(freetype);
  return 0;
}
