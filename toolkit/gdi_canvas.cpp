/*
 * Carries out the toolkit canvas's drawing with Windows GDI on a device context the caller owns.
 * The constructor saves the context's state and sets transparent text, a null pen and the DC
 * brush, so fills take their colour from SetDCBrushColor; the destructor restores that state.
 * PushClip and PopClip nest one saved state per level together with the origin moves. Fonts are
 * created once per face, scaled height and style, then reused; bitmaps are copied pixel by pixel
 * into a memory DIB and blitted from it.
 */
#include "gdi_canvas.h"

#include <cmath>
#include <map>
#include <tuple>
#include <vector>

namespace {

// 0xRRGGBB is split into bytes for RGB, which stores red lowest: 0x112233 gives RGB(0x11, 0x22,
// 0x33).
COLORREF colorRef(TColor color) {
    const std::uint32_t rgb = ColorToRGB(color);
    return RGB(rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF);
}

// One GDI font per look, kept for the life of the program. GDI's heights follow the same
// convention as TFont's: positive the cell height, negative the character height.
HFONT cachedFont(const TFont& font, double scale) {
    struct Fonts {
        std::map<std::tuple<std::string, int, unsigned>, HFONT> map;
        ~Fonts() {
            for (auto& [key, handle] : map)
                DeleteObject(handle);
        }
    };
    // A function-local static; its destructor deletes every cached font at program exit.
    static Fonts fonts;
    const TFontStyles style = font.Style();
    // Bold 1, italic 2, underline 4, strike-out 8: bold underlined text gives 5.
    const unsigned styleBits =
        (style.Contains(fsBold) ? 1u : 0u) | (style.Contains(fsItalic) ? 2u : 0u) |
        (style.Contains(fsUnderline) ? 4u : 0u) | (style.Contains(fsStrikeOut) ? 8u : 0u);
    // A height of 0 falls back to -11 before scaling. The key holds the scaled height, so each
    // scale gets its own font.
    const int height = ScaledLength(font.Height() == 0 ? -11 : font.Height(), scale);
    const auto key = std::make_tuple(font.Name(), height, styleBits);
    auto found = fonts.map.find(key);
    if (found != fonts.map.end()) return found->second;
    LOGFONTW description{};
    description.lfHeight = height;
    description.lfWeight = style.Contains(fsBold) ? FW_BOLD : FW_NORMAL;
    description.lfItalic = style.Contains(fsItalic);
    description.lfUnderline = style.Contains(fsUnderline);
    description.lfStrikeOut = style.Contains(fsStrikeOut);
    description.lfCharSet = DEFAULT_CHARSET;
    description.lfOutPrecision = OUT_DEFAULT_PRECIS;
    description.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    description.lfQuality = DEFAULT_QUALITY;
    description.lfPitchAndFamily = DEFAULT_PITCH | FF_SWISS;
    const std::wstring name = WideText(font.Name());
    // At most LF_FACESIZE - 1 characters are copied, and the zeroed struct keeps the terminator.
    name.copy(description.lfFaceName, LF_FACESIZE - 1);
    HFONT handle = CreateFontIndirectW(&description);
    fonts.map.emplace(key, handle);
    return handle;
}

// A 32-bit top-down bitmap in memory, selected into a context of its own.
class MemoryBitmap {
public:
    // A negative height makes the rows run top-down; FBits stays null when CreateDIBSection fails,
    // and Valid then reports false.
    MemoryBitmap(int width, int height) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        FDc = CreateCompatibleDC(nullptr);
        FBitmap = CreateDIBSection(FDc, &info, DIB_RGB_COLORS, &FBits, nullptr, 0);
        // The previously selected object is kept so it can be put back before the bitmap is
        // deleted.
        FOld = FBitmap ? SelectObject(FDc, FBitmap) : nullptr;
    }
    ~MemoryBitmap() {
        if (FOld) SelectObject(FDc, FOld);
        if (FBitmap) DeleteObject(FBitmap);
        DeleteDC(FDc);
    }
    // Not copyable: each object owns its context and bitmap.
    MemoryBitmap(const MemoryBitmap&) = delete;
    MemoryBitmap& operator=(const MemoryBitmap&) = delete;

    bool Valid() const { return FBits != nullptr; }
    HDC Dc() const { return FDc; }
    // Pixels as 0x00RRGGBB, rows from the top.
    std::uint32_t* Pixels() const { return static_cast<std::uint32_t*>(FBits); }

private:
    HDC FDc;
    HBITMAP FBitmap = nullptr;
    HGDIOBJ FOld = nullptr;
    void* FBits = nullptr;
};

} // namespace

