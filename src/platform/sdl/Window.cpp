#include "Window.h"

#include <stdexcept>
#include <vector>

#include "platform/Library.h"
#include "platform/Log.h"
#include "platform/Stage.h"

namespace rt::desktop {

namespace {

[[noreturn]] void fail(const std::string& what) { throw std::runtime_error(what + ": " + SDL_GetError()); }

std::optional<Size> usableDisplay() {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return std::nullopt;
    return Size{usable.w, usable.h};
}

}  // namespace

SdlVideo::SdlVideo() {
    // The game decides when the screen may sleep (keepAwake), not SDL.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // A tap that brings the window forward is already a tap in the game.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // The window surface is to be the display's own memory, which takes single rectangles, not a
    // texture that SDL would draw whole at every update.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) fail("cannot start SDL");
}

SdlVideo::~SdlVideo() { SDL_Quit(); }

Window::Window(const Library& library, Log& log, std::optional<Size> requested,
               const std::optional<WindowState>& remembered)
    : log_(log) {
    Size stage{int(library.stage().width), int(library.stage().height)};
    WindowState open = openingWindow(requested, remembered, stage, usableDisplay());
    windowedSize_ = open.size;
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (open.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_.reset(SDL_CreateWindow("Escape House", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, open.size.width,
                                   open.size.height, flags));
    if (!window_) fail("cannot open a window");
    if (!dense()) presenter_ = X11Presenter::open(*window_, log_);
    if (!presenter_) {
        SDL_Surface* screen = dense() ? nullptr : SDL_GetWindowSurface(window_.get());
        if (screen)
            log_.line(std::string("desktop: frames go to the window surface (") + SDL_GetCurrentVideoDriver() + ", " +
                      SDL_GetPixelFormatName(screen->format->format) + ")");
        else
            useRenderer();
    }
    arrow_.reset(SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW));
    hand_.reset(SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND));
    Size pixels = outputSize();
    canvas_ = std::make_unique<Canvas>(library, pixels.width, pixels.height);
    if (renderer_) createTexture();
}

void Window::useRenderer() {
    frame_.reset();
    // The window's surface may go with it.
    if (canvas_) canvas_->resize(canvas_->width(), canvas_->height());
    presenter_.reset();
    drawsInPlace_.reset();
    renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
    if (!renderer_) {
        log_.line(std::string("desktop: no accelerated renderer (") + SDL_GetError() + "), drawing in software");
        renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
    }
    if (!renderer_) fail("cannot create a renderer");
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_.get(), &info) == 0) {
        vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        log_.line(std::string("desktop: frames drawn by the ") + info.name + " renderer");
    }
    exposed_ = true;
}

bool Window::dense() const {
    int points = 0, pixels = 0, unused = 0;
    SDL_GetWindowSize(window_.get(), &points, &unused);
    SDL_GetWindowSizeInPixels(window_.get(), &pixels, &unused);
    return pixels > points;
}

Size Window::sizeInPoints() const {
    Size s;
    SDL_GetWindowSize(window_.get(), &s.width, &s.height);
    return s;
}

Point Window::toOutput(Point window) const {
    return windowToOutput(window, sizeInPoints(), {canvas_->width(), canvas_->height()});
}

