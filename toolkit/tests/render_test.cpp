/*
 * Checks the toolkit's drawing and bitmap code. Each render test places controls on a form with
 * SetParent, renders it with RenderToBitmap and compares chosen pixels with colours worked out
 * from the controls' bounds, and two renders are also saved as PNG files for viewing. The bitmap
 * test builds BMP buffers by hand and checks the row order, palette lookup and transparent colour
 * that TBitmap::FromBmp reads. It then damages the buffers and expects Exception.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "buttons.h"
#include "extctrls.h"
#include "forms.h"
#include "headless_screen.h"
#include "render_bitmap.h"

using namespace testing_ui;

namespace {

// A 4 x 2 picture: the bottom-left pixel (the transparent colour) is olive.
TBitmap sample() {
    TBitmap b(4, 2, 0xFF0000);
    b.SetPixel(0, 1, 0x808000);
    b.SetPixel(3, 1, 0x0000FF);
    return b;
}

TEST(Render, PanelsDrawTheirBevelsAndCaptions) {
    TForm form(nullptr);
    form.SetBounds(0, 0, 60, 40);
    auto* panel = new TPanel(&form);
    panel->SetParent(&form);
    panel->SetBounds(5, 5, 50, 30);
    panel->SetBevelOuter(bvRaised);
    panel->SetBevelInner(bvLowered);
    panel->SetBevelWidth(2);
    panel->SetColor(clBlack);
    panel->Font()->SetColor(clYellow);
    panel->Font()->SetHeight(18);
    panel->SetCaption("88");
    const TBitmap picture = RenderToBitmap(form);
    SaveRender(picture, "toolkit-panel");
    EXPECT_EQ(picture.Pixel(2, 2), ColorToRGB(clBtnFace)) << "the form around";
    // The panel spans x 5 to 54 with 2-pixel bevels, the outer at x 5–6 and 53–54 and the inner at
    // 7–8 and 51–52, so the black client area starts at x 9.
    EXPECT_EQ(picture.Pixel(5, 20), 0xFFFFFFu) << "outer raised: light left";
    EXPECT_EQ(picture.Pixel(54, 20), 0x808080u) << "outer raised: shadow right";
    EXPECT_EQ(picture.Pixel(7, 20), 0x808080u) << "inner lowered: shadow left";
    EXPECT_EQ(picture.Pixel(52, 20), 0xFFFFFFu) << "inner lowered: light right";
    EXPECT_EQ(picture.Pixel(10, 10), 0x000000u);
    int yellow = 0;
    // Only a lower bound is checked, because the caption's pixel count depends on the font.
    for (int y = 9; y < 31; ++y)
        for (int x = 9; x < 51; ++x)
            yellow += picture.Pixel(x, y) == 0xFFFF00u;
    EXPECT_GT(yellow, 10) << "the caption";
}

TEST(Render, ImagesDrawPlainStretchedAndTransparent) {
    TForm form(nullptr);
    form.SetBounds(0, 0, 30, 10);
    form.SetColor(clWhite);
    auto* plain = new TImage(&form);
    plain->SetParent(&form);
    plain->SetBounds(0, 0, 8, 8);
    plain->Picture()->SetBitmap(sample());
    auto* stretched = new TImage(&form);
    stretched->SetParent(&form);
    stretched->SetBounds(10, 0, 8, 4);
    stretched->SetStretch(true);
    stretched->Picture()->SetBitmap(sample());
    auto* transparent = new TImage(&form);
    transparent->SetParent(&form);
    transparent->SetBounds(20, 0, 4, 2);
    transparent->SetTransparent(true);
    transparent->Picture()->SetBitmap(sample());
    const TBitmap picture = RenderToBitmap(form);
    // The plain image draws the bitmap at its own 4 x 2 size in its 8 x 8 box, so (0, 1) is olive
    // and x 5 still shows the white form.
    EXPECT_EQ(picture.Pixel(0, 1), 0x808000u);
    EXPECT_EQ(picture.Pixel(5, 1), 0xFFFFFFu) << "unstretched: the rest stays";
    // Stretched to 8 x 4, each source pixel becomes a 2 x 2 block: olive (0, 1) fills x 10–11, y
    // 2–3, and blue (3, 1) fills x 16–17 on the same rows.
    EXPECT_EQ(picture.Pixel(10, 2), 0x808000u);
    EXPECT_EQ(picture.Pixel(11, 3), 0x808000u);
    EXPECT_EQ(picture.Pixel(16, 3), 0x0000FFu);
    EXPECT_EQ(picture.Pixel(17, 2), 0x0000FFu);
    // Olive is the bottom-left pixel and so the transparent colour, which lets the form show at
    // (20, 1).
    EXPECT_EQ(picture.Pixel(20, 1), 0xFFFFFFu) << "the transparent colour is left out";
    EXPECT_EQ(picture.Pixel(23, 1), 0x0000FFu);
    auto* sized = new TImage(&form);
    sized->SetAutoSize(true);
    sized->Picture()->SetBitmap(sample());
    EXPECT_EQ(sized->Width(), 4);
    EXPECT_EQ(sized->Height(), 2);
}

TEST(Render, TheOkButtonShowsACheckMarkAndItsCaption) {
    TForm form(nullptr);
    form.SetBounds(0, 0, 75, 25);
    auto* ok = new TBitBtn(&form);
    ok->SetParent(&form);
    ok->SetKind(bkOK);
    EXPECT_EQ(ok->Caption(), "OK");
    EXPECT_EQ(ok->ModalResult(), mrOk);
    const TBitmap picture = RenderToBitmap(form);
    SaveRender(picture, "toolkit-ok-button");
    int green = 0;
    for (int y = 0; y < 25; ++y)
        for (int x = 0; x < 75; ++x)
            green += picture.Pixel(x, y) == 0x008000u;
    EXPECT_GT(green, 20);
}

TEST(Render, PngFilesAreWritten) {
    const std::string path = SaveRender(sample(), "toolkit-sample");
    std::ifstream file(path, std::ios::binary);
    char signature[8] = {};
    file.read(signature, 8);
    // Bytes 1 to 3 of the PNG signature are the letters PNG.
    EXPECT_EQ(std::string(signature + 1, 3), "PNG");
    EXPECT_THROW(SaveToPng(sample(), "/nonexistent-dir/x.png"), Exception);
}

TEST(Bitmaps, ReadsTwentyFourAndFourBitFilesEitherWayUp) {
    // 2 x 2, 24 bits, bottom-up: the first row in the file is the bottom row.
    std::vector<unsigned char> bmp = {'B', 'M', 70, 0, 0, 0, 0, 0, 0,  0, 54, 0, 0,
                                      0,   40,  0,  0, 0, 2, 0, 0, 0,  2, 0,  0, 0,
                                      1,   0,   24, 0, 0, 0, 0, 0, 16, 0, 0,  0};
    bmp.resize(54, 0);
    bmp.insert(bmp.end(), {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0, 0, 0x07, 0x08, 0x09, 0x0A, 0x0B,
                           0x0C, 0, 0});
    TBitmap up = TBitmap::FromBmp(bmp);
    // Rows are padded to 8 bytes. The first row in the file is the bottom row, y 1, and its bytes
    // 01 02 03 give 0x030201, lowest byte first; the second row's second pixel, 0A 0B 0C, lands at
    // (1, 0).
    EXPECT_EQ(up.Pixel(0, 1), 0x030201u);
    EXPECT_EQ(up.Pixel(1, 0), 0x0C0B0Au);
    bmp[22] = 0xFE; // height -2: top-down
    bmp[23] = bmp[24] = bmp[25] = 0xFF;
    TBitmap down = TBitmap::FromBmp(bmp);
    // With a negative height, the first row in the file becomes the top row.
    EXPECT_EQ(down.Pixel(0, 0), 0x030201u);

    // 3 x 1, 4 bits, two palette colours.
    std::vector<unsigned char> bmp4 = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 62, 0, 0,
                                       0,   40,  0, 0, 0, 3, 0, 0, 0, 1, 0,  0, 0,
                                       1,   0,   4, 0, 0, 0, 0, 0, 4, 0, 0,  0};
    bmp4.resize(46, 0);
    bmp4.insert(bmp4.end(), {2, 0, 0, 0, 0, 0, 0, 0});
    bmp4.insert(bmp4.end(), {0x00, 0x80, 0x80, 0, 0x00, 0x00, 0xFF, 0});
    bmp4.insert(bmp4.end(), {0x10, 0x10, 0, 0});
    TBitmap glyph = TBitmap::FromBmp(bmp4);
    // High nibble first, the bytes 0x10 0x10 hold indices 1, 0, 1. Index 1 is the second palette
    // entry (0xFF0000) and index 0 the first (0x808000); with a single row, (0, 0) is the
    // bottom-left pixel that sets the transparent colour.
    EXPECT_EQ(glyph.Pixel(0, 0), 0xFF0000u);
    EXPECT_EQ(glyph.Pixel(1, 0), 0x808000u);
    EXPECT_EQ(glyph.TransparentColor(), 0xFF0000u);

    bmp4[46] = 1; // one palette entry, but index 1 is used
    // Removing the second entry's four bytes and lowering byte 10 from 62 to 58 leaves index 1
    // with no palette entry to name.
    bmp4.erase(bmp4.begin() + 54, bmp4.begin() + 58);
    bmp4[10] = 58;
    EXPECT_THROW(TBitmap::FromBmp(bmp4), Exception);
    // 60 of the 70 bytes hold less than the two 8-byte rows.
    const std::vector<unsigned char> cut(bmp.begin(), bmp.begin() + 60);
    EXPECT_THROW(TBitmap::FromBmp(cut), Exception);
    EXPECT_THROW(TBitmap::FromBmp(std::vector<unsigned char>(80, 0)), Exception);
}

} // namespace
