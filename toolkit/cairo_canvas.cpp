/*
 * Implements the canvas on a cairo context that the caller keeps. Each shape converts its logical
 * coordinates to device pixels before calling cairo, and sets the colour from Brush or Font for
 * that one operation. PushClip and PopClip must be called in pairs: the first saves the cairo
 * state and moves the origin, and the second restores both. Text is converted to UTF-8 before
 * every cairo text call.
 */
#include "cairo_canvas.h"

#include <cairo.h>

#include <cmath>

#include "ansi.h"
#include "fonts.h"

CairoCanvas::CairoCanvas(cairo_t* cr) : FCr(cr) {
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
    // With hint metrics off, glyph advances stay fractional, and TextExtent rounds them itself.
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(FCr, options);
    cairo_font_options_destroy(options);
}

void CairoCanvas::PushClip(TPoint origin, const TRect& clip) {
    // The state is saved before clipping, so the restore in PopClip removes this clip; a cairo
    // clip can only narrow, never widen.
    cairo_save(FCr);
    MoveOrigin(origin);
    // clip is given in the coordinates of the new origin.
    const TRect d = DeviceRect(clip);
    cairo_rectangle(FCr, d.Left, d.Top, d.Width(), d.Height());
    cairo_clip(FCr);
}

void CairoCanvas::PopClip() {
    cairo_restore(FCr);
    // Undoes PushClip's two steps in reverse order.
    RestoreOrigin();
}

void CairoCanvas::SetColor(TColor color) {
    const std::uint32_t rgb = ColorToRGB(color);
    // Red sits in bits 16..23 of ColorToRGB's result; for example 0x336699 gives 0.2, 0.4, 0.6.
    cairo_set_source_rgb(FCr, (rgb >> 16 & 0xFF) / 255.0, (rgb >> 8 & 0xFF) / 255.0,
                         (rgb & 0xFF) / 255.0);
}

void CairoCanvas::FillRect(const TRect& rect) {
    // An empty or inverted rectangle draws nothing.
    if (rect.Width() <= 0 || rect.Height() <= 0) return;
    SetColor(Brush.Color);
    const TRect d = DeviceRect(rect);
    cairo_rectangle(FCr, d.Left, d.Top, d.Width(), d.Height());
    cairo_fill(FCr);
}

void CairoCanvas::Polygon(std::span<const TPoint> points) {
    if (points.empty()) return;
    SetColor(Brush.Color);
    cairo_move_to(FCr, DeviceXf(points[0].X), DeviceYf(points[0].Y));
    // close_path joins the last point back to the first; a single point encloses no area to fill.
    for (const TPoint& p : points.subspan(1))
        cairo_line_to(FCr, DeviceXf(p.X), DeviceYf(p.Y));
    cairo_close_path(FCr);
    cairo_fill(FCr);
}

double CairoCanvas::SelectFont(double scale) {
    const ResolvedFont font = ResolveFont(Font);
    cairo_set_font_face(FCr, font.face);
    // The em size and the ascent are multiplied by the same scale, so the returned ascent matches
    // the selected size.
    cairo_set_font_size(FCr, font.emSize * scale);
    return font.ascent * scale;
}

void CairoCanvas::TextOut(int X, int Y, const std::string& text) {
    const double ascent = SelectFont(Scale());
    SetColor(Font.Color());
    // cairo places text on its baseline, so the top edge Y is moved down by the ascent rounded to
    // whole pixels; for example an ascent of 11.6 becomes 12.
    cairo_move_to(FCr, DeviceX(X), DeviceY(Y) + std::round(ascent));
    cairo_show_text(FCr, AnsiToUtf8(text).c_str());
}

TSize CairoCanvas::TextExtent(const std::string& text) {
    // Measuring at scale 1.0 gives the extent in logical units, whatever the canvas scale; the
    // height is the font's cell height, not a measured one.
    SelectFont(1.0);
    cairo_text_extents_t extents;
    cairo_text_extents(FCr, AnsiToUtf8(text).c_str(), &extents);
    return {static_cast<int>(std::lround(extents.x_advance)), ResolveFont(Font).cellHeight};
}

void CairoCanvas::DrawBitmap(const TBitmap& picture, const TRect& src, const TRect& dst,
                             std::optional<std::uint32_t> transparent) {
    if (src.Width() <= 0 || src.Height() <= 0 || dst.Width() <= 0 || dst.Height() <= 0) return;
    // The result can still be empty, so it is checked again below.
    const auto [source, part] = SourceAtScale(picture, src);
    const TRect d = DeviceRect(dst);
    if (part.Width() <= 0 || part.Height() <= 0 || d.Width() <= 0 || d.Height() <= 0) return;
    cairo_surface_t* image =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, part.Width(), part.Height());
    const int stride = cairo_image_surface_get_stride(image);
    unsigned char* data = cairo_image_surface_get_data(image);
    for (int y = 0; y < part.Height(); ++y) {
        auto* row =
            reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < part.Width(); ++x) {
            const std::uint32_t rgb = source->Pixel(part.Left + x, part.Top + y);
            // A pixel equal to the transparent colour becomes all zero, fully transparent; every
            // other pixel gets full alpha.
            row[x] = transparent && rgb == *transparent ? 0u : 0xFF000000u | rgb;
        }
    }
    // Required after writing the surface's pixels directly, before cairo reads them.
    cairo_surface_mark_dirty(image);
    cairo_save(FCr);
    // cairo_paint covers the whole clip, so this clip keeps the paint inside d.
    cairo_rectangle(FCr, d.Left, d.Top, d.Width(), d.Height());
    cairo_clip(FCr);
    cairo_translate(FCr, d.Left, d.Top);
    // Stretches part onto d; a part 16 pixels wide drawn into 32 device pixels scales by 2.0.
    cairo_scale(FCr, static_cast<double>(d.Width()) / part.Width(),
                static_cast<double>(d.Height()) / part.Height());
    cairo_set_source_surface(FCr, image, 0, 0);
    // Nearest filtering keeps pixels sharp and stops edges from blending into transparent
    // neighbours.
    cairo_pattern_set_filter(cairo_get_source(FCr), CAIRO_FILTER_NEAREST);
    cairo_paint(FCr);
    cairo_restore(FCr);
    // The surface is released only after the restore has dropped it as the source.
    cairo_surface_destroy(image);
}
