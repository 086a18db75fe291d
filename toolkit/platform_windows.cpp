// The platform seam on Windows: Win32 windows, text measured with GDI.
#include "platform.h"

#include "gdi_canvas.h"
#include "win32_window_system.h"

namespace {

// A memory context of the screen, deleted with its owner.
struct MemoryContext {
    MemoryContext() : dc(CreateCompatibleDC(nullptr)) {}
    ~MemoryContext() { DeleteDC(dc); }
    MemoryContext(const MemoryContext&) = delete;
    MemoryContext& operator=(const MemoryContext&) = delete;
    HDC dc;
};

// A GDI canvas on a memory context that it owns (the context outlives the canvas part).
class GdiMeasureCanvas : private MemoryContext, public GdiCanvas {
public:
    GdiMeasureCanvas() : GdiCanvas(dc) {}
};

} // namespace

std::unique_ptr<WindowSystem> OpenPlatformWindowSystem() {
    return OpenWin32WindowSystem();
}

std::unique_ptr<TCanvas> CreateMeasureCanvas() {
    return std::make_unique<GdiMeasureCanvas>();
}
