/*
 * Converts the toolkit's colours, keeps fonts and pictures reporting their changes, lets bitmaps
 * be redrawn at a scale, and implements the parts of TCanvas that rest on its virtual drawing
 * calls. TColor values are 0x00BBGGRR or, with the high bit set, a system-colour index that
 * resolves to a fixed classic scheme. A bitmap given a drawing keeps one shared cache of redrawn
 * copies keyed by scale, and SourceAtScale maps a source rectangle onto such a copy. Draw,
 * StretchDraw and Frame3D reduce to DrawBitmap and FillRect, and MoveOrigin and RestoreOrigin keep
 * the origin stack that subclasses pair with PushClip and PopClip.
 */
#include "graphics.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace {

struct NamedColor {
    std::string_view name;
    TColor color;
};

// IdentToColor searches this table linearly by exact, case-sensitive name.
constexpr std::array<NamedColor, 26> kNamedColors{{
    {"clBlack", clBlack},
    {"clMaroon", clMaroon},
    {"clGreen", clGreen},
    {"clOlive", clOlive},
    {"clNavy", clNavy},
    {"clPurple", clPurple},
    {"clTeal", clTeal},
    {"clGray", clGray},
    {"clSilver", clSilver},
    {"clRed", clRed},
    {"clLime", clLime},
    {"clYellow", clYellow},
    {"clBlue", clBlue},
    {"clFuchsia", clFuchsia},
    {"clAqua", clAqua},
    {"clWhite", clWhite},
    {"clBtnFace", clBtnFace},
    {"clBtnShadow", clBtnShadow},
    {"clBtnText", clBtnText},
    {"clBtnHighlight", clBtnHighlight},
    {"cl3DDkShadow", cl3DDkShadow},
    {"cl3DLight", cl3DLight},
    {"clWindow", clWindow},
    {"clWindowText", clWindowText},
    {"clHighlight", clHighlight},
    {"clHighlightText", clHighlightText},
}};

// The look of the classic desktop scheme, as 0xRRGGBB.
std::uint32_t systemColor(int index) {
    // The index is only the low byte of a system colour; indexes without a case, such as 15
    // (clBtnFace) and 22 (cl3DLight), take the default.
    switch (index) {
    case 5:
        return 0xFFFFFF; // window
    case 8:
        return 0x000000; // window text
    case 13:
        return 0x0A246A; // selection
    case 14:
        return 0xFFFFFF; // selected text
    case 16:
        return 0x808080; // button shadow
    case 18:
        return 0x000000; // button text
    case 20:
        return 0xFFFFFF; // button highlight
    case 21:
        return 0x404040; // dark shadow
    default:
        return 0xD4D0C8; // button face and light
    }
}

} // namespace

std::uint32_t ColorToRGB(TColor color) {
    // clSystemColor is the sign bit, so any negative TColor is a system colour. For example,
    // clBtnShadow selects index 16 and gives 0x808080.
    if (color & clSystemColor) return systemColor(color & 0xFF);
    auto c = static_cast<std::uint32_t>(color);
    // Swaps the red and blue bytes, so clRed 0x0000FF becomes 0xFF0000; any byte above the blue
    // one is dropped.
    return (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF);
}

bool IdentToColor(std::string_view name, TColor& color) {
    auto found = std::find_if(kNamedColors.begin(), kNamedColors.end(),
                              [name](const NamedColor& c) { return c.name == name; });
    if (found == kNamedColors.end()) return false;
    color = found->color;
    return true;
}

// OnChange stays this font's own, and Changed fires once after all four fields are copied.
void TFont::Assign(const TFont& other) {
    FName = other.FName;
    FHeight = other.FHeight;
    FColor = other.FColor;
    FStyle = other.FStyle;
    Changed();
}

void TFont::SetName(const std::string& name) {
    FName = name;
    Changed();
}

void TFont::SetHeight(int height) {
    FHeight = height;
    Changed();
}

void TFont::SetColor(TColor color) {
    FColor = color;
    Changed();
}

void TFont::SetStyle(TFontStyles style) {
    FStyle = style;
    Changed();
}

// The pixel count is multiplied in size_t, so two large ints cannot overflow int.
TBitmap::TBitmap(int width, int height, std::uint32_t fill)
    : FWidth(width), FHeight(height),
      FPixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill) {}

// Each call makes a new Drawing with an empty cache: copies made earlier keep the old one, and
// copies made later share this one.
void TBitmap::SetDrawing(TPictureDrawing drawing) {
    FDrawing = std::make_shared<Drawing>();
    FDrawing->draw = std::move(drawing);
}

