// Unit Tarvel2form: the editor window of ZuTarvel2, a borderless 313 x 269 panel with the
// waveform list, five sliders, the title and the help button. Every user change goes to the
// effect through its parameter link, whatever the plug-in format; the editor bridge writes the
// values back into the controls. User-interface thread only.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

#include "extctrls.h"
#include "forms.h"
#include "parameter_link.h"
#include "stdctrls.h"
#include "zuslider.h"

class TTarvelForm : public TForm {
public:
    explicit TTarvelForm(TComponent* AOwner);
    // Ends a gesture still open.
    ~TTarvelForm() override;

    TPanel* PanelOscType;
    TLabel* LHOscType;
    TListBox* LBOscType;
    TImage* ImageTitle;
    TLabel* LabelVersion;
    TButton* HelpButton;
    TImage* FormImage;
    TZuSlider* SMinSamples;
    TZuSlider* SMix;
    TLabel* Label1;
    TZuSlider* SVolume;
    TZuSlider* SOctave;
    TImage* ScaleImage;
    TImage* ButtonImage;
    TZuSlider* SDist;
    TLabel* Label2;

    // The effect the handlers talk to; set by the editor before the form is shown, not owned.
    zu::ParameterLink* Effect = nullptr;

    // Whether a handler is inside the loop of a dialog or the help window right now (only where
    // modal forms run a loop of their own).
    bool InModalDialog() const { return FModalDepth > 0; }
    // The value dialog or the help window while one is shown over the panel; null otherwise.
    TForm* Dialog() const { return FDialog.get(); }

    // For the host's idle calls: ends a burst of wheel notches or list changes once it has
    // paused for a while.
    void Idle();

    void LBOscTypeClick(TObject* Sender);
    void HelpButtonClick(TObject* Sender);
    void SDistValueChange(TObject* Sender);
    void SDistValueClick(TObject* Sender);
    void SOctaveValueChange(TObject* Sender);
    void SOctaveValueClick(TObject* Sender);
    void SMinSamplesValueChange(TObject* Sender);
    void SMinSamplesValueClick(TObject* Sender);
    void SMixValueChange(TObject* Sender);
    void SMixValueClick(TObject* Sender);
    void SVolumeValueChange(TObject* Sender);
    void SVolumeValueClick(TObject* Sender);

private:
    // Every change the user makes reaches the effect here, inside a gesture that the host
    // hears begin and end. An edit outside an open gesture on its parameter opens a burst,
    // which ends at the first idle after a pause or when another gesture begins.
    void BeginGesture(std::int32_t index, bool burst = false);
    void EndGesture();
    void Edit(std::int32_t index, double value);
    void EditOnce(std::int32_t index, double value);
    // The parameter a slider sets.
    std::int32_t IndexOf(const TZuSlider* slider) const;

    // Asks for an exact value in the value entry dialog; after Enter, sends the parameter the
    // entered number converted by `convert`. Cancel sends nothing.
    template <class Convert>
    void EnterValue(std::int32_t index, const char* title, double min, double max,
                    const std::string& text, Convert convert);
    // Shows a dialog modally over the panel and calls `ended` with it and its result once it
    // has ended; the dialog is destroyed afterwards, or with the panel if that goes first.
    void ShowDialog(std::unique_ptr<TForm> dialog,
                    std::function<void(TForm& dialog, TModalResult result)> ended = {});

    std::unique_ptr<TForm> FDialog;
    int FModalDepth = 0;
    std::int32_t FGesture = -1; // the parameter of the open gesture; -1 for none
    bool FGestureBurst = false;
    std::chrono::steady_clock::time_point FLastBurstEdit;
};
