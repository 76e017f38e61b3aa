#pragma once
// The SDL video session: the window, the canvas it shows, how frames reach it, and its cursors.
#include <SDL.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "StageMapping.h"
#include "WindowMemory.h"
#include "X11Presenter.h"
#include "platform/Canvas.h"

namespace rt {
class Library;
class Log;
class Stage;
}  // namespace rt

namespace rt::desktop {

template <class T, void (*Destroy)(T*)>
struct SdlDeleter {
    void operator()(T* p) const { Destroy(p); }
};

// SDL's video subsystem, started for as long as this lives.
struct SdlVideo {
    SdlVideo();
    ~SdlVideo();
    SdlVideo(const SdlVideo&) = delete;
    SdlVideo& operator=(const SdlVideo&) = delete;
};

class Window {
public:
    // Opens at the size asked for, else as remembered, else at a size fitted to the display
    // (see openingWindow). Throws std::runtime_error.
    Window(const Library& library, Log& log, std::optional<Size> requested,
           const std::optional<WindowState>& remembered);
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    Size sizeInPoints() const;
    // A window point (in points) as a point of the canvas, which places the stage.
    Point toOutput(Point window) const;
    // Desktop fullscreen on or off; the windowed size comes back on leaving it.
    void toggleFullscreen();
    // What the next launch opens.
    WindowState state() const;
    // Renders the stage and, when the frame changed or the window needs it, puts it on screen:
    // only the rectangles that changed, unless the window needs all of it.
    bool show(const Stage& stage);
    // Waits until the display has taken all that show() sent it, for one who reads the window back.
    void waitUntilShown();
    Canvas& canvas() { return *canvas_; }
    bool vsync() const { return vsync_; }
    double refreshRate() const;

    // The window's size may have changed (resize, fullscreen, other display, other density).
    void outputResized();
    // The window must be painted again although nothing changed.
    void exposed() { exposed_ = true; }
    // The renderer lost its textures.
    void texturesLost();

    void setCursor(bool hand, bool hidden);
    SDL_Window* handle() const { return window_.get(); }

private:
    Size outputSize() const;
    bool fullscreen() const;
    // More pixels than points: only a renderer draws such a window sharp.
    bool dense() const;
    // Frames go to the window's own surface, or under X11 to shared memory of our own, which take
    // just the rectangles that changed; a renderer takes the whole frame at every present. No way
    // back from it.
    bool onSurface() const { return !renderer_; }
    void useRenderer();
    // Back to SDL's window surface, the canvas to memory of its own.
    void dropPresenter();
    // Nothing when the presenter gave up, the frame then going SDL's way.
    std::optional<bool> showWithPresenter(const Stage& stage);
    // What the window must take of the frame just rendered.
    std::vector<PixelRect> rectsToPresent() const;
    void createTexture();
    bool drawsOnScreen(SDL_Surface& screen);
    bool presentOnSurface(SDL_Surface& screen, bool drew);
    bool presentWithRenderer(bool drew);
    SDL_Surface* frameSurface(Uint32 screenFormat);

    Log& log_;
    SdlVideo video_;
    std::unique_ptr<SDL_Window, SdlDeleter<SDL_Window, SDL_DestroyWindow>> window_;
    std::unique_ptr<SDL_Renderer, SdlDeleter<SDL_Renderer, SDL_DestroyRenderer>> renderer_;
    std::unique_ptr<SDL_Cursor, SdlDeleter<SDL_Cursor, SDL_FreeCursor>> arrow_, hand_;
    std::unique_ptr<X11Presenter> presenter_;  // outlives the canvas, which may draw in its memory
    std::unique_ptr<Canvas> canvas_;
    std::unique_ptr<SDL_Texture, SdlDeleter<SDL_Texture, SDL_DestroyTexture>> texture_;
    // The canvas's pixels as an SDL surface, to blit from, when it cannot draw in the window's.
    std::unique_ptr<SDL_Surface, SdlDeleter<SDL_Surface, SDL_FreeSurface>> frame_;
    Size windowedSize_;  // while fullscreen: the size to come back to
    bool vsync_ = false;
    bool exposed_ = true;
    bool textureStale_ = true;
    std::optional<bool> handShown_, pointerHidden_, drawsInPlace_;
};

}  // namespace rt::desktop
