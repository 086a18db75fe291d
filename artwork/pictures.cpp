/*
 * Draws the editor's pictures into Picture buffers of packed 0xRRGGBB pixels at a chosen scale.
 * Each draw function makes a ScaledPicture at its logical size, which rounds logical rectangles to
 * device pixels for fills and maps each device pixel back to a logical position for per-pixel
 * shading, then returns the inner Picture. drawHelpSlider builds on the others: it pastes the
 * slider scale and knob into a framed picture and writes labels over them through drawText.
 * Shading values are clamped per channel by rgb, so formulas may stray outside 0..255.
 */
#include "pictures.h"

#include <algorithm>
#include <cmath>

namespace artwork {

const std::vector<std::uint32_t> kStandardColors{
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

namespace {

// Each channel is clamped to 0..255 and then rounded, so out-of-range shading saturates: rgb(300,
// -4, 127.5) gives 0xFF0080.
std::uint32_t rgb(double r, double g, double b) {
    auto channel = [](double v) {
        return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0, 255.0)));
    };
    return channel(r) << 16 | channel(g) << 8 | channel(b);
}

std::uint32_t grey(double level) {
    return rgb(level, level, level);
}

// A repeatable noise value in 0..1 for a pair of integers.
double hash(int x, int y) {
    auto h =
        static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return ((h ^ (h >> 16)) & 0xFFFF) / 65535.0;
}

// No clipping: the pasted picture must lie wholly inside onto at left, top.
void paste(Picture& onto, const Picture& picture, int left, int top) {
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            onto.at(left + x, top + y) = picture.at(x, y);
}

} // namespace

// Half-open rectangle with no clipping; when x1 <= x0 or y1 <= y0 nothing is written.
void Picture::fill(int x0, int y0, int x1, int y1, std::uint32_t color) {
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            at(x, y) = color;
}

// Device size is the logical size times the scale, rounded half away from zero: 313 at 1.5 gives
// 469.5, so 470 columns.
ScaledPicture::ScaledPicture(int w, int h, double s, std::uint32_t fillColor)
    : picture(static_cast<int>(std::lround(w * s)), static_cast<int>(std::lround(h * s)),
              fillColor),
      scale(s), logicalWidth(w), logicalHeight(h) {}

// Rounds a logical edge to a device pixel: at scale 1.5, logical 41 becomes 61.5 and then 62.
int ScaledPicture::at(double logical) const {
    return static_cast<int>(std::lround(logical * scale));
}

// Maps the centre of device pixel x back to logical units; at scale 2, x 0 gives -0.25, clamped to
// 0, and x 3 gives 1.25, so edge pixels at larger scales repeat the logical edge's shade.
double ScaledPicture::logicalX(int x) const {
    return std::clamp((x + 0.5) / scale - 0.5, 0.0, logicalWidth - 1.0);
}

double ScaledPicture::logicalY(int y) const {
    return std::clamp((y + 0.5) / scale - 0.5, 0.0, logicalHeight - 1.0);
}

Picture drawBackground(double scale) {
    ScaledPicture scaled(313, 50, scale);
    Picture& picture = scaled.picture;
    for (int row = 0; row < picture.height; ++row) {
        const double y = scaled.logicalY(row);
        for (int column = 0; column < picture.width; ++column) {
            const double x = scaled.logicalX(column);
            // Grain runs down the picture, wavering a little, with fine fibres and knots.
            const double wave = x + 3.0 * std::sin(y * 0.21 + x * 0.013);
            double grain = 0.5 + 0.25 * std::sin(wave * 0.45) + 0.15 * std::sin(wave * 1.7 + 1.3);
            // Truncating wave to an integer column and y to bands of 6 rows gives each grain line
            // a brightness that changes every 6 logical rows.
            grain += 0.18 * (hash(static_cast<int>(wave), static_cast<int>(y) / 6) - 0.5);
            grain += 0.08 * (hash(static_cast<int>(x), static_cast<int>(y)) - 0.5);
            // A Gaussian centred on logical (211, 24), wider vertically (14) than across (9),
            // darkens the grain by up to 0.35 there.
            const double knot =
                std::exp(-(std::pow((x - 211) / 9.0, 2) + std::pow((y - 24) / 14.0, 2)));
            grain = std::clamp(grain - 0.35 * knot, 0.0, 1.0);
            // Grain 0 gives rgb(52, 28, 12) and grain 1 gives rgb(98, 52, 24), a dark-to-mid
            // brown.
            picture.at(column, row) = rgb(52 + 46 * grain, 28 + 24 * grain, 12 + 12 * grain);
        }
    }
    return picture;
}

Picture drawTitle(double scale) {
    constexpr std::uint32_t background = 0x3C2312;
    // The temporary's Picture is copied out and the background filled into every pixel before the
    // text is drawn over it.
    Picture picture = ScaledPicture(214, 29, scale, background).picture;
    // The text is centred on logical x 107, half the width of 214, with an outline 2 logical
    // pixels wide.
    drawText(picture, "Zu Tarvel\u00B2", 107 * scale, 1 * scale, 25 * scale, Weight::BoldItalic,
             0xFF9A1E, 0x8A3C00, 2.0 * scale);
    return picture;
}

