#include "X11Presenter.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <bit>
#include <optional>
#include <string>

#include "platform/Log.h"

namespace rt::desktop {

namespace {

// Xlib's handlers are the process's, shared with SDL's connection: ours stand in for them only
// while they must, and hand everything about SDL's connection on.
Display* attaching = nullptr;
bool attachRefused = false;
XErrorHandler errorHandlerBefore = nullptr;

int noteAttachError(Display* display, XErrorEvent* error) {
    if (display != attaching) return errorHandlerBefore ? errorHandlerBefore(display, error) : 0;
    attachRefused = true;
    return 0;
}

// Xlib's own handler for a broken connection ends the process; losing ours must not.
Display* ownConnection = nullptr;
XIOErrorHandler ioErrorHandlerBefore = nullptr;

int survivesLosingOurs(Display* display) {
    if (display != ownConnection && ioErrorHandlerBefore) return ioErrorHandlerBefore(display);
    return 0;
}

void noteLost(Display*, void* lost) { *static_cast<bool*>(lost) = true; }

}  // namespace

struct X11Presenter::Connection {
    Log& log;
    Display* display = nullptr;
    ::Window window = 0;
    Visual* visual = nullptr;
    int depth = 0;
    GC gc = nullptr;
    XShmSegmentInfo segment{};
    XImage* image = nullptr;
    Memory memory{};
    bool lost = false;

    explicit Connection(Log& log) : log(log) {}
    ~Connection() {
        freeMemory();
        if (gc) XFreeGC(display, gc);
        if (display) {
            XCloseDisplay(display);
            if (ownConnection == display) {
                XSetIOErrorHandler(ioErrorHandlerBefore);
                ownConnection = nullptr;
            }
        }
    }

    bool failed(const std::string& why) {
        log.line("desktop: stopped pushing frames from shared memory of our own: " + why);
        return false;
    }

    // False, logged, once the connection is lost.
    bool connected() { return !lost || failed("the connection to the X server is lost"); }

    // The server has read every push: it answers only once it has carried out all before.
    bool caughtUp() {
        if (!lost) XSync(display, False);
        return connected();
    }

    void freeMemory() {
        if (!image) return;
        // A lost connection was logged where it was found.
        if (!lost && caughtUp()) XShmDetach(display, &segment);
        dropImage(true);
    }

    // `mapped`: the segment is in our address space.
    void dropImage(bool mapped) {
        if (mapped) shmdt(segment.shmaddr);
        image->data = nullptr;  // not Xlib's to free
        XDestroyImage(image);
        image = nullptr;
        memory = {};
    }

