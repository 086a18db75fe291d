// The editor's pictures, drawn from scratch.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace artwork {

// One 0xRRGGBB value per pixel, rows from the top.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    Picture(int w, int h, std::uint32_t fill = 0)
        : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, fill) {}
    std::uint32_t& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    void fill(int x0, int y0, int x1, int y1, std::uint32_t rgb); // x1, y1 excluded
};

// A picture of the logical size w x h at a scale, filled; and fills of logical rectangles.
class ScaledPicture {
public:
    ScaledPicture(int w, int h, double scale, std::uint32_t fill = 0);
    int at(double logical) const; // the device pixel where a logical edge lands
    void fill(int x0, int y0, int x1, int y1, std::uint32_t rgb) {
        picture.fill(at(x0), at(y0), at(x1), at(y1), rgb);
    }
    // The logical position of a device pixel's centre, within 0 .. size - 1.
    double logicalX(int x) const;
    double logicalY(int y) const;

    Picture picture;
    double scale;
    int logicalWidth;
    int logicalHeight;
};

// Every picture is drawn at a scale from 1 to 3: its size is the size given here times the
// scale, rounded, and each of its parts lies where it lies at 1 times the scale. At scale 1 the
// pictures are the bitmap files of this folder.

// The panel's background: dark brown wood, 313 x 50, meant to be stretched vertically.
Picture drawBackground(double scale = 1);
// The product name in orange lettering, 214 x 29, on a dark brown drawn transparent.
Picture drawTitle(double scale = 1);
// The slider's scale, 37 x 221: a light-to-dark grey gradient, a black centre line (columns
// 17 to 19, rows 41 to 184), long ticks at rows 41, 112 and 183, short ones between.
Picture drawSliderScale(double scale = 1);
// The slider's knob, 23 x 23: grey stripes with a red line across row 11.
Picture drawSliderKnob(double scale = 1);
// One slider as the panel shows it, 39 x 223, for the help page.
Picture drawHelpSlider(double scale = 1);
// The backspace key's glyph, 32 x 16 in the 16 standard colours: a red arrow pointing left
// with a black outline, and the same arrow as a grey outline, on olive (drawn transparent).
Picture drawBackspaceGlyph(double scale = 1);

enum class Weight { Regular, Bold, BoldItalic };
// Draws UTF-8 text in Liberation Sans (Arial where that is the system's face), centred on
// centreX, its top at top, optionally outlined; sizes in the picture's pixels. One file per
// platform defines it.
void drawText(Picture& picture, const char* text, double centreX, double top, double emSize,
              Weight weight, std::uint32_t color, std::uint32_t outline = 0,
              double outlineWidth = 0);

// The 16 standard colours, in their usual order.
extern const std::vector<std::uint32_t> kStandardColors;

} // namespace artwork
