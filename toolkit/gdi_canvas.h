// The canvas drawn with GDI, onto any device context (a window's or a bitmap's in memory).
#pragma once

#include "graphics.h"
#include "win32.h"

class GdiCanvas : public TCanvas {
public:
    // Draws through dc, which the caller keeps; the canvas restores the context's state when
    // it goes away.
    explicit GdiCanvas(HDC dc);
    ~GdiCanvas() override;
    GdiCanvas(const GdiCanvas&) = delete;
    GdiCanvas& operator=(const GdiCanvas&) = delete;

    void PushClip(TPoint origin, const TRect& clip) override;
    void PopClip() override;
    void FillRect(const TRect& rect) override;
    void Polygon(std::span<const TPoint> points) override;
    void TextOut(int X, int Y, const std::string& text) override;
    TSize TextExtent(const std::string& text) override;
    void DrawBitmap(const TBitmap& bitmap, const TRect& src, const TRect& dst,
                    std::optional<std::uint32_t> transparent) override;

private:
    void SelectFont(double scale);
    HDC FDc;
    int FSaved;
};
