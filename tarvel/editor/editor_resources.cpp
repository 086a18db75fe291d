/*
 * Serves the editor's stored layouts and pictures by name. EditorLayout returns a layout's text.
 * EditorPicture loads a stored BMP and, for the names in kDrawings, attaches code that draws that
 * picture at any scale. EditorPicture goes through EditorPictures, whose first call registers
 * every drawing and builds the lookup from a name to the stored '<name>.bmp' bytes.
 */
#include "editor_resources.h"

#include <string>

#include "artwork.h"
#include "pictures.h"

namespace editor_layouts {
std::span<const unsigned char> File(std::string_view name);
}

std::string_view EditorLayout(std::string_view name) {
    const std::span<const unsigned char> text = editor_layouts::File(name);
    // An empty span counts as no layout, so a stored empty file is rejected as well.
    if (text.empty()) throw ELayoutError("no stored layout " + std::string(name));
    // The view points into the span's bytes; nothing is copied here.
    return {reinterpret_cast<const char*>(text.data()), text.size()};
}

namespace {

// The pictures by name and the code that draws each: the bitmap files are its drawing at 1.
using Draw = artwork::Picture (*)(double scale);
constexpr std::pair<std::string_view, Draw> kDrawings[] = {
    {"background", &artwork::drawBackground},    {"title", &artwork::drawTitle},
    {"slider_scale", &artwork::drawSliderScale}, {"slider_knob", &artwork::drawSliderKnob},
    {"help_slider", &artwork::drawHelpSlider},   {"backspace", &artwork::drawBackspaceGlyph},
};

// Wraps a drawing function so it returns a TBitmap at the requested scale, copying the picture
// pixel by pixel; the lambda keeps the function pointer by value.
TPictureDrawing drawingOf(Draw draw) {
    return [draw](double scale) {
        const artwork::Picture picture = draw(scale);
        TBitmap bitmap(picture.width, picture.height);
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x)
                bitmap.SetPixel(x, y, picture.at(x, y));
        return bitmap;
    };
}

} // namespace

const LayoutResources& EditorPictures() {
    // A function-local static, so the registration runs only on the first call.
    static const LayoutResources pictures = [] {
        for (const auto& [name, draw] : kDrawings)
            RegisterPictureDrawing(std::string(name), drawingOf(draw));
        return [](std::string_view name) { return artwork::File(std::string(name) + ".bmp"); };
    }();
    return pictures;
}

TPicture EditorPicture(std::string_view name) {
    const std::span<const unsigned char> data = EditorPictures()(name);
    if (data.empty()) throw ELayoutError("no picture " + std::string(name));
    TBitmap bitmap = TBitmap::FromBmp(data);
    // Only names listed in kDrawings get drawing code; other pictures keep just the stored bitmap.
    for (const auto& [known, draw] : kDrawings)
        if (known == name) bitmap.SetDrawing(drawingOf(draw));
    TPicture picture;
    picture.SetBitmap(std::move(bitmap));
    return picture;
}