bool Window::fullscreen() const { return (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

void Window::toggleFullscreen() {
    bool leaving = fullscreen();
    if (!leaving) windowedSize_ = sizeInPoints();
    if (SDL_SetWindowFullscreen(window_.get(), leaving ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        log_.line(std::string("desktop: cannot ") + (leaving ? "leave" : "enter") + " fullscreen: " + SDL_GetError());
    } else if (leaving) {
        // Without a window manager to restore it, the window would keep the display's size.
        SDL_SetWindowSize(window_.get(), windowedSize_.width, windowedSize_.height);
    }
    outputResized();
}

WindowState Window::state() const {
    return fullscreen() ? WindowState{windowedSize_, true} : WindowState{sizeInPoints(), false};
}

Size Window::outputSize() const {
    Size s;
    if (onSurface() || SDL_GetRendererOutputSize(renderer_.get(), &s.width, &s.height) != 0) s = sizeInPoints();
    // The canvas needs at least one pixel even while the window is shrunk to nothing.
    return {std::max(1, s.width), std::max(1, s.height)};
}

double Window::refreshRate() const {
    SDL_DisplayMode mode;
    int display = SDL_GetWindowDisplayIndex(window_.get());
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
        return mode.refresh_rate;
    return 60;
}

void Window::createTexture() {
    texture_.reset();
    // ARGB8888 is cairo's ARGB32 on a little-endian machine, so pixels go up unconverted.
    texture_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                     canvas_->width(), canvas_->height()));
    if (texture_)
        SDL_SetTextureBlendMode(texture_.get(), SDL_BLENDMODE_NONE);
    else
        log_.line("desktop: cannot create a " + std::to_string(canvas_->width()) + "x" +
                  std::to_string(canvas_->height()) + " texture: " + SDL_GetError());
    textureStale_ = true;
    exposed_ = true;
}

void Window::outputResized() {
    if (onSurface() && dense()) {
        log_.line("desktop: the window has more pixels than points now");
        useRenderer();
        createTexture();
    }
    exposed_ = true;
    Size pixels = outputSize();
    if (pixels.width == canvas_->width() && pixels.height == canvas_->height()) return;
    canvas_->resize(pixels.width, pixels.height);
    if (renderer_) createTexture();
}

void Window::texturesLost() {
    if (renderer_) createTexture();
}

bool Window::show(const Stage& stage) {
    if (presenter_) {
        if (std::optional<bool> shown = showWithPresenter(stage)) return *shown;
        dropPresenter();
    }
    SDL_Surface* screen = nullptr;
    if (onSurface()) {
        screen = SDL_GetWindowSurface(window_.get());
        if (!screen) {
            log_.line(std::string("desktop: no window surface (") + SDL_GetError() + ")");
            useRenderer();
            createTexture();
        } else if (screen->w < 1 || screen->h < 1) {
            return false;
        } else if (!drawsOnScreen(*screen) && (screen->w != canvas_->width() || screen->h != canvas_->height())) {
            // The window changed size before its event came.
            canvas_->resize(screen->w, screen->h);
            exposed_ = true;
        }
    }
    bool drew = canvas_->render(stage);
    return screen ? presentOnSurface(*screen, drew) : presentWithRenderer(drew);
}

void Window::waitUntilShown() {
    if (presenter_) presenter_->caughtUp();  // a lost connection turns to SDL's way at the next show()
}

void Window::dropPresenter() {
    canvas_->resize(canvas_->width(), canvas_->height());
    presenter_.reset();
    exposed_ = true;
}

std::optional<bool> Window::showWithPresenter(const Stage& stage) {
    Size size = outputSize();
    const X11Presenter::Memory* memory = presenter_->memoryFor(size.width, size.height);
    if (!memory) return std::nullopt;
    // The window changed size before its event came.
    if (memory->width != canvas_->width() || memory->height != canvas_->height()) exposed_ = true;
    if (!canvas_->drawInto(memory->pixels, memory->width, memory->height, memory->stride)) {
        log_.line("desktop: the canvas cannot draw in the shared memory");
        return std::nullopt;
    }
    bool drew = canvas_->render(stage);
    if (!drew && !exposed_) return false;
    if (!presenter_->push(rectsToPresent())) return std::nullopt;
    exposed_ = false;
    return true;
}

std::vector<PixelRect> Window::rectsToPresent() const {
    if (exposed_) return {{0, 0, canvas_->width(), canvas_->height()}};
    return canvas_->damage();
}

// A screen laid out as the canvas's pixels is drawn into where it lies, with no copy in between;
// a new one (after a resize) is drawn whole.
bool Window::drawsOnScreen(SDL_Surface& screen) {
    Uint32 format = screen.format->format;
    bool inPlace = (format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888) &&
                   canvas_->drawInto(static_cast<uint32_t*>(screen.pixels), screen.w, screen.h, screen.pitch);
    if (inPlace != drawsInPlace_)
        log_.line(inPlace ? "desktop: frames are drawn in the window surface itself"
                          : "desktop: frames are copied to the window surface");
    drawsInPlace_ = inPlace;
    return inPlace;
}

SDL_Surface* Window::frameSurface(Uint32 screenFormat) {
    // The frame is opaque, so it reads the same as XRGB, the display's usual format, and then
    // the blit is a plain copy of rows.
    Uint32 format = screenFormat == SDL_PIXELFORMAT_RGB888 ? screenFormat : Uint32(SDL_PIXELFORMAT_ARGB8888);
    void* pixels = const_cast<uint32_t*>(canvas_->pixels());
    if (!frame_ || frame_->pixels != pixels || frame_->format->format != format || frame_->w != canvas_->width() ||
        frame_->h != canvas_->height()) {
        frame_.reset(SDL_CreateRGBSurfaceWithFormatFrom(pixels, canvas_->width(), canvas_->height(), 32,
                                                        canvas_->stride(), format));
        if (frame_) SDL_SetSurfaceBlendMode(frame_.get(), SDL_BLENDMODE_NONE);
    }
    return frame_.get();
}

bool Window::presentOnSurface(SDL_Surface& screen, bool drew) {
    if (!drew && !exposed_) return false;
    SDL_Surface* frame = nullptr;
    if (!drawsInPlace_.value_or(false) && !(frame = frameSurface(screen.format->format))) {
        log_.line(std::string("desktop: cannot show the frame: ") + SDL_GetError());
        return false;
    }
    std::vector<SDL_Rect> rects;
    for (const PixelRect& r : rectsToPresent()) rects.push_back({r.x, r.y, r.width, r.height});
    // Drawn in the window surface itself, the frame is there already.
    if (frame)
        for (const SDL_Rect& r : rects) {
            SDL_Rect to = r;  // the blit clips its target in place
            if (SDL_BlitSurface(frame, &r, &screen, &to) != 0)
                log_.line(std::string("desktop: cannot copy the frame: ") + SDL_GetError());
        }
    if (SDL_UpdateWindowSurfaceRects(window_.get(), rects.data(), int(rects.size())) != 0)
        log_.line(std::string("desktop: cannot show the frame: ") + SDL_GetError());
    exposed_ = false;
    return true;
}

bool Window::presentWithRenderer(bool drew) {
    if (!texture_ || (!drew && !textureStale_ && !exposed_)) return false;
    const auto* pixels = reinterpret_cast<const uint8_t*>(canvas_->pixels());
    auto upload = [&](const PixelRect& r) {
        SDL_Rect area{r.x, r.y, r.width, r.height};
        const uint8_t* first = pixels + static_cast<size_t>(r.y) * canvas_->stride() + static_cast<size_t>(r.x) * 4;
        if (SDL_UpdateTexture(texture_.get(), &area, first, canvas_->stride()) != 0)
            log_.line(std::string("desktop: cannot upload the frame: ") + SDL_GetError());
    };
    // A new texture takes the whole frame; a kept one only the rectangles the canvas drew.
    if (textureStale_) upload({0, 0, canvas_->width(), canvas_->height()});
    else if (drew)
        for (const PixelRect& r : canvas_->damage()) upload(r);
    textureStale_ = false;
    // The back buffer is undefined after a present, so the whole texture goes every time.
    SDL_RenderCopy(renderer_.get(), texture_.get(), nullptr, nullptr);
    SDL_RenderPresent(renderer_.get());
    exposed_ = false;
    return true;
}

void Window::setCursor(bool hand, bool hidden) {
    if (handShown_ != hand) {
        SDL_SetCursor(hand ? hand_.get() : arrow_.get());
        handShown_ = hand;
    }
    if (pointerHidden_ != hidden) {
        SDL_ShowCursor(hidden ? SDL_DISABLE : SDL_ENABLE);
        pointerHidden_ = hidden;
    }
}

}  // namespace rt::desktop
