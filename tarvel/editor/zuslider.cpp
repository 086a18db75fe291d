/*
 * A vertical slider panel whose children come from a layout; the knob panel's Top maps linearly to
 * a value, 32 for 1.0 down to 174 for 0.0. SetValue positions the knob and raises nothing, while
 * scale clicks, knob drags, the wheel and keys go through MoveKnobByUser or SetValueByUser, which
 * raise OnValueChange. Scale clicks, drags and held keys are bracketed by OnEditBegin and
 * OnEditEnd. Caption, colour and picture setters keep a field and push it into a child, and
 * SetProperty exposes them to layout loading.
 */
#include "zuslider.h"

#include <algorithm>
#include <cmath>

#include "convert.h"
#include "editor_resources.h"

namespace {

// The knob's Top at value 1.0 and at value 0.0: one value step of 1/142 per pixel.
constexpr int kTopEnd = 32;
constexpr int kBottomEnd = 174;
// 142 pixels of travel, so one pixel is a value step of 1/142.
constexpr double kTravel = kBottomEnd - kTopEnd;
// The scale's columns that a click must hit: the centre line with a margin.
constexpr int kLineLeft = 13;
constexpr int kLineRight = 23;
// The wheel's and the keys' step, and the wheel's with Shift; a drag with Shift moves the
// value a tenth of a pixel's step per pixel.
constexpr double kStep = 0.01;
constexpr double kFineStep = 0.001;
constexpr double kFineDrag = 10;
constexpr int kPageSteps = 10;

// The inverse of SetValue's placement: top 103 gives 71/142 = 0.5, and top 32 gives 1.0.
double valueAt(int top) {
    return (kBottomEnd - top) / kTravel;
}

} // namespace

// The layout hooks its named events to these methods. The child pointers are bound only after
// loading, and every setter dereferences them, so no setter may run before this point.
TZuSlider::TZuSlider(TComponent* AOwner) : TCustomPanel(AOwner) {
    LoadLayout(*this, EditorLayout("zuslider.layout"), EditorPictures(),
               {
                   {"ClickValue", Method(this, &TZuSlider::ClickValue)},
                   {"TextureMouseDown", Method(this, &TZuSlider::TextureMouseDown)},
                   {"SliderButtonMouseDown", Method(this, &TZuSlider::SliderButtonMouseDown)},
                   {"SliderButtonMouseMove", Method(this, &TZuSlider::SliderButtonMouseMove)},
                   {"SliderButtonMouseUp", Method(this, &TZuSlider::SliderButtonMouseUp)},
               });
    BindComponent(*this, Texture, "Texture");
    BindComponent(*this, HeaderLabel, "HeaderLabel");
    BindComponent(*this, UnitLabel, "UnitLabel");
    BindComponent(*this, ValueLabel, "ValueLabel");
    BindComponent(*this, SliderButton, "SliderButton");
    BindComponent(*this, ButtonPanel, "ButtonPanel");
}

TZuSlider::~TZuSlider() = default;

void TZuSlider::SetHeaderCaption(const std::string& caption) {
    FHeaderCaption = caption;
    HeaderLabel->SetCaption(caption);
}

void TZuSlider::SetHeaderColor(TColor color) {
    FHeaderColor = color;
    HeaderLabel->Font()->SetColor(color);
}

void TZuSlider::SetUnitCaption(const std::string& caption) {
    FUnitCaption = caption;
    UnitLabel->SetCaption(caption);
}

void TZuSlider::SetValueCaption(const std::string& caption) {
    FValueCaption = caption;
    ValueLabel->SetCaption(caption);
}

// The value is stored unclamped; only user paths clamp to 0..1.
void TZuSlider::SetValue(double value) {
    FValue = value;
    // 32 + 142 * (1 - value) rounded half up; values far outside 0..1 (or not numbers) put the
    // knob far outside its travel rather than overflowing.
    const int top =
        truncateClamped(std::floor(kTopEnd + 0.5 + kTravel * (1.0 - value)), -32768, 32767);
    // The knob is moved only when its top actually changes.
    if (top != ButtonPanel->Top()) ButtonPanel->SetTop(top);
}

void TZuSlider::SetBackgroundPicture(TPicture* picture) {
    FBackgroundPicture = picture;
    Texture->Picture()->Assign(picture);
}

void TZuSlider::SetButtonPicture(TPicture* picture) {
    FButtonPicture = picture;
    SliderButton->Picture()->Assign(picture);
}

// SetValue maps valueAt(top) back to top + 0.5, floored to the same top, so the knob does not move
// twice. The event is raised even when top is unchanged.
void TZuSlider::MoveKnobByUser(int top) {
    if (top != ButtonPanel->Top()) ButtonPanel->SetTop(top);
    SetValue(valueAt(top));
    Raise(FOnValueChange);
}

// Clamping keeps wheel, key and fine-drag changes within 0..1; the event is raised even when the
// value is already at a limit.
void TZuSlider::SetValueByUser(double value) {
    SetValue(std::clamp(value, 0.0, 1.0));
    Raise(FOnValueChange);
}

// Three notches add 0.03, or 0.003 with Shift held; the wheel is always reported as handled.
bool TZuSlider::MouseWheel(TShiftState shift, int notches) {
    SetValueByUser(FValue + notches * (shift.Contains(ssShift) ? kFineStep : kStep));
    return true;
}