Picture drawSliderScale(double scale) {
    ScaledPicture picture(37, 221, scale);
    // Shades each device row on its own, so the gradient stays smooth at any scale: logical row 0
    // is grey 226 and row 220 is grey 90.
    for (int y = 0; y < picture.picture.height; ++y)
        picture.picture.fill(0, y, picture.picture.width, y + 1,
                             grey(226 - 136.0 * picture.logicalY(y) / (picture.logicalHeight - 1)));
    // The centre line covers logical columns 17 to 19 and rows 41 to 184, since fills exclude
    // their far edges.
    picture.fill(17, 41, 20, 185, 0x000000);
    // Long ticks run 8 logical columns on each side (8 to 15 and 21 to 28), leaving a one-column
    // gap at 16 and at 20 beside the line.
    for (int row : {41, 112, 183}) {
        picture.fill(8, row, 16, row + 1, 0x000000);
        picture.fill(21, row, 29, row + 1, 0x000000);
    }
    // Short ticks are 4 columns long on each side, between the long ones.
    for (int row : {59, 77, 94, 130, 147, 165}) {
        picture.fill(12, row, 16, row + 1, 0x000000);
        picture.fill(21, row, 25, row + 1, 0x000000);
    }
    return picture.picture;
}

Picture drawSliderKnob(double scale) {
    ScaledPicture picture(23, 23, scale);
    // Every third logical row is darker (150) than the rest (205).
    for (int y = 0; y < 23; ++y)
        picture.fill(0, y, 23, y + 1, grey(y % 3 == 0 ? 150 : 205));
    // Later fills overwrite earlier ones, so the bevel's light top and left edges lose the
    // top-right and bottom-left corners to the dark edges.
    picture.fill(0, 0, 23, 1, grey(245));
    picture.fill(0, 0, 1, 23, grey(245));
    picture.fill(0, 22, 23, 23, grey(60));
    picture.fill(22, 0, 23, 23, grey(60));
    // The red line on row 11 is framed by dark grey rows 10 and 12.
    picture.fill(1, 10, 22, 11, grey(90));
    picture.fill(1, 11, 22, 12, 0xFF0000);
    picture.fill(1, 12, 22, 13, grey(90));
    return picture.picture;
}

Picture drawHelpSlider(double scale) {
    // Mid-grey ground with a white top row and left column; the slider scale then goes in one
    // logical pixel in from both.
    ScaledPicture scaled(39, 223, scale, grey(128));
    scaled.fill(0, 0, 39, 1, grey(255));
    scaled.fill(0, 0, 1, 223, grey(255));
    Picture& picture = scaled.picture;
    paste(picture, drawSliderScale(scale), scaled.at(1), scaled.at(1));
    auto text = [&](const char* words, double top, double emSize, Weight weight,
                    std::uint32_t color) {
        // Every label is centred on logical x 19.5, the middle of the 39-wide picture.
        drawText(picture, words, 19.5 * scale, top * scale, emSize * scale, weight, color);
    };
    text("Mix", 2, 12.5, Weight::Bold, 0x800080);
    text("wet-dry", 17, 10.7, Weight::Regular, 0x800080);
    // The knob at three quarters, as the slider places it.
    paste(picture, drawSliderKnob(scale), scaled.at(8), scaled.at(67));
    text("75/ 25", 195, 12.5, Weight::Bold, 0x000000);
    // The percent sign is drawn on its own, in light grey, below the figures.
    text("%", 208, 12.5, Weight::Regular, 0xC0C0C0);
    return picture;
}

Picture drawBackspaceGlyph(double scale) {
    constexpr std::uint32_t olive = 0x808000;
    ScaledPicture picture(32, 16, scale, olive);
    // A head from column 1 to 7 widening by a row each side per column, and a shaft to 14.
    auto inside = [](int x, int y) {
        // The head widens by one row each side per column: column 1 covers rows 7 to 8 and column
        // 7 covers rows 1 to 14; the shaft covers rows 5 to 10.
        if (x >= 1 && x <= 7) return y >= 8 - x && y <= 7 + x;
        if (x >= 8 && x <= 14) return y >= 5 && y <= 10;
        return false;
    };
    for (int y = 0; y < 16; ++y) {
        // Only the left 16 columns are examined; a pixel is an edge when any of its four
        // neighbours lies outside the arrow (column 0 always does).
        for (int x = 0; x < 16; ++x) {
            if (!inside(x, y)) continue;
            const bool edge =
                !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
            picture.fill(x, y, x + 1, y + 1, edge ? 0x000000 : 0xFF0000);
            // The right half gets a grey copy of the outline only, 16 logical columns to the
            // right.
            if (edge) picture.fill(16 + x, y, 17 + x, y + 1, 0x808080);
        }
    }
    return picture.picture;
}

} // namespace artwork
