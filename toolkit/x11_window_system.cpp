/*
 * Connects the toolkit's forms to an X server through Xlib. Each form gets one X window, either
 * top-level or placed inside a host's window, and is drawn by rendering it to a bitmap and copying
 * the pixels into the window. X11WindowSystem keeps a map from X window id to the X11Window that
 * wraps it; each window adds itself in its constructor and removes itself in its destructor, and
 * events are routed to forms through that map. Painting is lazy: an Expose or Invalidate only
 * marks a window dirty, and the next pass after events are handled paints the dirty windows.
 * RunModal keeps looping on its own until the form has a result, while ProcessEvents does one pass
 * and returns, for hosts that call it repeatedly.
 */
#include "x11_window_system.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <map>
#include <string>

#include "ansi.h"
#include "forms.h"
#include "render_bitmap.h"
#include "sysutils.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xresource.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <poll.h>

namespace {

// Xlib ignores the handler's return value; with this handler every error is dropped.
int ignoreErrors(Display*, XErrorEvent*) {
    return 0;
}

// Runs f with X errors ignored (a foreign parent may already be gone), leaving the handler as
// it was.
template <class F> void withErrorsIgnored(Display* display, F&& f) {
    // The first sync sends earlier errors to the previous handler, and the second collects f's
    // errors while this handler is still installed.
    XSync(display, False);
    auto previous = XSetErrorHandler(ignoreErrors);
    f();
    XSync(display, False);
    XSetErrorHandler(previous);
}

// Alt is read from Mod1. Lock and the other modifiers are dropped.
TShiftState shiftState(unsigned state) {
    TShiftState shift;
    if (state & ShiftMask) shift << ssShift;
    if (state & ControlMask) shift << ssCtrl;
    if (state & Mod1Mask) shift << ssAlt;
    if (state & Button1Mask) shift << ssLeft;
    if (state & Button2Mask) shift << ssMiddle;
    if (state & Button3Mask) shift << ssRight;
    return shift;
}

// The wheel's buttons: a notch away from the user, and one towards.
constexpr unsigned kWheelUp = 4;
constexpr unsigned kWheelDown = 5;

// The toolkit's code of a key, or 0 for keys it has none for.
TKey keyCode(KeySym symbol) {
    // Keypad keys give the same codes as the main keys, so keypad Enter reads as Return. The ISO
    // left tab keysym also counts as Tab.
    switch (symbol) {
    case XK_Tab:
    case XK_ISO_Left_Tab:
        return vkTab;
    case XK_BackSpace:
        return vkBack;
    case XK_Return:
    case XK_KP_Enter:
        return vkReturn;
    case XK_Escape:
        return vkEscape;
    case XK_Page_Up:
    case XK_KP_Page_Up:
        return vkPrior;
    case XK_Page_Down:
    case XK_KP_Page_Down:
        return vkNext;
    case XK_Home:
    case XK_KP_Home:
        return vkHome;
    case XK_End:
    case XK_KP_End:
        return vkEnd;
    case XK_Left:
    case XK_KP_Left:
        return vkLeft;
    case XK_Up:
    case XK_KP_Up:
        return vkUp;
    case XK_Right:
    case XK_KP_Right:
        return vkRight;
    case XK_Down:
    case XK_KP_Down:
        return vkDown;
    default:
        return 0;
    }
}

// Returns false for any button other than 1 to 3, including the wheel buttons 4 and 5, and leaves
// result and flag as they were.
bool mouseButton(unsigned button, TMouseButton& result, TShiftStateFlag& flag) {
    switch (button) {
    case Button1:
        result = mbLeft, flag = ssLeft;
        return true;
    case Button2:
        result = mbMiddle, flag = ssMiddle;
        return true;
    case Button3:
        result = mbRight, flag = ssRight;
        return true;
    default:
        return false;
    }
}

// Where an 8-bit colour value goes in a pixel of the visual: the mask's position and width.
class PixelChannel {
public:
    // Finds the lowest set bit, then counts the contiguous bits above it. For mask 0xF800 that
    // gives shift 11 and 5 bits. For a 10-bit mask 0x3FF00000 it gives 8 bits at shift 22. A zero
    // mask leaves FBits at 0.
    explicit PixelChannel(unsigned long mask) {
        if (mask == 0) return;
        while (!(mask >> FShift & 1))
            ++FShift;
        int width = 0;
        while (mask >> (FShift + width) & 1)
            ++width;
        FBits = std::min(width, 8);
        FShift += width - FBits; // the value's top bits go to the top of the mask
    }
    // Keeps the top FBits bits of the value's low byte. With mask 0xF800, the value 0xFF becomes
    // 0x1F << 11 = 0xF800, and 0x80 becomes 0x8000.
    unsigned long Place(std::uint32_t value) const {
        return FBits == 0 ? 0ul
                          : static_cast<unsigned long>((value & 0xFF) >> (8 - FBits)) << FShift;
    }

private:
    int FShift = 0;
    int FBits = 0;
};

class X11WindowSystem;

// Owns one X window and its GC for as long as the form's native window exists.
class X11Window : public NativeWindow {
public:
    X11Window(X11WindowSystem& system, TForm& form, TNativeWindow parent, TPoint position);
    ~X11Window() override;

