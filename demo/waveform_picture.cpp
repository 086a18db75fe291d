/*
 * Draws one rendering as a PNG with Cairo: a title, then three lanes from top to bottom, each a
 * caption over a left and a right strip. The whole input and the whole output are drawn as
 * per-column envelopes. The zoom lane draws the stretch chosen by chooseZoomSpan as lines, with
 * the output read from its lag on. laneTop and stripOf derive every pixel row from the constants,
 * and the tests use stripOf to find the strips in the written file.
 */
#include "waveform_picture.h"

#include <cairo.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "zoom_span.h"

namespace zu::demo {

namespace {

constexpr int kStripHeight = 80;
constexpr int kStripGap = 6;
// Two strips with the gap between them: 166 rows.
constexpr int kLaneHeight = 2 * kStripHeight + kStripGap;
constexpr int kMargin = 30;
constexpr int kCaptionHeight = 18;
constexpr int kFirstLaneTop = 45;
constexpr int kLaneCount = 3;

struct Colour {
    double r, g, b;
};

constexpr Colour kInputColour{0.45, 0.45, 0.45};
constexpr Colour kOutputColour{0.05, 0.35, 0.8};

int laneTop(Lane lane) {
    // Each lane takes 18 + 166 + 30 = 214 rows, so the lanes start at 45, 259 and 473.
    return kFirstLaneTop + static_cast<int>(lane) * (kCaptionHeight + kLaneHeight + kMargin);
}

void drawStrip(cairo_t* cr, const Strip& strip, const char* channel) {
    cairo_set_source_rgb(cr, 0.97, 0.97, 0.97);
    cairo_rectangle(cr, kMargin, strip.top, kPictureWidth - 2 * kMargin, strip.height);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.75, 0.75, 0.75);
    cairo_set_line_width(cr, 1.0);
    // The half-pixel offset centres the 1-pixel line on one row instead of spreading it across
    // two.
    cairo_move_to(cr, kMargin, strip.top + strip.height / 2 + 0.5);
    cairo_line_to(cr, kPictureWidth - kMargin, strip.top + strip.height / 2 + 0.5);
    cairo_stroke(cr);
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    // The channel letter sits in the left margin, level with the middle line.
    cairo_move_to(cr, 8, strip.top + strip.height / 2 + 4);
    cairo_show_text(cr, channel);
}

// The lane's caption above its two strips.
void drawLane(cairo_t* cr, Lane lane, const std::string& caption) {
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    cairo_move_to(cr, kMargin, laneTop(lane) + kCaptionHeight - 5);
    cairo_show_text(cr, caption.c_str());
    drawStrip(cr, stripOf(lane, 0), "L");
    drawStrip(cr, stripOf(lane, 1), "R");
}

double yOf(const Strip& strip, float v) {
    const double clipped = std::clamp(static_cast<double>(v), -1.0, 1.0);
    // Values are clamped to -1..1 and kept 2 pixels off the strip's edges: with 80 rows, 1 maps to
    // top + 2 and -1 to top + 78.
    return strip.top + strip.height / 2.0 - clipped * (strip.height / 2.0 - 2);
}

// Minimum and maximum of each pixel column: the envelope of a long stretch.
void drawEnvelope(cairo_t* cr, const Strip& strip, const std::vector<float>& samples,
                  Colour colour) {
    const std::size_t columns = kPictureWidth - 2 * kMargin;
    cairo_set_source_rgb(cr, colour.r, colour.g, colour.b);
    cairo_set_line_width(cr, 1.0);
    // The empty check lets an empty channel draw nothing rather than take the minimum of no
    // samples.
    for (std::size_t x = 0; x < columns && !samples.empty(); ++x) {
        const std::size_t from = samples.size() * x / columns;
        // Each of the 1140 columns takes its share of the samples. With fewer samples than
        // columns, to is raised to from + 1 so the range is never empty: 570 samples give each
        // sample two columns.
        const std::size_t to = std::max(from + 1, samples.size() * (x + 1) / columns);
        const auto [lo, hi] = std::minmax_element(samples.begin() + static_cast<long>(from),
                                                  samples.begin() + static_cast<long>(to));
        // The half-pixel extension keeps a column whose minimum equals its maximum visible as a
        // 1-pixel mark.
        cairo_move_to(cr, kMargin + static_cast<double>(x) + 0.5, yOf(strip, *hi) - 0.5);
        cairo_line_to(cr, kMargin + static_cast<double>(x) + 0.5, yOf(strip, *lo) + 0.5);
    }
    cairo_stroke(cr);
}

// The samples from..from+count as a line.
void drawLine(cairo_t* cr, const Strip& strip, const std::vector<float>& samples, std::size_t from,
              std::size_t count, Colour colour) {
    cairo_set_source_rgb(cr, colour.r, colour.g, colour.b);
    cairo_set_line_width(cr, 1.5);
    const double span = kPictureWidth - 2 * kMargin;
    for (std::size_t i = 0; i < count && from + i < samples.size(); ++i) {
        // Sample i lands at i / (count - 1) of the width, so the first and last samples touch the
        // margins; 1102 samples give about 1.035 pixels each. Drawing stops where the samples run
        // out.
        const double x = kMargin + span * static_cast<double>(i) / static_cast<double>(count - 1);
        if (i == 0)
            cairo_move_to(cr, x, yOf(strip, samples[from]));
        else
            cairo_line_to(cr, x, yOf(strip, samples[from + i]));
    }
    cairo_stroke(cr);
}

} // namespace