    // Memory the server shares, laid out as the canvas's pixels.
    std::optional<std::string> makeMemory(int width, int height) {
        image = XShmCreateImage(display, visual, unsigned(depth), ZPixmap, nullptr, &segment, unsigned(width),
                                unsigned(height));
        if (!image) return "no shared image of " + std::to_string(width) + "x" + std::to_string(height);
        bool canvasLayout = image->bits_per_pixel == 32 && image->red_mask == 0xff0000 &&
                            image->green_mask == 0xff00 && image->blue_mask == 0xff &&
                            image->byte_order == (std::endian::native == std::endian::little ? LSBFirst : MSBFirst);
        if (!canvasLayout) {
            std::string layout = std::to_string(image->bits_per_pixel) + " bits a pixel, depth " + std::to_string(depth);
            dropImage(false);
            return "the server's pixels are not laid out as the canvas's (" + layout + ")";
        }
        segment.shmid = shmget(IPC_PRIVATE, size_t(image->bytes_per_line) * size_t(height), IPC_CREAT | 0600);
        segment.shmaddr = segment.shmid < 0 ? reinterpret_cast<char*>(-1)
                                             : static_cast<char*>(shmat(segment.shmid, nullptr, 0));
        if (segment.shmaddr == reinterpret_cast<char*>(-1)) {
            if (segment.shmid >= 0) shmctl(segment.shmid, IPC_RMID, nullptr);
            dropImage(false);
            return "no shared memory for " + std::to_string(width) + "x" + std::to_string(height) + " pixels";
        }
        image->data = segment.shmaddr;
        segment.readOnly = True;
        attaching = display;
        attachRefused = false;
        errorHandlerBefore = XSetErrorHandler(noteAttachError);
        bool attached = XShmAttach(display, &segment) && XSync(display, False) && !attachRefused && !lost;
        XSetErrorHandler(errorHandlerBefore);
        attaching = nullptr;
        // Gone with the last of its users, the server or us, whichever ends first.
        shmctl(segment.shmid, IPC_RMID, nullptr);
        if (!attached) {
            dropImage(true);
            return lost ? "the connection to the X server is lost" : "the X server cannot attach our memory";
        }
        memory = {reinterpret_cast<uint32_t*>(image->data), width, height, image->bytes_per_line};
        return std::nullopt;
    }
};

std::unique_ptr<X11Presenter> X11Presenter::open(SDL_Window& window, Log& log) {
    auto declined = [&](const std::string& why) {
        log.line("desktop: no shared memory of our own with the X server: " + why);
        return nullptr;
    };
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::string(driver) != "x11") return declined(std::string("video driver ") + (driver ? driver : "none"));
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(&window, &info) || info.subsystem != SDL_SYSWM_X11)
        return declined(std::string("no X11 window (") + SDL_GetError() + ")");
    auto connection = std::make_unique<Connection>(log);
    Connection& c = *connection;
    c.display = XOpenDisplay(DisplayString(info.info.x11.display));
    if (!c.display) return declined(std::string("cannot connect to ") + DisplayString(info.info.x11.display));
    if (!ownConnection) {
        ownConnection = c.display;
        ioErrorHandlerBefore = XSetIOErrorHandler(survivesLosingOurs);
    }
    XSetIOErrorExitHandler(c.display, noteLost, &c.lost);
    if (!XShmQueryExtension(c.display)) return declined("the X server has no MIT-SHM");
    c.window = info.info.x11.window;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(c.display, c.window, &attributes)) return declined("the window has no attributes");
    c.visual = attributes.visual;
    c.depth = attributes.depth;
    // A trial of the window's size, which also tells whether the server takes our memory.
    if (auto why = c.makeMemory(std::max(1, attributes.width), std::max(1, attributes.height))) return declined(*why);
    c.gc = XCreateGC(c.display, c.window, 0, nullptr);
    log.line("desktop: frames go from shared memory of our own to the X server (depth " + std::to_string(c.depth) +
             ")");
    return std::unique_ptr<X11Presenter>(new X11Presenter(std::move(connection)));
}

X11Presenter::X11Presenter(std::unique_ptr<Connection> connection) : connection_(std::move(connection)) {}

X11Presenter::~X11Presenter() = default;

const X11Presenter::Memory* X11Presenter::memoryFor(int width, int height) {
    Connection& c = *connection_;
    if (c.lost) return nullptr;
    if (c.memory.width == width && c.memory.height == height) return &c.memory;
    c.freeMemory();
    if (auto why = c.makeMemory(width, height)) {
        c.failed(*why);
        return nullptr;
    }
    return &c.memory;
}

// The server may still be reading the memory as the next frame is drawn in it. That frame draws
// only where it then pushes again, so a late read can show some of its pixels a frame early, and
// the window still ends with the last frame whole.
bool X11Presenter::push(const std::vector<PixelRect>& rects) {
    Connection& c = *connection_;
    for (const PixelRect& r : rects)
        XShmPutImage(c.display, c.window, c.gc, c.image, r.x, r.y, r.x, r.y, unsigned(r.width), unsigned(r.height),
                     False);
    XFlush(c.display);
    return c.connected();
}

bool X11Presenter::caughtUp() { return connection_->caughtUp(); }

}  // namespace rt::desktop