    // Only marks the window; the next PaintAll does the drawing.
    void Invalidate() override { FDirty = true; }
    TPoint ClientOrigin() const override;
    void SetClientSize(int width, int height) override;
    TNativeWindow Handle() const override { return FWindow; }

    TForm& Form() { return FForm; }
    void PaintIfDirty();

private:
    void SetTopLevelProperties(TPoint position);
    // A window inside a host's window keeps its size: the host sizes its own window from these
    // hints.
    void SetFixedSizeHints(int width, int height);

    X11WindowSystem& FSystem;
    TForm& FForm;
    Window FWindow = 0;
    Visual* FVisual = nullptr;
    int FDepth = 0;
    GC FGC = nullptr;
    // Starts true so that the first pass paints a new window.
    bool FDirty = true;
};

class X11WindowSystem : public WindowSystem {
public:
    // Takes ownership of the display, which the destructor closes.
    explicit X11WindowSystem(Display* display) : FDisplay(display) {
        FProtocols = XInternAtom(display, "WM_PROTOCOLS", False);
        // A held key repeats its press only: its release ends the gesture once.
        XkbSetDetectableAutoRepeat(display, True, nullptr);
        FDeleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    }
    // Every X11Window must be destroyed before this, because its destructor still uses the
    // connection.
    ~X11WindowSystem() override { XCloseDisplay(FDisplay); }

    std::unique_ptr<NativeWindow> OpenWindow(TForm& form, TNativeWindow parent,
                                             TPoint position) override {
        return std::make_unique<X11Window>(*this, form, parent, position);
    }

    // The result is checked again after events, so a close does not paint or wait once more.
    // Requests are flushed before sleeping. The poll waits up to 100 ms, and only when Xlib has
    // nothing queued, so the result is rechecked at least that often.
    void RunModal(TForm& form) override {
        while (form.ModalResult() == mrNone) {
            HandlePending();
            if (form.ModalResult() != mrNone) break;
            PaintAll();
            XFlush(FDisplay);
            pollfd fd{ConnectionNumber(FDisplay), POLLIN, 0};
            if (!XPending(FDisplay)) poll(&fd, 1, 100);
        }
    }

    // A plug-in's dialogs live in the host's idle calls: no loop may hold the host's thread.
    bool ModalInProcessEvents() const override { return true; }

    // Does one pass without blocking.
    void ProcessEvents() override {
        HandlePending();
        PaintAll();
        XFlush(FDisplay);
    }

    // Size in pixels of the default screen.
    TSize ScreenSize() const override {
        const int screen = DefaultScreen(FDisplay);
        return {DisplayWidth(FDisplay, screen), DisplayHeight(FDisplay, screen)};
    }

    // The desktop's Xft.dpi resource over 96, read from the root window as it is now.
    double DesktopScale(TNativeWindow) override {
        Atom type = 0;
        int format = 0;
        unsigned long length = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        // The length is counted in 4-byte units, so at most 256 KiB of the property is read. If
        // the property is missing the scale is 1.0.
        if (XGetWindowProperty(FDisplay, DefaultRootWindow(FDisplay), XA_RESOURCE_MANAGER, 0,
                               1 << 16, False, XA_STRING, &type, &format, &length, &after,
                               &data) != Success ||
            !data)
            return 1.0;
        // The copy lets the data be freed before parsing, and it gives Xrm a NUL-terminated
        // string.
        const std::string resources(reinterpret_cast<const char*>(data), length);
        XFree(data);
        XrmInitialize();
        XrmDatabase database = XrmGetStringDatabase(resources.c_str());
        if (!database) return 1.0;
        double scale = 1.0;
        char* kind = nullptr;
        XrmValue value;
        if (XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &kind, &value) && value.addr) {
            const std::string_view text(value.addr);
            double dpi = 0;
            // If parsing fails, from_chars leaves dpi at 0 and the scale stays 1.0. For example,
            // "Xft.dpi: 144" gives 1.5.
            std::from_chars(text.data(), text.data() + text.size(), dpi);
            if (dpi > 0) scale = dpi / 96.0;
        }
        XrmDestroyDatabase(database);
        return scale;
    }