const TBitmap& TBitmap::AtScale(double scale) const {
    // The key is the scale in thousandths, so 1.25 and 1.2504 both map to 1250 and share one
    // cached bitmap. The lock is held while drawing, so concurrent calls at one scale draw once.
    // std::map keeps element references valid across later inserts, so the returned reference
    // holds while the shared Drawing lives.
    if (!FDrawing || scale == 1.0) return *this;
    const long key = std::lround(scale * 1000);
    std::scoped_lock hold(FDrawing->lock);
    auto found = FDrawing->drawn.find(key);
    if (found == FDrawing->drawn.end())
        found = FDrawing->drawn.emplace(key, FDrawing->draw(scale)).first;
    return found->second;
}

// lround rounds halves away from zero: 3 at 1.5 gives 4.5 and then 5, and -3 gives -5.
int ScaledLength(int length, double scale) {
    return static_cast<int>(std::lround(length * scale));
}

// A null picture, or one holding no bitmap, empties this one; OnChange fires either way.
void TPicture::Assign(const TPicture* other) {
    if (other && other->FBitmap)
        FBitmap = other->FBitmap;
    else
        FBitmap.reset();
    if (OnChange) OnChange();
}

void TPicture::SetBitmap(TBitmap bitmap) {
    FBitmap = std::move(bitmap);
    if (OnChange) OnChange();
}

void TCanvas::Draw(int X, int Y, const TBitmap& bitmap, std::optional<std::uint32_t> transparent) {
    DrawBitmap(bitmap, {0, 0, bitmap.Width(), bitmap.Height()},
               Bounds(X, Y, bitmap.Width(), bitmap.Height()), transparent);
}

void TCanvas::StretchDraw(const TRect& dst, const TBitmap& bitmap,
                          std::optional<std::uint32_t> transparent) {
    DrawBitmap(bitmap, {0, 0, bitmap.Width(), bitmap.Height()}, dst, transparent);
}

// Pushes the old origin so RestoreOrigin can return to it; nested moves add up.
void TCanvas::MoveOrigin(TPoint by) {
    FOrigins.push_back(FOrigin);
    FOrigin = FOrigin + by;
}

void TCanvas::RestoreOrigin() {
    // An unmatched restore leaves the origin as it is.
    if (FOrigins.empty()) return;
    FOrigin = FOrigins.back();
    FOrigins.pop_back();
}

// At scale 1, coordinates pass through with no rounding.
int TCanvas::ScaledRound(int v) const {
    return FScale == 1.0 ? v : ScaledLength(v, FScale);
}

std::pair<const TBitmap*, TRect> TCanvas::SourceAtScale(const TBitmap& bitmap,
                                                        const TRect& src) const {
    const TBitmap& drawn = bitmap.AtScale(FScale);
    // When AtScale returns the bitmap itself, src applies as given; an empty bitmap also returns
    // here, which avoids dividing by a zero width or height.
    if (&drawn == &bitmap || bitmap.Empty()) return {&bitmap, src};
    // The source edges are scaled by the ratio of the redrawn size to the original. For example, a
    // 16x16 bitmap redrawn as 24x24 gives 1.5, so src {0,0,8,16} becomes {0,0,12,24}.
    const double sx = static_cast<double>(drawn.Width()) / bitmap.Width();
    const double sy = static_cast<double>(drawn.Height()) / bitmap.Height();
    auto at = [](int v, double s) { return static_cast<int>(std::lround(v * s)); };
    return {&drawn, {at(src.Left, sx), at(src.Top, sy), at(src.Right, sx), at(src.Bottom, sy)}};
}

void TCanvas::Frame3D(const TRect& rect, TColor topLeft, TColor bottomRight, int width) {
    TRect r = rect;
    const TColor saved = Brush.Color;
    // Each pass draws a one-pixel ring and steps inward, stopping early once the rectangle has no
    // area.
    for (int i = 0; i < width && r.Width() > 0 && r.Height() > 0; ++i) {
        Brush.Color = topLeft;
        FillRect({r.Left, r.Top, r.Right, r.Top + 1});
        FillRect({r.Left, r.Top, r.Left + 1, r.Bottom});
        // The bottom and right strips are filled after the top and left ones, so they take the
        // top-right and bottom-left corner pixels.
        Brush.Color = bottomRight;
        FillRect({r.Left, r.Bottom - 1, r.Right, r.Bottom});
        FillRect({r.Right - 1, r.Top, r.Right, r.Bottom});
        r = r.Inflated(-1);
    }
    // The brush colour is put back because the fills above change it.
    Brush.Color = saved;
}
