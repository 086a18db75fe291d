// A window system without a display: forms keep their windows in memory, input comes from the
// caller, and a modal form is handed to OnModal, which must end it (for example by clicking
// one of its buttons through the form's input).
#pragma once

#include <functional>

#include "window_system.h"

class HeadlessWindowSystem : public WindowSystem {
public:
    std::unique_ptr<NativeWindow> OpenWindow(TForm& form, TNativeWindow parent,
                                             TPoint position) override;
    // Throws std::logic_error when no OnModal is set or it leaves the form open.
    void RunModal(TForm& form) override;
    void ProcessEvents() override {}
    bool ModalInProcessEvents() const override { return ModalInIdle; }
    double DesktopScale(TNativeWindow) override { return ScreenScale; }
    TSize ScreenSize() const override { return {1024, 768}; }

    std::function<void(TForm&)> OnModal;
    // Whether forms shown with ShowModalOver stay open after it returns and end in
    // ProcessMessages, as in a plug-in on X11, rather than through OnModal.
    bool ModalInIdle = false;
    // What DesktopScale answers.
    double ScreenScale = 1.0;

private:
    TNativeWindow FNextHandle = 1;
};