    Display* Connection() const { return FDisplay; }
    Atom DeleteWindowAtom() const { return FDeleteWindow; }
    // A second Add with the same id replaces the first entry.
    void Add(Window window, X11Window* w) { FWindows[window] = w; }
    void Remove(Window window) { FWindows.erase(window); }

private:
    void HandlePending() {
        while (XPending(FDisplay)) {
            XEvent event;
            XNextEvent(FDisplay, &event);
            // Only the newest of a run of moves matters; events after the run keep their place.
            while (event.type == MotionNotify && XPending(FDisplay)) {
                XEvent next;
                XPeekEvent(FDisplay, &next);
                // The run stops at any other event type or at another window's motion. For
                // example, moves on A, A, then a press, then a move on A merge the first two and
                // keep the last separate.
                if (next.type != MotionNotify || next.xmotion.window != event.xmotion.window) break;
                XNextEvent(FDisplay, &event);
            }
            Dispatch(event);
        }
    }

    void PaintAll() {
        // Painting never opens or closes windows, so the map stays as it is meanwhile.
        for (auto& [window, w] : FWindows)
            w->PaintIfDirty();
    }

    // Events for windows not in the map are dropped. button and flag get real values only when
    // mouseButton succeeds.
    void Dispatch(const XEvent& event) {
        auto found = FWindows.find(event.xany.window);
        if (found == FWindows.end()) return;
        X11Window& w = *found->second;
        TMouseButton button = mbLeft;
        TShiftStateFlag flag = ssLeft;
        switch (event.type) {
        case Expose:
            w.Invalidate();
            break;
        case ButtonPress:
            // X reports each wheel notch as a press of button 4 or 5: up gives +1 and down gives
            // -1.
            if (event.xbutton.button == kWheelUp || event.xbutton.button == kWheelDown) {
                w.Form().HandleMouseWheel(shiftState(event.xbutton.state),
                                          event.xbutton.button == kWheelUp ? 1 : -1,
                                          {event.xbutton.x, event.xbutton.y});
            } else if (mouseButton(event.xbutton.button, button, flag)) {
                // The keys go where the user pressed last.
                withErrorsIgnored(FDisplay, [&] {
                    XSetInputFocus(FDisplay, event.xbutton.window, RevertToParent,
                                   event.xbutton.time);
                });
                // X gives the state from before the press, so the pressed button's flag is added
                // here; a release removes it with >>. A plain left press gives {ssLeft}.
                w.Form().HandleMouseDown(button, shiftState(event.xbutton.state) << flag,
                                         {event.xbutton.x, event.xbutton.y});
            }
            break;
        case KeyPress:
        case KeyRelease: {
            // The event is copied because XLookupString takes a non-const pointer.
            XKeyEvent key = event.xkey;
            char text[8] = {};
            KeySym symbol = NoSymbol;
            // The size minus one keeps a terminating zero in the buffer.
            const int length = XLookupString(&key, text, sizeof text - 1, &symbol, nullptr);
            const TShiftState shift = shiftState(key.state);
            const TKey code = keyCode(symbol);
            // A release reports only keys that have a code, and never produces text.
            if (event.type == KeyRelease) {
                if (code) w.Form().HandleKeyUp(code, shift);
                break;
            }
            if (code) w.Form().HandleKeyDown(code, shift);
            // Only printable ASCII from 0x20 to 0x7E becomes a key press. Return's "\r" is left to
            // keyCode.
            if (length == 1 && text[0] >= ' ' && text[0] < 0x7F) w.Form().HandleKeyPress(text[0]);
            break;
        }
        case ButtonRelease:
            // Wheel releases, buttons 4 and 5, are dropped here.
            if (mouseButton(event.xbutton.button, button, flag))
                w.Form().HandleMouseUp(button, shiftState(event.xbutton.state) >> flag,
                                       {event.xbutton.x, event.xbutton.y});
            break;
        case MotionNotify:
            w.Form().HandleMouseMove(shiftState(event.xmotion.state),
                                     {event.xmotion.x, event.xmotion.y});
            break;
        case ClientMessage:
            if (event.xclient.message_type == FProtocols &&
                static_cast<Atom>(event.xclient.data.l[0]) == FDeleteWindow)
                w.Form().HandleCloseRequest();
            break;
        default:
            break;
        }
    }

