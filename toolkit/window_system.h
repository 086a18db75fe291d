// What a form needs of the platform's windows. The X11 implementation draws into real windows;
// the headless one keeps forms in memory for tests and renders.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "classes.h"

class TForm;

// A native handle: an X11 window id, zero for none.
using TNativeWindow = std::uintptr_t;

class NativeWindow {
public:
    virtual ~NativeWindow() = default;
    // Asks for the form to be drawn again soon.
    virtual void Invalidate() = 0;
    // The screen position of the client area's top-left corner.
    virtual TPoint ClientOrigin() const = 0;
    virtual void SetClientSize(int width, int height) = 0;
    virtual TNativeWindow Handle() const = 0;
};

class WindowSystem {
public:
    virtual ~WindowSystem() = default;
    // Opens and shows the window of a form: inside the foreign window `parent`, or, when that
    // is zero, as a top-level window at `position` (screen coordinates).
    virtual std::unique_ptr<NativeWindow> OpenWindow(TForm& form, TNativeWindow parent,
                                                     TPoint position) = 0;
    // Handles events until the form's ModalResult is set.
    virtual void RunModal(TForm& form) = 0;
    // Whether forms shown with ShowModalOver are handled by ProcessEvents rather than by a loop
    // of their own (a plug-in's host may allow no nested loop).
    virtual bool ModalInProcessEvents() const { return false; }
    // Handles the events that are waiting, without blocking, and draws what needs it.
    virtual void ProcessEvents() = 0;
    virtual TSize ScreenSize() const = 0;
    // The desktop's scale (device pixels per logical pixel) where `window` is shown: its
    // density over 96 dots per inch; 1 when the system does not say.
    virtual double DesktopScale(TNativeWindow /*window*/) { return 1.0; }
    // Shows the platform's own message box with an OK button, modal to the toolkit's windows,
    // and returns once it is closed; false when the platform has none (the toolkit then shows
    // a form of its own).
    virtual bool ShowMessageBox(const std::string& /*text*/, const std::string& /*caption*/) {
        return false;
    }
};
