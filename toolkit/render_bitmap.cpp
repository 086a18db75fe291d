/*
 * Renders a control into a cairo RGB24 image and copies its pixels into a TBitmap, and writes a
 * TBitmap out through a cairo image as a PNG file. A form paints itself through PaintTo at its
 * pixel size; any other control is painted with its children, clipped to its client rectangle. The
 * cairo context is destroyed and the surface flushed before the pixels are read, so all drawing
 * has reached the buffer.
 */
#include "render_bitmap.h"

#include <cairo.h>

#include "cairo_canvas.h"
#include "forms.h"
#include "sysutils.h"

namespace {

// Owns an RGB24 image surface of the given size and destroys it on leaving scope, also when
// painting or writing throws.
struct ImageSurface {
    explicit ImageSurface(int width, int height)
        : surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height)) {}
    ~ImageSurface() { cairo_surface_destroy(surface); }
    ImageSurface(const ImageSurface&) = delete;
    ImageSurface& operator=(const ImageSurface&) = delete;
    cairo_surface_t* surface;
};

} // namespace

TBitmap RenderToBitmap(TControl& control) {
    auto* form = dynamic_cast<TForm*>(&control);
    // Sizes are raised to at least 1, so a control of zero width or height still gives a 1×1
    // image.
    const int width = std::max(form ? form->PixelWidth() : control.Width(), 1);
    const int height = std::max(form ? form->PixelHeight() : control.Height(), 1);
    ImageSurface image(width, height);
    cairo_t* cr = cairo_create(image.surface);
    {
        // The canvas lives in its own block so it is gone before cairo_destroy releases the
        // context it draws on.
        CairoCanvas canvas(cr);
        if (form) {
            form->PaintTo(canvas);
        } else {
            canvas.PushClip({0, 0}, control.ClientRect());
            PaintControl(control, canvas);
            canvas.PopClip();
        }
    }
    cairo_destroy(cr);
    cairo_surface_flush(image.surface);
    TBitmap bitmap(width, height);
    const unsigned char* data = cairo_image_surface_get_data(image.surface);
    const int stride = cairo_image_surface_get_stride(image.surface);
    for (int y = 0; y < height; ++y) {
        // Rows lie stride bytes apart, which can exceed width times four, so each row start comes
        // from the stride; RGB24 keeps a pixel in a 32-bit word whose top byte is unused, hence
        // the 24-bit mask.
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < width; ++x)
            bitmap.SetPixel(x, y, row[x] & 0xFFFFFF);
    }
    return bitmap;
}

void SaveToPng(const TBitmap& bitmap, const std::string& path) {
    ImageSurface image(bitmap.Width(), bitmap.Height());
    unsigned char* data = cairo_image_surface_get_data(image.surface);
    const int stride = cairo_image_surface_get_stride(image.surface);
    for (int y = 0; y < bitmap.Height(); ++y) {
        auto* row =
            reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < bitmap.Width(); ++x)
            row[x] = bitmap.Pixel(x, y);
    }
    // Tells cairo its buffer was written directly before the PNG is encoded from it.
    cairo_surface_mark_dirty(image.surface);
    if (cairo_surface_write_to_png(image.surface, path.c_str()) != CAIRO_STATUS_SUCCESS)
        throw Exception("cannot write " + path);
}