    Display* FDisplay;
    Atom FProtocols;
    Atom FDeleteWindow;
    // These pointers do not own the windows.
    std::map<Window, X11Window*> FWindows;
};

X11Window::X11Window(X11WindowSystem& system, TForm& form, TNativeWindow parent, TPoint position)
    : FSystem(system), FForm(form) {
    Display* display = system.Connection();
    const int screen = DefaultScreen(display);
    // A window inside a parent sits at 0,0, and the position is used only for a top-level window.
    const Window parentWindow = parent ? static_cast<Window>(parent) : RootWindow(display, screen);
    // Clamped to at least 1 because X rejects a zero width or height.
    const auto width = static_cast<unsigned>(std::max(form.PixelWidth(), 1));
    const auto height = static_cast<unsigned>(std::max(form.PixelHeight(), 1));
    const int x = parent ? 0 : position.X;
    const int y = parent ? 0 : position.Y;
    FWindow = XCreateSimpleWindow(display, parentWindow, x, y, width, height, 0, 0, 0);
    XSelectInput(display, FWindow,
                 ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                     KeyPressMask | KeyReleaseMask | StructureNotifyMask);
    if (parent)
        SetFixedSizeHints(static_cast<int>(width), static_cast<int>(height));
    else
        SetTopLevelProperties(position);
    // The window inherits its parent's visual. PaintIfDirty needs the visual and depth to build
    // images in the matching layout.
    XWindowAttributes attributes;
    XGetWindowAttributes(display, FWindow, &attributes);
    FVisual = attributes.visual;
    FDepth = attributes.depth;
    FGC = XCreateGC(display, FWindow, 0, nullptr);
    // Registered before mapping so that the Expose caused by mapping finds it.
    system.Add(FWindow, this);
    XMapRaised(display, FWindow);
    XFlush(display);
}

// The window leaves the map first, so no event reaches it while it is being torn down. Errors are
// ignored because a host may already have destroyed the parent, and the child with it.
X11Window::~X11Window() {
    FSystem.Remove(FWindow);
    XFreeGC(FSystem.Connection(), FGC);
    Display* display = FSystem.Connection();
    withErrorsIgnored(display, [&] { XDestroyWindow(display, FWindow); });
}

void X11Window::SetTopLevelProperties(TPoint position) {
    Display* display = FSystem.Connection();
    const std::string caption = FForm.Caption();
    const std::string utf8 = AnsiToUtf8(caption);
    // WM_NAME gets the caption's bytes unchanged, and _NET_WM_NAME gets its UTF-8 form.
    XChangeProperty(display, FWindow, XA_WM_NAME, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(caption.data()),
                    static_cast<int>(caption.size()));
    XChangeProperty(display, FWindow, XInternAtom(display, "_NET_WM_NAME", False),
                    XInternAtom(display, "UTF8_STRING", False), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(utf8.data()),
                    static_cast<int>(utf8.size()));

    XSizeHints* hints = XAllocSizeHints();
    // Both position flags are set so that the window manager uses the given x and y.
    hints->flags = USPosition | PPosition;
    hints->x = position.X;
    hints->y = position.Y;
    // Setting min equal to max keeps a window that is not sizeable at the form's size.
    if (FForm.BorderStyle() != bsSizeable) {
        hints->flags |= PMinSize | PMaxSize;
        hints->min_width = hints->max_width = FForm.PixelWidth();
        hints->min_height = hints->max_height = FForm.PixelHeight();
    }
    XSetWMNormalHints(display, FWindow, hints);
    XFree(hints);

    // The window manager asks before closing; the form decides.
    Atom deleteWindow = FSystem.DeleteWindowAtom();
    XSetWMProtocols(display, FWindow, &deleteWindow, 1);

    // Frame decorations and functions, in the Motif hints that window managers read.
    constexpr long kFunctions = 1, kDecorations = 2;
    constexpr long kFunctionMove = 4, kFunctionClose = 32;
    constexpr long kDecorBorder = 2, kDecorTitle = 8, kDecorMenu = 16;
    // Five longs: flags, functions, decorations, input mode, status. Move is always allowed. With
    // bsSingle and a system menu, functions are 4|32=36 and decorations 2|8|16=26. bsNone leaves
    // decorations at 0.
    long motif[5] = {kFunctions | kDecorations, kFunctionMove, 0, 0, 0};
    if (FForm.BorderIcons().Contains(biSystemMenu)) motif[1] |= kFunctionClose;
    if (FForm.BorderStyle() != bsNone) {
        motif[2] = kDecorBorder | kDecorTitle;
        if (FForm.BorderIcons().Contains(biSystemMenu)) motif[2] |= kDecorMenu;
    }
    Atom motifAtom = XInternAtom(display, "_MOTIF_WM_HINTS", False);
    // Xlib takes format-32 property data as an array of longs, so the count is 5 elements.
    XChangeProperty(display, FWindow, motifAtom, motifAtom, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(motif), 5);
}

