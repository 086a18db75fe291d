#include "plugin_editor.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "audioeffect.h"
#include "tarvel2.h"

namespace {

// The panel's size at scale 1.
constexpr int kWidth = 313;
constexpr int kHeight = 269;
constexpr double kSmallestScale = 1.0;
constexpr double kLargestScale = 3.0;

// The number with `decimals` fraction digits, rounded, "." as the point, right-aligned in
// `width` characters: what printf's "%<width>.<decimals>f" writes in the C locale.
std::string fixed(double value, int decimals, std::size_t width = 0) {
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    std::string text(buffer, result.ptr);
    if (text.size() < width) text.insert(0, width - text.size(), ' ');
    return text;
}

void showValue(TZuSlider& slider, double value, const std::string& caption) {
    slider.SetValue(value);
    slider.SetValueCaption(caption);
}

} // namespace

PlugInEditor::PlugInEditor(AudioEffect* effect) : AEffEditor(effect), link(*effect) {
    effect->setEditor(this);
}

PlugInEditor::~PlugInEditor() {
    close();
    retired.reset();
}

std::int32_t PlugInEditor::getRect(ERect** answer) {
    const double s = scale();
    rect = {0, 0, static_cast<std::int16_t>(ScaledLength(kHeight, s)),
            static_cast<std::int16_t>(ScaledLength(kWidth, s))};
    *answer = &rect;
    return 1;
}

double PlugInEditor::scale() const {
    double s = hostScale;
    if (s <= 0) {
        try {
            s = Application().Windows().DesktopScale(reinterpret_cast<TNativeWindow>(systemWindow));
        } catch (const std::exception&) {
            s = 1; // no display: the size for one
        }
    }
    return std::clamp(s, kSmallestScale, kLargestScale);
}

void PlugInEditor::setHostScale(float scale) {
    hostScale = scale > 0 ? scale : 0;
    applyScale();
}

void PlugInEditor::applyScale() {
    if (!form) return;
    const double s = scale();
    if (s == form->Scale()) return;
    form->SetScale(s);
    effect->sizeWindow(form->PixelWidth(), form->PixelHeight());
}

std::int32_t PlugInEditor::open(void* ptr) {
    close();
    releaseRetired();
    systemWindow = ptr;
    try {
        form = std::make_unique<TTarvelForm>(nullptr);
        form->Effect = &link;
        form->SetScale(scale());
        form->OnScreenScaleChange = [this](double) { applyScale(); };
        form->SetParentWindow(reinterpret_cast<TNativeWindow>(ptr));
        form->SetClientWidth(kWidth);
        form->SetClientHeight(kHeight);
        form->Show();
        update();
        Application().ProcessMessages();
    } catch (const std::exception&) {
        // No display, or a window the system refuses: the host gets no editor.
        form.reset();
        return 0;
    }
    return 1;
}

void PlugInEditor::close() {
    if (!form) return;
    if (form->InModalDialog()) {
        // A handler of the panel is still on the stack under the dialog's loop: end the
        // dialog, take the panel out of the host's window now and destroy it afterwards.
        if (TForm* dialog = Application().ModalForm()) dialog->SetModalResult(mrCancel);
        form->Hide();
        retired = std::move(form);
        return;
    }
    form.reset();
}

void PlugInEditor::idle() {
    releaseRetired();
    if (!form) return;
    AEffEditor::idle();
    Application().ProcessMessages();
    if (form) form->Idle();
}

void PlugInEditor::releaseRetired() {
    if (retired && !retired->InModalDialog()) retired.reset();
}

void PlugInEditor::update() {
    if (!form) return;
    auto parameter = [this](VstInt32 index) { return static_cast<double>(link.value(index)); };
    form->LBOscType->SetItemIndex(static_cast<int>(parameter(Tarvel2::kWaveform) * 10));
    const double transpose = parameter(Tarvel2::kTranspose);
    showValue(*form->SOctave, transpose, fixed(transpose * 100, 0));
    const double threshold = parameter(Tarvel2::kThreshold);
    showValue(*form->SMinSamples, threshold, fixed(threshold * 999 + 1, 0));
    const double distortion = parameter(Tarvel2::kWaveformDistortion);
    showValue(*form->SDist, distortion, fixed(distortion * 100, 1, 3));
    const double mix = parameter(Tarvel2::kMix);
    showValue(*form->SMix, mix, fixed(mix * 100, 0, 3) + "/" + fixed(100 - mix * 100, 0, 3));
    const double volume = parameter(Tarvel2::kOutputVolume);
    showValue(*form->SVolume, volume,
              volume > 0 ? fixed(20 * std::log10(volume * 2), 1) : std::string("-Inf"));
}
