/*
 * Implements the ZuTarvel2 editor window. It loads the stored layout, binds the controls, and
 * turns slider and list changes into parameter edits wrapped in begin/end gestures on the
 * ParameterLink. Slider drags report their own begin and end. A lone change instead opens a burst
 * gesture through Edit, which Idle closes after kBurstPause or the next gesture replaces. Clicking
 * a slider's value opens the entry dialog, whose result is converted to the 0..1 parameter value
 * and sent as one complete gesture. ShowDialog keeps the shown dialog in FDialog and counts the
 * modal depth.
 */
#include "tarvel2form.h"

#include <utility>

#include "decibels.h"
#include "editor_resources.h"
#include "helpform.h"
#include "inputform.h"
#include "tarvel2.h"

namespace {

// A burst of wheel notches or list changes ends after this pause.
constexpr auto kBurstPause = std::chrono::milliseconds(300);

} // namespace

TTarvelForm::TTarvelForm(TComponent* AOwner) : TForm(AOwner) {
    Zuslider::Register();
    LoadLayout(*this, EditorLayout("tarvel2form.layout"), EditorPictures(),
               {
                   {"LBOscTypeClick", Method(this, &TTarvelForm::LBOscTypeClick)},
                   {"HelpButtonClick", Method(this, &TTarvelForm::HelpButtonClick)},
                   {"SDistValueChange", Method(this, &TTarvelForm::SDistValueChange)},
                   {"SDistValueClick", Method(this, &TTarvelForm::SDistValueClick)},
                   {"SOctaveValueChange", Method(this, &TTarvelForm::SOctaveValueChange)},
                   {"SOctaveValueClick", Method(this, &TTarvelForm::SOctaveValueClick)},
                   {"SMinSamplesValueChange", Method(this, &TTarvelForm::SMinSamplesValueChange)},
                   {"SMinSamplesValueClick", Method(this, &TTarvelForm::SMinSamplesValueClick)},
                   {"SMixValueChange", Method(this, &TTarvelForm::SMixValueChange)},
                   {"SMixValueClick", Method(this, &TTarvelForm::SMixValueClick)},
                   {"SVolumeValueChange", Method(this, &TTarvelForm::SVolumeValueChange)},
                   {"SVolumeValueClick", Method(this, &TTarvelForm::SVolumeValueClick)},
               });
    BindComponent(*this, PanelOscType, "PanelOscType");
    BindComponent(*this, LHOscType, "LHOscType");
    BindComponent(*this, LBOscType, "LBOscType");
    BindComponent(*this, ImageTitle, "ImageTitle");
    BindComponent(*this, LabelVersion, "LabelVersion");
    BindComponent(*this, HelpButton, "HelpButton");
    BindComponent(*this, FormImage, "FormImage");
    BindComponent(*this, SMinSamples, "SMinSamples");
    BindComponent(*this, SMix, "SMix");
    BindComponent(*this, Label1, "Label1");
    BindComponent(*this, SVolume, "SVolume");
    BindComponent(*this, SOctave, "SOctave");
    BindComponent(*this, ScaleImage, "ScaleImage");
    BindComponent(*this, ButtonImage, "ButtonImage");
    BindComponent(*this, SDist, "SDist");
    BindComponent(*this, Label2, "Label2");

    // Gestures and resets of the sliders; Tab visits the list and the sliders in the form's tab
    // order (the list's panel 0, the help button 5 and out of it, the sliders in creation
    // order around them).
    for (TZuSlider* slider : {SMinSamples, SMix, SVolume, SOctave, SDist}) {
        // A drag opens a gesture that is not a burst, so Idle leaves it open until the slider
        // reports the end.
        slider->SetOnEditBegin(
            [this](TObject* s) { BeginGesture(IndexOf(static_cast<TZuSlider*>(s))); });
        slider->SetOnEditEnd([this](TObject*) { EndGesture(); });
        // A reset sends the parameter's default value as a gesture of its own.
        slider->SetOnValueReset([this](TObject* s) {
            const std::int32_t index = IndexOf(static_cast<TZuSlider*>(s));
            EditOnce(index, Tarvel2::kParameters[index].defaultValue);
        });
    }
    SetTabOrder({LBOscType, SMinSamples, SMix, SVolume, SOctave, SDist});

    // The hidden images only store the artwork; every slider takes its own copy.
    for (TZuSlider* slider : {SMinSamples, SDist, SOctave, SMix, SVolume})
        slider->SetBackgroundPicture(ScaleImage->Picture());
    for (TZuSlider* slider : {SMinSamples, SDist, SOctave, SMix, SVolume})
        slider->SetButtonPicture(ButtonImage->Picture());
}

// Ends any gesture still open, so the host never hears a begin without its end.
TTarvelForm::~TTarvelForm() {
    EndGesture();
}

// Any slider not matched above, SVolume included, maps to the output volume.
std::int32_t TTarvelForm::IndexOf(const TZuSlider* slider) const {
    if (slider == SDist) return Tarvel2::kWaveformDistortion;
    if (slider == SOctave) return Tarvel2::kTranspose;
    if (slider == SMinSamples) return Tarvel2::kThreshold;
    if (slider == SMix) return Tarvel2::kMix;
    return Tarvel2::kOutputVolume;
}

// Any open gesture is closed first, so at most one gesture is open at a time and its begin always
// comes before its edits.
void TTarvelForm::BeginGesture(std::int32_t index, bool burst) {
    EndGesture();
    FGesture = index;
    FGestureBurst = burst;
    Effect->beginEdit(index);
}

void TTarvelForm::EndGesture() {
    if (FGesture < 0) return;
    // FGesture is cleared before endEdit, so a nested call during endEdit finds no gesture open.
    const std::int32_t index = std::exchange(FGesture, -1);
    Effect->endEdit(index);
}

