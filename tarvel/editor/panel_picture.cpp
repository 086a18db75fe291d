// zu-panel-picture OUT.png [--scale F] [INDEX=VALUE ...]: draws ZuTarvel2's panel without a
// display, as the editor shows it after the parameters are set (normalised values, parameter
// indices), at the scale a host states (1 to 3, default 1).
#include <charconv>
#include <cstdio>
#include <memory>
#include <string>

#include "headless.h"
#include "plugin_edit.h"
#include "plugin_editor.h"
#include "render_bitmap.h"

namespace {

// The host callback given to the effect: it answers 2400 to audioMasterVersion and 0 to every
// other request.
VstIntPtr VSTCALLBACK answerHost(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
    return opcode == audioMasterVersion ? 2400 : 0;
}

// The effect as the entry point makes it, with its editor in reach.
class PanelEffect : public PlugInEdit {
public:
    PanelEffect() : PlugInEdit(answerHost) {}
    // The cast is valid because PlugInEdit's constructor sets editor to a PlugInEditor.
    PlugInEditor& Editor() { return *static_cast<PlugInEditor*>(editor); }
};

// Accepts only a complete 'INDEX=VALUE' in which both numbers use all of their characters, the
// index is below Tarvel2::kNumParams and not negative, and the value lies in 0 to 1. '2=0.5'
// passes; '2=0.5x', '-1=0.5' and '2=1.5' fail.
bool parseSetting(const std::string& text, VstInt32& index, float& value) {
    const auto equals = text.find('=');
    if (equals == std::string::npos) return false;
    const char* end = text.data() + text.size();
    const auto i = std::from_chars(text.data(), text.data() + equals, index);
    const auto v = std::from_chars(text.data() + equals + 1, end, value);
    return i.ec == std::errc() && i.ptr == text.data() + equals && v.ec == std::errc() &&
           v.ptr == end && index >= 0 && index < Tarvel2::kNumParams && value >= 0 && value <= 1;
}

} // namespace

// The arguments are applied in order to the effect before its editor opens. The editor is then
// opened, rendered to OUT.png and closed. Exit codes: 2 for bad arguments, 1 for an exception, 0
// on success.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: zu-panel-picture OUT.png [--scale F] [INDEX=VALUE ...]\n");
        return 2;
    }
    try {
        Application().SetWindowSystem(std::make_unique<HeadlessWindowSystem>());
        PanelEffect effect;
        AEffect* record = effect.getAeffect();
        for (int i = 2; i < argc; ++i) {
            // A '--scale' given as the last argument has no value to take, so it is parsed as
            // INDEX=VALUE and rejected.
            if (std::string(argv[i]) == "--scale" && i + 1 < argc) {
                float scale = 0;
                const std::string text = argv[++i];
                const auto read = std::from_chars(text.data(), text.data() + text.size(), scale);
                if (read.ec != std::errc() || read.ptr != text.data() + text.size() || scale < 1 ||
                    scale > 3) {
                    std::fprintf(stderr, "zu-panel-picture: --scale takes 1 to 3\n");
                    return 2;
                }
                // Sends the same vendor-specific message a host uses to state its scale;
                // PlugInEdit::vendorSpecific passes it on to the editor.
                record->dispatcher(record, effVendorSpecific, fourCharHighFirst("PreS"),
                                   fourCharHighFirst("AeCs"), nullptr, scale);
                continue;
            }
            VstInt32 index = 0;
            float value = 0;
            if (!parseSetting(argv[i], index, value)) {
                std::fprintf(stderr, "zu-panel-picture: '%s' is no INDEX=VALUE (0..5, 0..1)\n",
                             argv[i]);
                return 2;
            }
            effect.setParameter(index, value);
        }
        // The editor opens only after every setting is made, and opening the panel runs Update, so
        // the picture shows those values.
        record->dispatcher(record, effEditOpen, 0, 0, reinterpret_cast<void*>(1), 0.0f);
        SaveToPng(RenderToBitmap(*effect.Editor().Form()), argv[1]);
        record->dispatcher(record, effEditClose, 0, 0, nullptr, 0.0f);
        // The window system is released only after the editor has closed.
        Application().SetWindowSystem(nullptr);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zu-panel-picture: %s\n", e.what());
        return 1;
    }
    // On success the output path is printed to stdout.
    std::printf("%s\n", argv[1]);
    return 0;
}
