// Text in the pictures, drawn with cairo.
#include <cairo.h>

#include <cmath>

#include "pictures.h"

namespace artwork {

void drawText(Picture& picture, const char* text, double centreX, double top, double emSize,
              Weight weight, std::uint32_t color, std::uint32_t outline, double outlineWidth) {
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, picture.width, picture.height);
    auto* data = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(surface));
    const int stride = cairo_image_surface_get_stride(surface) / 4;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            data[y * stride + x] = picture.at(x, y);
    cairo_surface_mark_dirty(surface);

    cairo_t* cr = cairo_create(surface);
    cairo_select_font_face(
        cr, "Liberation Sans",
        weight == Weight::BoldItalic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
        weight == Weight::Regular ? CAIRO_FONT_WEIGHT_NORMAL : CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, emSize);
    cairo_font_extents_t font;
    cairo_font_extents(cr, &font);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text, &extents);
    cairo_move_to(cr, std::round(centreX - extents.x_advance / 2), std::round(top + font.ascent));
    cairo_text_path(cr, text);
    auto source = [cr](std::uint32_t c) {
        cairo_set_source_rgb(cr, (c >> 16 & 0xFF) / 255.0, (c >> 8 & 0xFF) / 255.0,
                             (c & 0xFF) / 255.0);
    };
    if (outlineWidth > 0) {
        source(outline);
        cairo_set_line_width(cr, outlineWidth);
        cairo_stroke_preserve(cr);
    }
    source(color);
    cairo_fill(cr);
    cairo_destroy(cr);

    cairo_surface_flush(surface);
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            picture.at(x, y) = data[y * stride + x] & 0xFFFFFF;
    cairo_surface_destroy(surface);
}

} // namespace artwork
