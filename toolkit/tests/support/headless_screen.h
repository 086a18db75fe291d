// Test set-up without a display: forms open headless windows while it exists.
#pragma once

#include <string>

#include "forms.h"
#include "headless.h"

namespace testing_ui {

class HeadlessScreen {
public:
    HeadlessScreen();
    ~HeadlessScreen();
    HeadlessScreen(const HeadlessScreen&) = delete;
    HeadlessScreen& operator=(const HeadlessScreen&) = delete;

    // What to do when a form is shown modally; it must set a modal result.
    void OnModal(std::function<void(TForm&)> handler) { FWindows->OnModal = std::move(handler); }

    // Forms shown with ShowModalOver end in ProcessMessages, as in a plug-in on X11.
    void ModalInIdle() { FWindows->ModalInIdle = true; }
    // The desktop's scale that the window system reports.
    void SetDesktopScale(double scale) { FWindows->ScreenScale = scale; }

private:
    HeadlessWindowSystem* FWindows;
};

// The caption of the message label of a standard message box.
std::string MessageText(TForm& box);

// Writes a render for people to look at: <build>/renders/<name>.png. Returns the path.
std::string SaveRender(const TBitmap& bitmap, const std::string& name);

} // namespace testing_ui
