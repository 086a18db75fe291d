/*
 * Implements the value entry dialog: a keypad edits the text in Panel, and Enter parses that text,
 * limits it to the bounds given to SetUp and closes the dialog with the OK result. The constructor
 * loads the stored layout, connecting the handler names to these methods, then fills each control
 * field from the component of the same name. The handlers read those fields to tell the buttons
 * apart. Key presses become clicks on the matching buttons, so the keyboard and the mouse take the
 * same paths.
 */
#include "inputform.h"

#include "editor_resources.h"

namespace {

// The display holds at most this many characters typed with the digit and point keys.
constexpr std::size_t kMaxTyped = 6;

} // namespace

TFormInput::TFormInput(TComponent* AOwner) : TForm(AOwner) {
    LoadLayout(*this, EditorLayout("inputform.layout"), EditorPictures(),
               {
                   {"SpeedButton0Click", Method(this, &TFormInput::SpeedButton0Click)},
                   {"SpeedButtonBsClick", Method(this, &TFormInput::SpeedButtonBsClick)},
                   {"SpeedButtonClearClick", Method(this, &TFormInput::SpeedButtonClearClick)},
                   {"SpeedButtonMinusClick", Method(this, &TFormInput::SpeedButtonMinusClick)},
                   {"PlusMinusClick", Method(this, &TFormInput::PlusMinusClick)},
                   {"SpeedButtonEnterClick", Method(this, &TFormInput::SpeedButtonEnterClick)},
                   {"SpeedButtonCancelClick", Method(this, &TFormInput::SpeedButtonCancelClick)},
               });
    // Each field is looked up by its component name in the loaded layout; the handlers compare
    // Sender against these pointers.
    BindComponent(*this, SpeedButtonClear, "SpeedButtonClear");
    BindComponent(*this, SpeedButton0, "SpeedButton0");
    BindComponent(*this, SpeedButtonBs, "SpeedButtonBs");
    BindComponent(*this, SpeedButton1, "SpeedButton1");
    BindComponent(*this, SpeedButton2, "SpeedButton2");
    BindComponent(*this, SpeedButton3, "SpeedButton3");
    BindComponent(*this, SpeedButton4, "SpeedButton4");
    BindComponent(*this, SpeedButton5, "SpeedButton5");
    BindComponent(*this, SpeedButton6, "SpeedButton6");
    BindComponent(*this, SpeedButton7, "SpeedButton7");
    BindComponent(*this, SpeedButton8, "SpeedButton8");
    BindComponent(*this, SpeedButton9, "SpeedButton9");
    BindComponent(*this, SpeedButtonComma, "SpeedButtonComma");
    BindComponent(*this, SpeedButtonMinus, "SpeedButtonMinus");
    BindComponent(*this, Panel, "Panel");
    BindComponent(*this, SpeedButtonEnter, "SpeedButtonEnter");
    BindComponent(*this, SpeedButtonCancel, "SpeedButtonCancel");
    BindComponent(*this, SpeedButtonP10, "SpeedButtonP10");
    BindComponent(*this, SpeedButtonM10, "SpeedButtonM10");
    BindComponent(*this, SpeedButtonM1, "SpeedButtonM1");
    BindComponent(*this, SpeedButtonP1, "SpeedButtonP1");
    BindComponent(*this, SpeedButtonM01, "SpeedButtonM01");
    BindComponent(*this, SpeedButtonP01, "SpeedButtonP01");
    BindComponent(*this, SpeedButtonM001, "SpeedButtonM001");
    BindComponent(*this, SpeedButtonP001, "SpeedButtonP001");
    BindComponent(*this, Image, "Image");
}

// The bounds are applied only at Enter; the text being typed is never checked against them.
void TFormInput::SetUp(double Min, double Max, const std::string& Text) {
    FMin = Min;
    FMax = Max;
    Panel->SetCaption(Trim(Text));
}

