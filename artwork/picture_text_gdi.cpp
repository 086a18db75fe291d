// Text in the pictures, drawn with GDI: the outline and the letters as one path, filled.
#include <windows.h>

#include <cmath>
#include <string>

#include "pictures.h"

namespace artwork {

namespace {

COLORREF colorRef(std::uint32_t rgb) {
    return RGB(rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF);
}

std::wstring wide(const char* utf8) {
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
    std::wstring text(static_cast<std::size_t>(length > 0 ? length : 1), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8, -1, text.data(), length);
    text.resize(text.size() - 1);
    return text;
}

} // namespace

void drawText(Picture& picture, const char* text, double centreX, double top, double emSize,
              Weight weight, std::uint32_t color, std::uint32_t outline, double outlineWidth) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = picture.width;
    info.bmiHeader.biHeight = -picture.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap) {
        DeleteDC(dc);
        return;
    }
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    auto* pixels = static_cast<std::uint32_t*>(bits);
    for (std::size_t i = 0; i < picture.pixels.size(); ++i)
        pixels[i] = picture.pixels[i];

    LOGFONTW description{};
    description.lfHeight = -static_cast<LONG>(std::lround(emSize));
    description.lfWeight = weight == Weight::Regular ? FW_NORMAL : FW_BOLD;
    description.lfItalic = weight == Weight::BoldItalic;
    description.lfQuality = ANTIALIASED_QUALITY;
    std::wstring(L"Arial").copy(description.lfFaceName, LF_FACESIZE - 1);
    HFONT font = CreateFontIndirectW(&description);
    HGDIOBJ oldFont = SelectObject(dc, font);
    const std::wstring words = wide(text);
    SIZE size{};
    GetTextExtentPoint32W(dc, words.c_str(), static_cast<int>(words.size()), &size);
    SetBkMode(dc, TRANSPARENT);
    const int x = static_cast<int>(std::lround(centreX - size.cx / 2.0));
    const int y = static_cast<int>(std::lround(top));

    const int penWidth = static_cast<int>(std::lround(outlineWidth));
    HPEN pen = CreatePen(PS_SOLID, penWidth > 1 ? penWidth : 1, colorRef(outline));
    HBRUSH brush = CreateSolidBrush(colorRef(color));
    HGDIOBJ oldPen = SelectObject(dc, outlineWidth > 0 ? pen : GetStockObject(NULL_PEN));
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    BeginPath(dc);
    TextOutW(dc, x, y, words.c_str(), static_cast<int>(words.size()));
    EndPath(dc);
    if (outlineWidth > 0)
        StrokeAndFillPath(dc);
    else
        FillPath(dc);
    GdiFlush();
    for (std::size_t i = 0; i < picture.pixels.size(); ++i)
        picture.pixels[i] = pixels[i] & 0xFFFFFF;

    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBitmap);
    DeleteObject(brush);
    DeleteObject(pen);
    DeleteObject(font);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

} // namespace artwork