// An edit on a parameter with no gesture open on it, such as a list click, opens a burst; edits
// during a drag reuse the drag's gesture. Each burst edit restarts the pause that Idle measures.
void TTarvelForm::Edit(std::int32_t index, double value) {
    if (FGesture != index) BeginGesture(index, true);
    if (FGestureBurst) FLastBurstEdit = std::chrono::steady_clock::now();
    Effect->edit(index, static_cast<float>(value));
}

// Even when a burst on the same parameter is open, BeginGesture closes it and opens a fresh
// gesture that is not a burst.
void TTarvelForm::EditOnce(std::int32_t index, double value) {
    BeginGesture(index);
    Edit(index, value);
    EndGesture();
}

// Only burst gestures end here; a drag gesture waits for its slider's end callback.
void TTarvelForm::Idle() {
    if (FGesture >= 0 && FGestureBurst &&
        std::chrono::steady_clock::now() - FLastBurstEdit >= kBurstPause)
        EndGesture();
}

void TTarvelForm::LBOscTypeClick(TObject*) {
    // List item i sends i × 0.1, so item 3 sends 0.3; Update maps the value back to an item by
    // multiplying it by 10.
    Edit(Tarvel2::kWaveform, LBOscType->ItemIndex() * 0.1);
}

// The help window gets a copy of the title picture and is shown with no end callback.
void TTarvelForm::HelpButtonClick(TObject*) {
    auto help = std::make_unique<THelpForm>(nullptr);
    help->ImageTitle->Picture()->Assign(ImageTitle->Picture());
    ShowDialog(std::move(help));
}

void TTarvelForm::SDistValueChange(TObject*) {
    // The slider's own 0..1 value is sent as the parameter value without conversion.
    Edit(IndexOf(SDist), SDist->Value());
}

void TTarvelForm::SOctaveValueChange(TObject*) {
    Edit(IndexOf(SOctave), SOctave->Value());
}

void TTarvelForm::SMinSamplesValueChange(TObject*) {
    Edit(IndexOf(SMinSamples), SMinSamples->Value());
}

void TTarvelForm::SMixValueChange(TObject*) {
    Edit(IndexOf(SMix), SMix->Value());
}

void TTarvelForm::SVolumeValueChange(TObject*) {
    Edit(IndexOf(SVolume), SVolume->Value());
}

void TTarvelForm::SDistValueClick(TObject*) {
    // The dialog works in 0 to 100; for example, 37.5 becomes 0.375.
    EnterValue(Tarvel2::kWaveformDistortion, "Waveform distortion", 0, 100, SDist->ValueCaption(),
               [](double x) { return x * 0.01; });
}

void TTarvelForm::SOctaveValueClick(TObject*) {
    EnterValue(Tarvel2::kTranspose, "Transpose", 0, 100, SOctave->ValueCaption(),
               [](double x) { return x * 0.01; });
}

void TTarvelForm::SMinSamplesValueClick(TObject*) {
    // Samples 1 to 1000 map onto 0 to 1: 1 gives 0 and 1000 gives 1.
    EnterValue(Tarvel2::kThreshold, "Threshold in samples", 1, 1000, SMinSamples->ValueCaption(),
               [](double x) { return (x - 1) / 999; });
}

void TTarvelForm::SMixValueClick(TObject*) {
    // The caption reads wet/dry; only the wet share is edited.
    const std::string wet = Trim(SMix->ValueCaption().substr(0, 3));
    EnterValue(Tarvel2::kMix, "MIX wet/dry", 0, 100, wet, [](double x) { return x * 0.01; });
}

void TTarvelForm::SVolumeValueClick(TObject*) {
    // Decibels from -40 to 6 are turned into a gain and then into the parameter's 0..1 value by
    // outputGainValue.
    EnterValue(Tarvel2::kOutputVolume, "Output volume", -40, 6, SVolume->ValueCaption(),
               [](double x) {
                   return zu::tarvel::outputGainValue(static_cast<float>(zu::decibelsToGain(x)));
               });
}

template <class Convert>
void TTarvelForm::EnterValue(std::int32_t index, const char* title, double min, double max,
                             const std::string& text, Convert convert) {
    auto dialog = std::make_unique<TFormInput>(this);
    dialog->Image->Picture()->Assign(FormImage->Picture());
    dialog->SetCaption(title);
    dialog->SetUp(min, max, text);
    // The callback holds index and convert by value, so they are still valid when the dialog ends
    // after this call has returned. Any result other than OK sends nothing.
    ShowDialog(std::move(dialog), [this, index, convert](TForm& shown, TModalResult result) {
        if (result != mrOk) return;
        EditOnce(index, convert(static_cast<TFormInput&>(shown).GetValue()));
    });
}

// Counted raises FModalDepth only while ShowModalOver has not returned. Where ShowModalOver runs a
// loop of its own, the depth stays above 0 for the whole dialog; otherwise it drops back at once.
void TTarvelForm::ShowDialog(std::unique_ptr<TForm> dialog,
                             std::function<void(TForm&, TModalResult)> ended) {
    struct Counted {
        int& depth;
        explicit Counted(int& d) : depth(d) { ++depth; }
        ~Counted() { --depth; }
    } counted{FModalDepth};
    FDialog = std::move(dialog);
    FDialog->SetScale(Scale());
    FDialog->ShowModalOver(this, [this, ended = std::move(ended)](TModalResult result) {
        // The dialog leaves FDialog before `ended` runs, so it is destroyed as this callback
        // returns, and FDialog is already free for a new dialog.
        const std::unique_ptr<TForm> shown = std::move(FDialog);
        if (ended) ended(*shown, result);
    });
}