// Appends the key's text to the display. The point key adds '.' only when there is none yet; any
// other sender is taken to be a button whose caption is the key. Example: the display shows '12'
// and the button captioned '5' is clicked, giving '125'.
void TFormInput::SpeedButton0Click(TObject* Sender) {
    std::string text = Panel->Caption();
    std::string key;
    if (Sender == SpeedButtonComma) {
        if (text.find('.') != std::string::npos) return;
        key = ".";
    } else {
        key = static_cast<TSpeedButton*>(Sender)->Caption();
    }
    // The limit counts every character shown, the sign included: '-1.234' already has 6 characters
    // and takes no more keys.
    if (text.size() >= kMaxTyped) return;
    Panel->SetCaption(text + key);
}

void TFormInput::SpeedButtonBsClick(TObject*) {
    std::string text = Panel->Caption();
    // Backspace on an empty display does nothing.
    if (text.empty()) return;
    text.pop_back();
    Panel->SetCaption(text);
}

void TFormInput::SpeedButtonClearClick(TObject*) {
    Panel->SetCaption("");
}

// Toggles a leading minus: '' becomes '-', '-5' becomes '5' and '5' becomes '-5'. This path skips
// the kMaxTyped check, so the display can reach 7 characters.
void TFormInput::SpeedButtonMinusClick(TObject*) {
    const std::string text = Panel->Caption();
    if (text.empty())
        Panel->SetCaption("-");
    else if (text.front() == '-')
        Panel->SetCaption(text.substr(1));
    else
        Panel->SetCaption("-" + text);
}

// Adds the step of the clicked button to the shown number. Example: '1.5' and SpeedButtonP10 give
// 11.5. Any other sender leaves the step at 0 but still rewrites the display in FloatToStr's form.
void TFormInput::PlusMinusClick(TObject* Sender) {
    double step = 0.0;
    if (Sender == SpeedButtonP10) step = 10;
    if (Sender == SpeedButtonM10) step = -10;
    if (Sender == SpeedButtonP1) step = 1;
    if (Sender == SpeedButtonM1) step = -1;
    if (Sender == SpeedButtonP01) step = 0.1;
    if (Sender == SpeedButtonM01) step = -0.1;
    if (Sender == SpeedButtonP001) step = 0.01;
    if (Sender == SpeedButtonM001) step = -0.01;
    const std::string text = Panel->Caption();
    // A text that is no number raises the standard error report; the display stays as it is.
    const double value = StrToFloat(text.empty() ? "0" : text);
    // The result can be longer than kMaxTyped, because the limit applies only to typed keys.
    Panel->SetCaption(FloatToStr(value + step));
}

void TFormInput::SpeedButtonEnterClick(TObject*) {
    const std::string text = Panel->Caption();
    // An empty display reads as 0, which is then limited to the bounds: with bounds 1 to 1000, an
    // empty display gives 1, and '1500' gives 1000.
    double value = StrToFloat(text.empty() ? "0" : text);
    if (value < FMin) value = FMin;
    if (value > FMax) value = FMax;
    FValue = value;
    // FValue is set before the result, so the caller reads the limited number once the dialog has
    // ended with OK.
    SetModalResult(mrOk);
}

void TFormInput::SpeedButtonCancelClick(TObject*) {
    SetModalResult(mrCancel);
}

// Returns true when the key was taken. A digit clicks the button at its own position in the array,
// so '7' clicks SpeedButton7.
bool TFormInput::KeyPress(char key) {
    TSpeedButton* const digits[] = {SpeedButton0, SpeedButton1, SpeedButton2, SpeedButton3,
                                    SpeedButton4, SpeedButton5, SpeedButton6, SpeedButton7,
                                    SpeedButton8, SpeedButton9};
    if (key >= '0' && key <= '9')
        digits[key - '0']->Click();
    else if (key == '.')
        SpeedButtonComma->Click();
    else
        return false;
    return true;
}

// The shift state is ignored; any key other than these three is passed on by returning false.
bool TFormInput::KeyDown(TKey key, TShiftState) {
    switch (key) {
    case vkBack:
        SpeedButtonBs->Click();
        return true;
    case vkReturn:
        SpeedButtonEnter->Click();
        return true;
    case vkEscape:
        SpeedButtonCancel->Click();
        return true;
    default:
        return false;
    }
}