// SaveDC returns a level; the destructor restores to it, undoing every change, including clips
// never popped.
GdiCanvas::GdiCanvas(HDC dc) : FDc(dc), FSaved(SaveDC(dc)) {
    SetBkMode(FDc, TRANSPARENT);
    SetTextAlign(FDc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
    SetPolyFillMode(FDc, WINDING);
    SelectObject(FDc, GetStockObject(NULL_PEN));
    SelectObject(FDc, GetStockObject(DC_BRUSH));
}

GdiCanvas::~GdiCanvas() {
    RestoreDC(FDc, FSaved);
}

// The state is saved before the origin moves and the clip narrows, so PopClip's RestoreDC(-1)
// removes exactly this level.
void GdiCanvas::PushClip(TPoint origin, const TRect& clip) {
    SaveDC(FDc);
    MoveOrigin(origin);
    const TRect d = DeviceRect(clip);
    IntersectClipRect(FDc, d.Left, d.Top, d.Right, d.Bottom);
}

void GdiCanvas::PopClip() {
    RestoreDC(FDc, -1);
    RestoreOrigin();
}

// Empty or inverted rects draw nothing.
void GdiCanvas::FillRect(const TRect& rect) {
    if (rect.Width() <= 0 || rect.Height() <= 0) return;
    SetDCBrushColor(FDc, colorRef(Brush.Color));
    const TRect d = DeviceRect(rect);
    const RECT r{d.Left, d.Top, d.Right, d.Bottom};
    ::FillRect(FDc, &r, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

// Corners are rounded from fractional device coordinates; with the null pen no outline is drawn.
void GdiCanvas::Polygon(std::span<const TPoint> points) {
    if (points.empty()) return;
    std::vector<POINT> corners;
    corners.reserve(points.size());
    for (const TPoint& p : points)
        corners.push_back({static_cast<LONG>(std::lround(DeviceXf(p.X))),
                           static_cast<LONG>(std::lround(DeviceYf(p.Y)))});
    SetDCBrushColor(FDc, colorRef(Brush.Color));
    ::Polygon(FDc, corners.data(), static_cast<int>(corners.size()));
}

void GdiCanvas::SelectFont(double scale) {
    SelectObject(FDc, cachedFont(Font, scale));
}

// Text is drawn with the font at the canvas scale.
void GdiCanvas::TextOut(int X, int Y, const std::string& text) {
    SelectFont(Scale());
    SetTextColor(FDc, colorRef(Font.Color()));
    const std::wstring wide = WideText(text);
    TextOutW(FDc, DeviceX(X), DeviceY(Y), wide.c_str(), static_cast<int>(wide.size()));
}

TSize GdiCanvas::TextExtent(const std::string& text) {
    // Measured at scale 1, so the size is in logical pixels; the height is the font's cell height,
    // not that of the text.
    SelectFont(1.0);
    const std::wstring wide = WideText(text);
    SIZE size{};
    GetTextExtentPoint32W(FDc, wide.c_str(), static_cast<int>(wide.size()), &size);
    TEXTMETRICW metrics{};
    GetTextMetricsW(FDc, &metrics);
    return {size.cx, metrics.tmHeight};
}

// The part is copied into a device-independent bitmap and stretched from there; the
// transparent colour is left out by GDI's transparent copy.
void GdiCanvas::DrawBitmap(const TBitmap& picture, const TRect& picturePart, const TRect& dst,
                           std::optional<std::uint32_t> transparent) {
    // The bitmap and part to copy come from SourceAtScale.
    const auto [source, src] = SourceAtScale(picture, picturePart);
    const TBitmap& bitmap = *source;
    const TRect d = DeviceRect(dst);
    if (src.Width() <= 0 || src.Height() <= 0 || d.Width() <= 0 || d.Height() <= 0) return;
    MemoryBitmap part(src.Width(), src.Height());
    if (!part.Valid()) return;
    std::uint32_t* pixels = part.Pixels();
    // Rows are written src.Width() pixels apart, matching the section's top-down layout.
    for (int y = 0; y < src.Height(); ++y)
        for (int x = 0; x < src.Width(); ++x)
            pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(src.Width()) +
                   static_cast<std::size_t>(x)] = bitmap.Pixel(src.Left + x, src.Top + y);
    // Batched GDI calls are completed before the section is used as a blit source.
    GdiFlush();
    if (transparent) {
        const std::uint32_t key = *transparent;
        // Pixels equal to the key colour, converted from 0xRRGGBB, are not copied.
        GdiTransparentBlt(FDc, d.Left, d.Top, d.Width(), d.Height(), part.Dc(), 0, 0, src.Width(),
                          src.Height(), RGB(key >> 16 & 0xFF, key >> 8 & 0xFF, key & 0xFF));
    } else {
        // COLORONCOLOR drops rows and columns when shrinking instead of blending them.
        SetStretchBltMode(FDc, COLORONCOLOR);
        StretchBlt(FDc, d.Left, d.Top, d.Width(), d.Height(), part.Dc(), 0, 0, src.Width(),
                   src.Height(), SRCCOPY);
    }
}
