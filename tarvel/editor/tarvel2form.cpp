#include "tarvel2form.h"

#include <cmath>

#include "editor_resources.h"
#include "helpform.h"
#include "inputform.h"
#include "tarvel2.h"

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

    // The hidden images only store the artwork; every slider takes its own copy.
    for (TZuSlider* slider : {SMinSamples, SDist, SOctave, SMix, SVolume})
        slider->SetBackgroundPicture(ScaleImage->Picture());
    for (TZuSlider* slider : {SMinSamples, SDist, SOctave, SMix, SVolume})
        slider->SetButtonPicture(ButtonImage->Picture());
}

void TTarvelForm::LBOscTypeClick(TObject*) {
    Effect->setParameterAutomated(Tarvel2::kWaveform,
                                  static_cast<float>(LBOscType->ItemIndex() * 0.1));
}

void TTarvelForm::HelpButtonClick(TObject*) {
    auto help = std::make_unique<THelpForm>(nullptr);
    help->ImageTitle->Picture()->Assign(ImageTitle->Picture());
    ShowDialog(std::move(help));
}

void TTarvelForm::SDistValueChange(TObject*) {
    Effect->setParameterAutomated(Tarvel2::kWaveformDistortion, static_cast<float>(SDist->Value()));
}

void TTarvelForm::SOctaveValueChange(TObject*) {
    Effect->setParameterAutomated(Tarvel2::kTranspose, static_cast<float>(SOctave->Value()));
}

void TTarvelForm::SMinSamplesValueChange(TObject*) {
    Effect->setParameterAutomated(Tarvel2::kThreshold, static_cast<float>(SMinSamples->Value()));
}

void TTarvelForm::SMixValueChange(TObject*) {
    Effect->setParameterAutomated(Tarvel2::kMix, static_cast<float>(SMix->Value()));
}

void TTarvelForm::SVolumeValueChange(TObject*) {
    Effect->setParameterAutomated(Tarvel2::kOutputVolume, static_cast<float>(SVolume->Value()));
}

void TTarvelForm::SDistValueClick(TObject*) {
    EnterValue(Tarvel2::kWaveformDistortion, "Waveform distortion", 0, 100, SDist->ValueCaption(),
               [](double x) { return x * 0.01; });
}

void TTarvelForm::SOctaveValueClick(TObject*) {
    EnterValue(Tarvel2::kTranspose, "Transpose", 0, 100, SOctave->ValueCaption(),
               [](double x) { return x * 0.01; });
}

void TTarvelForm::SMinSamplesValueClick(TObject*) {
    EnterValue(Tarvel2::kThreshold, "Threshold in samples", 1, 1000, SMinSamples->ValueCaption(),
               [](double x) { return (x - 1) / 999; });
}

void TTarvelForm::SMixValueClick(TObject*) {
    // The caption reads wet/dry; only the wet share is edited.
    const std::string wet = Trim(SMix->ValueCaption().substr(0, 3));
    EnterValue(Tarvel2::kMix, "MIX wet/dry", 0, 100, wet, [](double x) { return x * 0.01; });
}

void TTarvelForm::SVolumeValueClick(TObject*) {
    EnterValue(Tarvel2::kOutputVolume, "Output volume", -40, 6, SVolume->ValueCaption(),
               [](double x) { return std::pow(10.0, x / 20) * 0.5; });
}

template <class Convert>
void TTarvelForm::EnterValue(VstInt32 index, const char* title, double min, double max,
                             const std::string& text, Convert convert) {
    auto dialog = std::make_unique<TFormInput>(this);
    dialog->Image->Picture()->Assign(FormImage->Picture());
    dialog->SetCaption(title);
    dialog->SetUp(min, max, text);
    ShowDialog(std::move(dialog), [this, index, convert](TForm& shown, TModalResult result) {
        if (result != mrOk) return;
        const double value = convert(static_cast<TFormInput&>(shown).GetValue());
        Effect->setParameterAutomated(index, static_cast<float>(value));
    });
}

void TTarvelForm::ShowDialog(std::unique_ptr<TForm> dialog,
                             std::function<void(TForm&, TModalResult)> ended) {
    struct Counted {
        int& depth;
        explicit Counted(int& d) : depth(d) { ++depth; }
        ~Counted() { --depth; }
    } counted{FModalDepth};
    FDialog = std::move(dialog);
    FDialog->ShowModalOver(this, [this, ended = std::move(ended)](TModalResult result) {
        const std::unique_ptr<TForm> shown = std::move(FDialog);
        if (ended) ended(*shown, result);
    });
}
