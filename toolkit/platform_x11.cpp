// The platform seam on Linux: X11 windows, text measured with cairo.
#include "platform.h"

#include <cairo.h>

#include "cairo_canvas.h"
#include "x11_window_system.h"

namespace {

// A cairo canvas on a one-pixel image that it owns.
class CairoMeasureCanvas : public CairoCanvas {
public:
    CairoMeasureCanvas()
        : CairoMeasureCanvas(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1)) {}
    ~CairoMeasureCanvas() override {
        cairo_destroy(FContext);
        cairo_surface_destroy(FSurface);
    }
    CairoMeasureCanvas(const CairoMeasureCanvas&) = delete;
    CairoMeasureCanvas& operator=(const CairoMeasureCanvas&) = delete;

private:
    explicit CairoMeasureCanvas(cairo_surface_t* surface)
        : CairoMeasureCanvas(surface, cairo_create(surface)) {}
    CairoMeasureCanvas(cairo_surface_t* surface, cairo_t* context)
        : CairoCanvas(context), FSurface(surface), FContext(context) {}

    cairo_surface_t* FSurface;
    cairo_t* FContext;
};

} // namespace

std::unique_ptr<WindowSystem> OpenPlatformWindowSystem() {
    return OpenX11WindowSystem();
}

std::unique_ptr<TCanvas> CreateMeasureCanvas() {
    return std::make_unique<CairoMeasureCanvas>();
}