// Unmapped keys return false and raise nothing. Home jumps to 1.0, End to 0.0, and Page Up or Page
// Down change the value by 0.1.
bool TZuSlider::KeyDown(TKey key, TShiftState) {
    double value = 0;
    switch (key) {
    case vkUp:
    case vkRight:
        value = FValue + kStep;
        break;
    case vkDown:
    case vkLeft:
        value = FValue - kStep;
        break;
    case vkPrior:
        value = FValue + kPageSteps * kStep;
        break;
    case vkNext:
        value = FValue - kPageSteps * kStep;
        break;
    case vkHome:
        value = 1.0;
        break;
    case vkEnd:
        value = 0.0;
        break;
    default:
        return false;
    }
    // Zero means no key is held, so key repeats and other keys pressed meanwhile don't begin a
    // second edit.
    if (FHeldKey == 0) {
        FHeldKey = key;
        Raise(FOnEditBegin);
    }
    SetValueByUser(value);
    return true;
}

// Only releasing the key that began the edit ends it.
bool TZuSlider::KeyUp(TKey key, TShiftState) {
    if (key != FHeldKey) return false;
    FHeldKey = 0;
    Raise(FOnEditEnd);
    return true;
}

void TZuSlider::ClickValue(TObject*) {
    if (FOnValueClick) FOnValueClick(this);
}

// Only left presses in scale columns 13 to 23 count. A row above the knob's top moves it up one
// pixel, and any other row moves it down one. At an end the knob stays put but the change is still
// raised.
void TZuSlider::TextureMouseDown(TObject*, TMouseButton, TShiftState Shift, int X, int Y) {
    if (!Shift.Contains(ssLeft) || X < kLineLeft || X > kLineRight) return;
    const int top = ButtonPanel->Top();
    Raise(FOnEditBegin);
    MoveKnobByUser(Y < top ? std::max(top - 1, kTopEnd) : std::min(top + 1, kBottomEnd));
    Raise(FOnEditEnd);
}

// A left double-click asks for a reset and starts no drag; a press during a drag is ignored.
void TZuSlider::SliderButtonMouseDown(TObject*, TMouseButton, TShiftState Shift, int, int Y) {
    if (!Shift.Contains(ssLeft) || FDragging) return;
    if (Shift.Contains(ssDouble)) {
        Raise(FOnValueReset);
        return;
    }
    FDragging = true;
    FGrabY = Y;
    FFine = false;
    // The pointer row in slider coordinates, since SliderButton sits at 0,0 inside ButtonPanel.
    FLastY = ButtonPanel->Top() + Y;
    Raise(FOnEditBegin);
}

void TZuSlider::SliderButtonMouseMove(TObject*, TShiftState Shift, int X, int Y) {
    if (!Shift.Contains(ssLeft) || !FDragging) return;
    // The event's coordinates are the knob's, and the knob moves during the drag, so they are
    // converted through the screen to slider coordinates.
    const TPoint onSlider = ScreenToClient(SliderButton->ClientToScreen({X, Y}));
    const bool fine = Shift.Contains(ssShift);
    if (fine != FFine) {
        // Shift pressed or released since the last move: the drag goes on from there at the
        // other speed.
        FFine = fine;
        FFineValue = FValue;
        FFineY = FLastY;
        // Re-anchoring at the last pointer row lets either speed continue from the current
        // position without a jump.
        FGrabY = FLastY - ButtonPanel->Top();
    }
    FLastY = onSlider.Y;
    // With Shift held, the value changes by pixels / 1420 from where Shift changed; 142 rows down
    // lowers it by 0.1.
    if (fine)
        SetValueByUser(FFineValue - (onSlider.Y - FFineY) / (kTravel * kFineDrag));
    else
        MoveKnobByUser(std::clamp(onSlider.Y - FGrabY, kTopEnd, kBottomEnd));
}

// Only a left release ends a drag, and it raises OnEditEnd once.
void TZuSlider::SliderButtonMouseUp(TObject*, TMouseButton Button, TShiftState, int, int) {
    if (Button != mbLeft || !FDragging) return;
    FDragging = false;
    Raise(FOnEditEnd);
}

// Returns true for the slider's own layout properties; any other name goes to TCustomPanel.
bool TZuSlider::SetProperty(std::string_view name, const LayoutValue& value, LayoutReader& reader) {
    if (name == "HeaderCaption")
        SetHeaderCaption(reader.String(value));
    else if (name == "HeaderColor")
        SetHeaderColor(reader.Color(value));
    else if (name == "UnitCaption")
        SetUnitCaption(reader.String(value));
    else if (name == "ValueCaption")
        SetValueCaption(reader.String(value));
    else if (name == "OnValueClick")
        SetOnValueClick(reader.Handler<TNotifyEvent>(value));
    else if (name == "OnValueChange")
        SetOnValueChange(reader.Handler<TNotifyEvent>(value));
    else
        return TCustomPanel::SetProperty(name, value, reader);
    return true;
}

// Adds the class to the "VST plug-ins" palette page under the name layouts use for it.
void Zuslider::Register() {
    RegisterComponents("VST plug-ins", {ClassOf<TZuSlider>("TZuSlider")});
}