TPoint X11Window::ClientOrigin() const {
    Display* display = FSystem.Connection();
    int x = 0;
    int y = 0;
    Window child = 0;
    // Window point 0,0 in root-window coordinates.
    XTranslateCoordinates(display, FWindow, DefaultRootWindow(display), 0, 0, &x, &y, &child);
    return {x, y};
}

void X11Window::SetFixedSizeHints(int width, int height) {
    XSizeHints* hints = XAllocSizeHints();
    hints->flags = PSize | PMinSize | PMaxSize | PBaseSize;
    hints->width = hints->min_width = hints->max_width = hints->base_width = width;
    hints->height = hints->min_height = hints->max_height = hints->base_height = height;
    XSetWMNormalHints(FSystem.Connection(), FWindow, hints);
    XFree(hints);
}

// Sizes of zero or less are ignored. A window inside a host also updates its fixed hints, so the
// host sees the new size.
void X11Window::SetClientSize(int width, int height) {
    if (width <= 0 || height <= 0) return;
    XResizeWindow(FSystem.Connection(), FWindow, static_cast<unsigned>(width),
                  static_cast<unsigned>(height));
    if (FForm.ParentWindow() != 0) SetFixedSizeHints(width, height);
    FDirty = true;
}

// The form is drawn in memory, as for a headless render, and the picture is put into the
// window in the visual's own pixel layout.
void X11Window::PaintIfDirty() {
    if (!FDirty) return;
    // The flag is cleared before rendering.
    FDirty = false;
    const TBitmap picture = RenderToBitmap(FForm);
    Display* display = FSystem.Connection();
    // The data pointer is null and the bytes per line are 0, so Xlib works out the row length; the
    // buffer is attached afterwards. It must come from malloc, because XDestroyImage frees it with
    // free.
    XImage* image = XCreateImage(display, FVisual, static_cast<unsigned>(FDepth), ZPixmap, 0,
                                 nullptr, static_cast<unsigned>(picture.Width()),
                                 static_cast<unsigned>(picture.Height()), 32, 0);
    if (!image) return;
    image->data = static_cast<char*>(std::malloc(static_cast<std::size_t>(image->bytes_per_line) *
                                                 static_cast<std::size_t>(picture.Height())));
    if (!image->data) {
        XDestroyImage(image);
        return;
    }
    const PixelChannel red(FVisual->red_mask), green(FVisual->green_mask), blue(FVisual->blue_mask);
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x) {
            // Each pixel is 0xRRGGBB, and the shifts bring each channel to the low byte, which
            // Place masks.
            const std::uint32_t rgb = picture.Pixel(x, y);
            XPutPixel(image, x, y, red.Place(rgb >> 16) | green.Place(rgb >> 8) | blue.Place(rgb));
        }
    // Copies the whole image to the window at 0,0.
    XPutImage(display, FWindow, FGC, image, 0, 0, 0, 0, static_cast<unsigned>(picture.Width()),
              static_cast<unsigned>(picture.Height()));
    XDestroyImage(image);
}

} // namespace

// XOpenDisplay(nullptr) reads the DISPLAY environment variable, and this throws if no connection
// is made.
std::unique_ptr<WindowSystem> OpenX11WindowSystem() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) throw Exception("cannot open the X display");
    return std::make_unique<X11WindowSystem>(display);
}