Strip stripOf(Lane lane, int channel) {
    // The input lane's left strip starts at 45 + 18 = 63 and its right strip at 63 + 86 = 149.
    return {laneTop(lane) + kCaptionHeight + channel * (kStripHeight + kStripGap), kStripHeight};
}

void drawWaveforms(const std::string& pngPath, const std::string& title,
                   const host::StereoSignal& input, const host::StereoSignal& output,
                   int sampleRate) {
    // 473 + 18 + 166 + 30 gives 687 rows.
    const int height = laneTop(Lane::zoom) + kCaptionHeight + kLaneHeight + kMargin;
    // The height is counted from the zoom lane, so that lane must be the last.
    static_assert(static_cast<int>(Lane::zoom) == kLaneCount - 1);
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, kPictureWidth, height),
        cairo_surface_destroy);
    std::unique_ptr<cairo_t, decltype(&cairo_destroy)> context(cairo_create(surface.get()),
                                                               cairo_destroy);
    cairo_t* cr = context.get();
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_select_font_face(cr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL,
                           CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 13);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_move_to(cr, kMargin, 20);
    cairo_show_text(cr, title.c_str());

    const std::vector<float>* in[] = {&input.left, &input.right};
    const std::vector<float>* out[] = {&output.left, &output.right};
    drawLane(cr, Lane::input, "input");
    drawLane(cr, Lane::output, "output");
    for (int c = 0; c < 2; ++c) {
        drawEnvelope(cr, stripOf(Lane::input, c), *in[c], kInputColour);
        drawEnvelope(cr, stripOf(Lane::output, c), *out[c], kOutputColour);
    }

    // Input in grey and output in blue, the output moved back by its lag so that each stretch
    // of input lies over what it became.
    const ZoomSpan zoom = chooseZoomSpan(input, output, sampleRate);
    std::string caption =
        "25 ms near the middle where both channels of the output sound: input grey, output blue";
    if (zoom.lag > 0)
        caption += " (moved back by its lag of " + std::to_string(zoom.lag) + " samples)";
    drawLane(cr, Lane::zoom, caption);
    for (int c = 0; c < 2; ++c) {
        drawLine(cr, stripOf(Lane::zoom, c), *in[c], zoom.from, zoom.count, kInputColour);
        drawLine(cr, stripOf(Lane::zoom, c), *out[c], zoom.from + zoom.lag, zoom.count,
                 kOutputColour);
    }

    // The file is written only after all the drawing. If writing fails, the unique_ptrs still free
    // the surface and context as the exception leaves.
    if (cairo_surface_write_to_png(surface.get(), pngPath.c_str()) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot write picture '" + pngPath + "'");
}

} // namespace zu::demo
