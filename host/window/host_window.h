// A host's top-level window for a plug-in's editor: the editor opens inside it. One file per
// platform defines it; the build picks the file. All calls on the thread that opened it.
#pragma once

#include <memory>
#include <string>

#include "png_file.h"

namespace zu::host {

class HostWindow {
public:
    virtual ~HostWindow() = default;
    // What effEditOpen takes as the parent: the native window handle.
    virtual void* nativeHandle() const = 0;
    virtual void resize(int width, int height) = 0;
    // Handles the window's waiting events without blocking; false once the user closed it.
    virtual bool processEvents() = 0;
    // The window's pixels as shown, the editor's included.
    virtual RgbImage capture() = 0;
};

// Opens and shows the window; throws HostError when there is no display.
std::unique_ptr<HostWindow> openHostWindow(const std::string& title, int width, int height);

} // namespace zu::host
