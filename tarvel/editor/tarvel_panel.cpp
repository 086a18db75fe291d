/*
 * Holds the TTarvelForm between the editor and the effect. It opens and closes the form in the
 * host's window, works out the scale and copies parameter values into the controls. The scale is
 * the host's stated one, else the desktop's, clamped to 1 to 3; a change rescales an open form and
 * reports its new pixel size through OnResize. A form closed while one of its handlers runs under
 * a modal loop is hidden and kept in FRetired. A later Open or Idle destroys it once no loop
 * remains, and the destructor destroys it in any case.
 */
#include "tarvel_panel.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "decibels.h"
#include "tarvel2_parameters.h"

namespace {

using Index = zu::tarvel::Parameters::Index;

// The panel's size at scale 1.
constexpr int kWidth = 313;
constexpr int kHeight = 269;
constexpr double kSmallestScale = 1.0;
constexpr double kLargestScale = 3.0;

// The number with `decimals` fraction digits, rounded, "." as the point, right-aligned in
// `width` characters: what printf's "%<width>.<decimals>f" writes in the C locale.
std::string fixed(double value, int decimals, std::size_t width = 0) {
    // Example: fixed(5, 0, 3) gives '  5', while fixed(37.5, 1, 3) gives '37.5', which is already
    // wider than 3 and is not padded.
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

TarvelPanel::TarvelPanel(zu::ParameterLink& link) : FLink(link) {}

TarvelPanel::~TarvelPanel() {
    Close();
    FRetired.reset();
}

double TarvelPanel::Scale() const {
    double s = FHostScale;
    // A host scale of 0 means there was no statement, so the desktop's scale is asked for.
    if (s <= 0) {
        try {
            s = Application().Windows().DesktopScale(FParent);
        } catch (const std::exception&) {
            s = 1; // no display: the size for one
        }
    }
    return std::clamp(s, kSmallestScale, kLargestScale);
}

TSize TarvelPanel::PixelSize() const {
    const double s = Scale();
    return {ScaledLength(kWidth, s), ScaledLength(kHeight, s)};
}

void TarvelPanel::SetHostScale(float scale) {
    // Zero and negative scales are both stored as 0, meaning no statement.
    FHostScale = scale > 0 ? scale : 0;
    ApplyScale();
}

void TarvelPanel::ApplyScale() {
    if (!FForm) return;
    const double s = Scale();
    // Nothing is resized when the scale is unchanged, so OnResize fires only on a real change.
    if (s == FForm->Scale()) return;
    FForm->SetScale(s);
    if (OnResize) OnResize(FForm->PixelWidth(), FForm->PixelHeight());
}

// Open replaces any form already open. The effect is set before Show so the handlers can reach it,
// and Update fills the controls from the current values. Any exception leaves no form and returns
// false.
bool TarvelPanel::Open(TNativeWindow parent) {
    Close();
    ReleaseRetired();
    FParent = parent;
    try {
        FForm = std::make_unique<TTarvelForm>(nullptr);
        FForm->Effect = &FLink;
        FForm->SetScale(Scale());
        FForm->OnScreenScaleChange = [this](double) { ApplyScale(); };
        FForm->SetParentWindow(parent);
        FForm->SetClientWidth(kWidth);
        FForm->SetClientHeight(kHeight);
        FForm->Show();
        Update();
        Application().ProcessMessages();
    } catch (const std::exception&) {
        FForm.reset();
        return false;
    }
    return true;
}

void TarvelPanel::Close() {
    if (!FForm) return;
    if (FForm->InModalDialog()) {
        // A handler of the panel is still on the stack under its dialog's loop: end that dialog
        // (not another panel's), take the panel out of its window now and destroy it afterwards.
        if (TForm* dialog = FForm->Dialog()) dialog->SetModalResult(mrCancel);
        FForm->Hide();
        FRetired = std::move(FForm);
        return;
    }
    // No modal loop is below the form, so it is destroyed now.
    FForm.reset();
}

void TarvelPanel::Idle() {
    ReleaseRetired();
    if (!FForm) return;
    // Pending window events are handled before the burst timeout check, and the form is checked
    // again afterwards.
    Application().ProcessMessages();
    if (FForm) FForm->Idle();
}

void TarvelPanel::ReleaseRetired() {
    // A retired form stays alive while its modal loop is still on the stack.
    if (FRetired && !FRetired->InModalDialog()) FRetired.reset();
}

void TarvelPanel::Update() {
    if (!FForm) return;
    TTarvelForm& form = *FForm;
    auto parameter = [this](Index index) { return static_cast<double>(FLink.value(index)); };
    // The list item is the waveform value times 10, truncated to an integer.
    form.LBOscType->SetItemIndex(static_cast<int>(parameter(Index::kWaveform) * 10));
    const double transpose = parameter(Index::kTranspose);
    showValue(*form.SOctave, transpose, fixed(transpose * 100, 0));
    const double threshold = parameter(Index::kThreshold);
    // Threshold 0..1 is shown in samples from 1 to 1000: 0 shows '1' and 1 shows '1000'.
    showValue(*form.SMinSamples, threshold, fixed(threshold * 999 + 1, 0));
    const double distortion = parameter(Index::kWaveformDistortion);
    showValue(*form.SDist, distortion, fixed(distortion * 100, 1, 3));
    const double mix = parameter(Index::kMix);
    // Both shares are right-aligned in three characters: a mix of 0.75 shows ' 75/ 25'.
    showValue(*form.SMix, mix, fixed(mix * 100, 0, 3) + "/" + fixed(100 - mix * 100, 0, 3));
    const double volume = parameter(Index::kOutputVolume);
    // A volume of 0 shows '-Inf'. A positive volume is converted to a gain by outputGain and shown
    // in decibels with one decimal.
    showValue(*form.SVolume, volume,
              volume > 0
                  ? fixed(zu::gainToDecibels(zu::tarvel::outputGain(static_cast<float>(volume))), 1)
                  : std::string("-Inf"));
}
