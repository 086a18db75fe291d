// The host window on X11: a plain top-level window on a display connection of its own.
#include "host_window.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "host_error.h"

namespace zu::host {
namespace {

// The position and width of a colour mask of the visual, to read 8 bits out of a pixel.
struct Channel {
    // Counts the mask's trailing zeros into shift and keeps the remaining run of ones in max. For
    // mask 0xF800, shift is 11 and max is 31.
    explicit Channel(unsigned long mask) {
        while (mask && !(mask & 1)) {
            mask >>= 1;
            ++shift;
        }
        max = mask;
    }
    std::uint32_t eightBits(unsigned long pixel) const {
        // Scales the channel to 0..255: with max 31, 16 gives 16 × 255 / 31 = 131 and 31 gives
        // 255. An empty mask gives 0.
        return max ? static_cast<std::uint32_t>(((pixel >> shift) & max) * 255 / max) : 0;
    }
    int shift = 0;
    unsigned long max = 0;
};

class X11HostWindow : public HostWindow {
public:
    X11HostWindow(Display* display, const std::string& title, int width, int height)
        : display(display) {
        const int screen = DefaultScreen(display);
        window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0,
                                     static_cast<unsigned>(width), static_cast<unsigned>(height), 0,
                                     0, BlackPixel(display, screen));
        XStoreName(display, window, title.c_str());
        // With WM_DELETE_WINDOW registered, the window manager sends a ClientMessage on close
        // instead of killing the connection; processEvents watches for it.
        deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
        XSetWMProtocols(display, window, &deleteWindow, 1);
        XSelectInput(display, window, StructureNotifyMask);
        XMapRaised(display, window);
        // Waits until the server has handled the map, so the window exists before the editor is
        // opened inside it.
        XSync(display, False);
    }
    ~X11HostWindow() override {
        XDestroyWindow(display, window);
        // The window owns the display connection that openHostWindow opened for it.
        XCloseDisplay(display);
    }

    // An X window is an integer ID, passed through the void* handle.
    void* nativeHandle() const override { return reinterpret_cast<void*>(window); }

    void resize(int width, int height) override {
        XResizeWindow(display, window, static_cast<unsigned>(width), static_cast<unsigned>(height));
        XSync(display, False);
    }

    bool processEvents() override {
        // XPending flushes and counts queued events without blocking. Once closed is set it stays
        // set.
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == ClientMessage &&
                static_cast<Atom>(event.xclient.data.l[0]) == deleteWindow)
                closed = true;
        }
        return !closed;
    }

    RgbImage capture() override {
        // Makes sure every drawing request has been handled before the pixels are read.
        XSync(display, False);
        XWindowAttributes attributes;
        XGetWindowAttributes(display, window, &attributes);
        XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                                  static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
        if (!image) throw HostError("cannot read the window's pixels");
        const Channel red(attributes.visual->red_mask), green(attributes.visual->green_mask),
            blue(attributes.visual->blue_mask);
        RgbImage picture{attributes.width, attributes.height, {}};
        picture.pixels.reserve(static_cast<std::size_t>(picture.width) * picture.height);
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x) {
                const unsigned long pixel = XGetPixel(image, x, y);
                // Each channel is rescaled from the visual's layout into 0xRRGGBB, whatever the
                // depth.
                picture.pixels.push_back(red.eightBits(pixel) << 16 | green.eightBits(pixel) << 8 |
                                         blue.eightBits(pixel));
            }
        XDestroyImage(image);
        return picture;
    }

private:
    Display* display;
    Window window = 0;
    Atom deleteWindow = 0;
    bool closed = false;
};

} // namespace

std::unique_ptr<HostWindow> openHostWindow(const std::string& title, int width, int height) {
    Display* display = XOpenDisplay(nullptr);
    // With a null name, XOpenDisplay uses the DISPLAY environment variable.
    if (!display) throw HostError("cannot open the X display (is DISPLAY set?)");
    return std::make_unique<X11HostWindow>(display, title, width, height);
}

} // namespace zu::host
