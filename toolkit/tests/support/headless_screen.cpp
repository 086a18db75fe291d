/*
 * Installs a headless window system for the lifetime of a test and adds helpers that read a
 * message box's text and save renders as PNG files.
 */
#include "headless_screen.h"

#include <filesystem>
#include <stdexcept>

#include "render_bitmap.h"

namespace testing_ui {

HeadlessScreen::HeadlessScreen() {
    auto windows = std::make_unique<HeadlessWindowSystem>();
    // The pointer is taken before the move, which empties windows; the screen keeps it to reach
    // the system after Application takes ownership.
    FWindows = windows.get();
    Application().SetWindowSystem(std::move(windows));
}

HeadlessScreen::~HeadlessScreen() {
    Application().SetWindowSystem(nullptr);
}

std::string MessageText(TForm& box) {
    auto* message = dynamic_cast<TLabel*>(box.FindComponent("Message"));
    if (!message) throw std::logic_error("the form is no message box");
    return message->Caption();
}

std::string SaveRender(const TBitmap& bitmap, const std::string& name) {
    std::filesystem::create_directories(ZU_RENDER_DIR);
    const std::string path = std::string(ZU_RENDER_DIR) + "/" + name + ".png";
    SaveToPng(bitmap, path);
    return path;
}

} // namespace testing_ui
