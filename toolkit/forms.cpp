/*
 * Implements forms and the application object: a form holds at most one native window, opened by
 * Show, ShowModal or ShowModalOver and dropped by Hide, and routes window-system input given in
 * device pixels to its controls in logical pixels. A first mouse press captures a control until
 * shift lists no button, and left presses also tell double clicks and move the focus; keys go to
 * the focused control and then to the form. TApplication keeps the list of modal forms, each with
 * the form it blocks; AcceptsInput reads that list, and ProcessMessages ends loopless modal forms
 * whose result is set. Toolkit exceptions from handlers are reported in a message box, built here
 * as a form when the window system's own box is not shown.
 */
#include "forms.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "layout.h"
#include "platform.h"

namespace {

// Name tables that SetProperty hands to the layout reader to turn layout text into enum values or
// sets.
constexpr std::array<EnumName<TFormBorderStyle>, 4> kBorderStyleNames{{
    {"bsNone", bsNone},
    {"bsSingle", bsSingle},
    {"bsSizeable", bsSizeable},
    {"bsDialog", bsDialog},
}};

constexpr std::array<EnumName<TBorderIcon>, 3> kBorderIconNames{{
    {"biSystemMenu", biSystemMenu},
    {"biMinimize", biMinimize},
    {"biMaximize", biMaximize},
}};

constexpr std::array<EnumName<TPosition>, 2> kPositionNames{{
    {"poDesigned", poDesigned},
    {"poScreenCenter", poScreenCenter},
}};

// Two left presses this close in time and place make a double click.
constexpr std::int64_t kDoubleClickMs = 500;
// Checked per axis in logical pixels: presses at (10,10) and then (13,14) within 500 ms count, but
// (10,10) and then (15,10) do not.
constexpr int kDoubleClickDistance = 4;

// HandleMouseUp keeps the capture while this still reports a held button.
bool anyButton(TShiftState shift) {
    return shift.Contains(ssLeft) || shift.Contains(ssRight) || shift.Contains(ssMiddle);
}

} // namespace

// A new form has a 320 by 240 logical client area and does not take its parent's font.
TForm::TForm(TComponent* AOwner) : TWinControl(AOwner) {
    SetParentFont(false);
    SetBounds(0, 0, 320, 240);
}

// Application().FormDestroyed drops this form's modal entries and cancels any form shown over it.
TForm::~TForm() {
    BeginDestroy();
    CloseWindow();
    Application().FormDestroyed(this);
}

// A shown form is reopened at once inside the new parent; a hidden one uses it at its next Show.
void TForm::SetParentWindow(TNativeWindow window) {
    FParentWindow = window;
    if (FWindow) {
        CloseWindow();
        OpenWindow(window);
    }
}

TNativeWindow TForm::Handle() const {
    return FWindow ? FWindow->Handle() : 0;
}

// An open window is resized to the client size times the new scale.
void TForm::SetScale(double scale) {
    FScale = scale;
    if (FWindow) FWindow->SetClientSize(PixelWidth(), PixelHeight());
}

TPoint TForm::Logical(TPoint device) const {
    if (FScale == 1.0) return device;
    // The centre of the device pixel is divided by the scale and floored: at scale 2, device 4
    // gives 4.5 / 2 = 2.25, so 2, and device 5 gives 2.75, also 2.
    auto at = [this](int v) { return static_cast<int>(std::floor((v + 0.5) / FScale)); };
    return {at(device.X), at(device.Y)};
}

void TForm::OpenWindow(TNativeWindow parent) {
    // The designed place is Left and Top converted to device pixels.
    TPoint position{ScaledLength(Left(), FScale), ScaledLength(Top(), FScale)};
    if (parent != 0) {
        // Inside a foreign parent window the form sits at the parent's origin.
        position = {0, 0};
    } else {
        const TSize screen = Application().Windows().ScreenSize();
        // With a screen 1920 wide and a window 640 wide, X becomes (1920 - 640) / 2 = 640.
        if (FPosition == poScreenCenter)
            position = {(screen.cx - PixelWidth()) / 2, (screen.cy - PixelHeight()) / 2};
        // A designed position at a scale may lie partly off the screen: moved back onto it.
        position.X = std::max(0, std::min(position.X, screen.cx - PixelWidth()));
        // When the window is larger than the screen, the upper bound goes negative and max pins
        // the edge at 0: a screen 800 tall and a window 1000 tall give 0.
        position.Y = std::max(0, std::min(position.Y, screen.cy - PixelHeight()));
    }
    FWindow = Application().Windows().OpenWindow(*this, parent, position);
}

// Capture, pending click and left-press state are cleared, so no gesture begun in this window
// carries over into one opened later.
void TForm::CloseWindow() {
    FWindow.reset();
    FCapture = nullptr;
    FClickTarget = nullptr;
    FLeftPressed = false;
}

// An already open window is kept; otherwise one is opened, inside FParentWindow if that is set.
void TForm::Show() {
    SetVisible(true);
    if (!FWindow) OpenWindow(FParentWindow);
}

void TForm::Hide() {
    CloseWindow();
    SetVisible(false);
}

// Refuses a form that is already modal or shown. Its entry has no blocked form, so it blocks every
// form shown before it, and its empty `ended` marks it as running its own loop.
TModalResult TForm::ShowModal() {
    if (FModal || FWindow) throw Exception("a shown form cannot be shown modally");
    TApplication& app = Application();
    FModalResult = mrNone;
    FModal = true;
    app.FModal.push_back({this, nullptr, {}});
    // Its destructor runs whether RunModal returns or throws. It is built before the window opens,
    // so a failing OpenWindow is undone too.
    struct Ending {
        TForm& form;
        ~Ending() {
            form.Hide();
            form.FModal = false;
            std::erase_if(Application().FModal,
                          [this](const TApplication::Modal& m) { return m.form == &form; });
        }
    } ending{*this};
    SetVisible(true);
    OpenWindow(0);
    app.Windows().RunModal(*this);
    return FModalResult;
}

void TForm::ShowModalOver(TForm* blocked, std::function<void(TModalResult)> ended) {
    TApplication& app = Application();
    // Falls back to a blocking ShowModal when the window system does not handle modal forms in its
    // event processing, or while a ShowModal loop runs.
    if (!app.Windows().ModalInProcessEvents() || app.InModalLoop()) {
        const TModalResult result = ShowModal();
        // Nothing touches the form after `ended`, hence the immediate return.
        ended(result); // may destroy this form
        return;
    }
    if (FModal || FWindow) throw Exception("a shown form cannot be shown modally");
    FModalResult = mrNone;
    FModal = true;
    // The entry keeps `ended`; EndFinishedModals calls it once a result is set.
    app.FModal.push_back({this, blocked, std::move(ended)});
    try {
        SetVisible(true);
        OpenWindow(0);
    } catch (...) {
        FModal = false;
        std::erase_if(app.FModal, [this](const TApplication::Modal& m) { return m.form == this; });
        throw;
    }
}

void TForm::SetBounds(int left, int top, int width, int height) {
    TWinControl::SetBounds(left, top, width, height);
    if (FWindow) FWindow->SetClientSize(PixelWidth(), PixelHeight());
}

TPoint TForm::ClientOrigin() {
    return FWindow ? FWindow->ClientOrigin() : TPoint{Left(), Top()};
}

// Returns true for the names handled here and leaves every other name to TWinControl.
bool TForm::SetProperty(std::string_view name, const LayoutValue& value, LayoutReader& reader) {
    if (name == "BorderStyle")
        SetBorderStyle(reader.Enum(value, kBorderStyleNames));
    else if (name == "BorderIcons")
        SetBorderIcons(reader.Set(value, kBorderIconNames));
    else if (name == "Position")
        SetPosition(reader.Enum(value, kPositionNames));
    else if (name == "ClientWidth")
        SetClientWidth(reader.Integer(value));
    else if (name == "ClientHeight")
        SetClientHeight(reader.Integer(value));
    else
        return TWinControl::SetProperty(name, value, reader);
    return true;
}

// Another entry blocks this form when it names this form, or when it blocks everything and comes
// after this form's own entry (or this form has none). With entries [A over all, B over X], A and
// B take input and X takes none.
bool TForm::AcceptsInput() const {
    const auto& modal = Application().FModal;
    const auto mine = std::find_if(modal.begin(), modal.end(),
                                   [this](const TApplication::Modal& m) { return m.form == this; });
    for (auto m = modal.begin(); m != modal.end(); ++m) {
        if (m->form == this) continue;
        if (m->blocked == this) return false;
        if (m->blocked == nullptr && (mine == modal.end() || m > mine)) return false;
    }
    return true;
}

// Subtracts the Left and Top of each control up to the form, giving coordinates local to
// `control`; for the form itself p is unchanged.
TPoint TForm::ToControl(TControl* control, TPoint p) {
    for (TControl* c = control; c && c != this; c = c->Parent())
        p = p - TPoint{c->Left(), c->Top()};
    return p;
}

// Only toolkit exceptions are caught and reported over this form; others pass through.
template <class F> void TForm::Guarded(F&& f) {
    try {
        f();
    } catch (const Exception& e) {
        Application().ShowException(e, this);
    }
}

void TForm::HandleMouseDown(TMouseButton button, TShiftState shift, TPoint device) {
    const TPoint p = Logical(device);
    // A blocked form drops the press and resets capture and left-press state, so a later release
    // finds nothing to finish.
    if (!AcceptsInput()) {
        FCapture = nullptr;
        FLeftPressed = false;
        return;
    }
    // Only the first press of a gesture picks the target; buttons pressed while one is held go to
    // the captured control.
    if (!FCapture) {
        TControl* under = ControlAtPos(p);
        FCapture = under ? under : this;
        FLeftPressed = false;
    }
    if (button == mbLeft) {
        FLeftPressed = true;
        // A second press soon after the first, on the same control, near the same point.
        const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::steady_clock::now().time_since_epoch())
                             .count();
        if (FLastPress == FCapture && now - FLastPressTime <= kDoubleClickMs &&
            std::abs(p.X - FLastPressAt.X) <= kDoubleClickDistance &&
            std::abs(p.Y - FLastPressAt.Y) <= kDoubleClickDistance) {
            shift << ssDouble;
            // Cleared so a third quick press starts a new pair instead of giving another double
            // click.
            FLastPress = nullptr;
        } else {
            FLastPress = FCapture;
            FLastPressAt = p;
            FLastPressTime = now;
        }
        // Focus goes to the captured control or its nearest parent listed in the tab order; a
        // press outside them leaves the focus as it is.
        for (TControl* c = FCapture; c && c != this; c = c->Parent())
            if (std::find(FTabOrder.begin(), FTabOrder.end(), c) != FTabOrder.end()) {
                SetActiveControl(c);
                break;
            }
    }
    TControl* target = FCapture;
    const TPoint local = ToControl(target, p);
    // shift may now carry ssDouble.
    Guarded([&] { target->MouseDown(button, shift, local.X, local.Y); });
}

// Without a capture, moves go to the control under the pointer, or to the form.
void TForm::HandleMouseMove(TShiftState shift, TPoint device) {
    const TPoint p = Logical(device);
    if (!AcceptsInput()) return;
    TControl* target = FCapture;
    if (!target) {
        TControl* under = ControlAtPos(p);
        target = under ? under : this;
    }
    const TPoint local = ToControl(target, p);
    Guarded([&] { target->MouseMove(shift, local.X, local.Y); });
}

// A click needs a left press in this gesture, a target that takes clicks and a release inside that
// target's client rect; dragging off before release gives no click.
void TForm::HandleMouseUp(TMouseButton button, TShiftState shift, TPoint device) {
    const TPoint p = Logical(device);
    if (!AcceptsInput() || !FCapture) {
        FCapture = nullptr;
        FLeftPressed = false;
        return;
    }
    TControl* target = FCapture;
    const TPoint local = ToControl(target, p);
    if (button == mbLeft && FLeftPressed) {
        FLeftPressed = false;
        if (target->ClickEvents() && target->ClientRect().Contains(local)) FClickTarget = target;
    }
    // The capture is released only when shift lists no button, so the target still gets the moves
    // of the remaining held buttons.
    if (!anyButton(shift)) FCapture = nullptr;
    Guarded([&] {
        target->MouseUp(button, shift, local.X, local.Y);
        // Click runs after MouseUp, and only if FClickTarget is still set; ControlDestroyed clears
        // it if MouseUp destroyed the target.
        if (TControl* clicked = std::exchange(FClickTarget, nullptr)) clicked->Click();
    });
    // Cleared again for when MouseUp threw and the exchange was never reached.
    FClickTarget = nullptr;
}

// The wheel ignores the capture; it starts at the control under the point and climbs through
// parents until one takes it.
void TForm::HandleMouseWheel(TShiftState shift, int notches, TPoint device) {
    if (!AcceptsInput() || notches == 0) return;
    const TPoint p = Logical(device);
    TControl* under = ControlAtPos(p);
    Guarded([&] {
        // The return leaves only the lambda.
        for (TControl* c = under ? under : this; c; c = c->Parent())
            if (c->MouseWheel(shift, notches)) return;
    });
}

// Tab wraps around: with three controls and none focused (index -1), Tab picks 0 and Shift+Tab
// picks 2; from 2, Tab goes to 0. With an empty tab order, Tab goes to the controls like any other
// key.
void TForm::HandleKeyDown(TKey key, TShiftState shift) {
    if (!AcceptsInput()) return;
    if (key == vkTab && !FTabOrder.empty()) {
        auto at = std::find(FTabOrder.begin(), FTabOrder.end(), FActiveControl);
        const auto count = static_cast<std::ptrdiff_t>(FTabOrder.size());
        std::ptrdiff_t index = at == FTabOrder.end() ? -1 : at - FTabOrder.begin();
        if (shift.Contains(ssShift))
            index = index <= 0 ? count - 1 : index - 1;
        else
            index = (index + 1) % count;
        FFocusVisible = true;
        SetActiveControl(FTabOrder[static_cast<std::size_t>(index)]);
        return;
    }
    // The form's KeyDown runs only when there is no focused control or it leaves the key.
    Guarded([&] {
        if (FActiveControl && FActiveControl->KeyDown(key, shift)) return;
        KeyDown(key, shift);
    });
}

void TForm::HandleKeyUp(TKey key, TShiftState shift) {
    if (!AcceptsInput()) return;
    Guarded([&] {
        if (FActiveControl && FActiveControl->KeyUp(key, shift)) return;
        KeyUp(key, shift);
    });
}

void TForm::HandleKeyPress(char key) {
    if (!AcceptsInput()) return;
    Guarded([&] {
        if (FActiveControl && FActiveControl->KeyPress(key)) return;
        KeyPress(key);
    });
}

// A repaint moves the focus frame; choosing the same control again does nothing.
void TForm::SetActiveControl(TControl* control) {
    if (control == FActiveControl) return;
    FActiveControl = control;
    InvalidateWindow();
}

// Ignored while blocked or without a system menu. A modal form only gets mrCancel, and whoever
// runs it does the ending.
void TForm::HandleCloseRequest() {
    if (!AcceptsInput() || !FBorderIcons.Contains(biSystemMenu)) return;
    if (FModal)
        FModalResult = mrCancel;
    else
        Hide();
}

// The focus frame is drawn after the controls so it lies on top; its position is the sum of Left
// and Top from the focused control up to the form.
void TForm::PaintTo(TCanvas& canvas) {
    canvas.SetScale(FScale);
    canvas.PushClip({0, 0}, ClientRect());
    PaintControl(*this, canvas);
    if (FFocusVisible && FActiveControl && FActiveControl->Visible()) {
        TPoint origin;
        for (TControl* c = FActiveControl; c && c != this; c = c->Parent())
            origin = origin + TPoint{c->Left(), c->Top()};
        canvas.FrameRect(
            Bounds(origin.X, origin.Y, FActiveControl->Width(), FActiveControl->Height()),
            clYellow);
    }
    canvas.PopClip();
}

void TForm::Paint(TCanvas& canvas) {
    canvas.Brush.Color = Color();
    canvas.FillRect(ClientRect());
}

void TForm::InvalidateWindow() {
    if (FWindow) FWindow->Invalidate();
}

// Every pointer the form keeps to the control is cleared, so later events and clicks never reach
// it.
void TForm::ControlDestroyed(TControl* control) {
    std::erase(FTabOrder, control);
    if (FActiveControl == control) FActiveControl = nullptr;
    if (FLastPress == control) FLastPress = nullptr;
    if (FCapture == control) FCapture = nullptr;
    if (FClickTarget == control) FClickTarget = nullptr;
}

// TApplication

TApplication::TApplication() = default;
TApplication::~TApplication() = default;

// Created on first call and kept until the program exits.
TApplication& Application() {
    static TApplication application;
    return application;
}

// The platform window system is opened on first use unless SetWindowSystem set one before.
WindowSystem& TApplication::Windows() {
    if (!FWindows) FWindows = OpenPlatformWindowSystem();
    return *FWindows;
}

void TApplication::SetWindowSystem(std::unique_ptr<WindowSystem> windows) {
    FWindows = std::move(windows);
}

// Before any window system exists there are no events to process.
void TApplication::ProcessMessages() {
    if (!FWindows) return;
    FWindows->ProcessEvents();
    EndFinishedModals();
}

// Entries with an empty `ended` come from a running ShowModal.
bool TApplication::InModalLoop() const {
    return std::any_of(FModal.begin(), FModal.end(), [](const Modal& m) { return !m.ended; });
}

// Each finished entry is moved out and erased before its callback, and the search starts over,
// because `ended` may show or destroy forms and change FModal. Entries from ShowModal are never
// picked here.
void TApplication::EndFinishedModals() {
    for (;;) {
        const auto finished = std::find_if(FModal.begin(), FModal.end(), [](const Modal& m) {
            return m.ended && m.form->ModalResult() != mrNone;
        });
        if (finished == FModal.end()) return;
        Modal ending = std::move(*finished);
        FModal.erase(finished);
        ending.form->Hide();
        ending.form->FModal = false;
        ending.ended(ending.form->ModalResult()); // may destroy the form
    }
}

// Pointing `blocked` at the entry's own form makes AcceptsInput skip it for every other form, and
// the result lets the next ProcessMessages end it.
void TApplication::FormDestroyed(TForm* form) {
    std::erase_if(FModal, [form](const Modal& m) { return m.form == form; });
    // What was shown over the form ends as cancelled and blocks nothing meanwhile.
    for (Modal& m : FModal)
        if (m.blocked == form) {
            m.blocked = m.form;
            m.form->SetModalResult(mrCancel);
        }
}

// The window system's own box is used when ShowMessageBox reports it was shown; otherwise a form
// is built, owned by FBoxes and matching the blocked form's scale.
void TApplication::MessageBox(const std::string& text, const std::string& caption, TForm* blocked) {
    if (Windows().ShowMessageBox(text, caption)) return;
    constexpr int kMargin = 16;
    FBoxes.push_back(std::make_unique<TForm>(nullptr));
    TForm& box = *FBoxes.back();
    if (blocked) box.SetScale(blocked->Scale());
    box.SetName("MessageBox");
    box.SetCaption(caption);
    box.SetBorderStyle(bsDialog);
    box.SetBorderIcons({biSystemMenu});
    box.SetPosition(poScreenCenter);
    auto* message = new TLabel(&box);
    message->SetName("Message");
    message->SetParent(&box);
    message->SetCaption(text);
    message->SetLeft(kMargin);
    message->SetTop(kMargin);
    auto* ok = new TButton(&box);
    ok->SetName("OK");
    ok->SetParent(&box);
    ok->SetCaption("OK");
    ok->SetModalResult(mrOk);
    // With a label 200 wide and a button 75 wide, the client is 232 wide and the button's left
    // edge is (232 - 75) / 2 = 78.
    const int width = std::max(message->Width() + 2 * kMargin, 2 * kMargin + ok->Width());
    const int buttonTop = message->Top() + message->Height() + kMargin;
    ok->SetBounds((width - ok->Width()) / 2, buttonTop, ok->Width(), ok->Height());
    box.SetClientWidth(width);
    box.SetClientHeight(buttonTop + ok->Height() + kMargin / 2 + 4);
    // Once ended, the box is erased from FBoxes, which destroys it.
    box.ShowModalOver(blocked, [this, shown = &box](TModalResult) {
        std::erase_if(FBoxes,
                      [shown](const std::unique_ptr<TForm>& b) { return b.get() == shown; });
    });
}

// A full stop is added unless the message is empty or already ends with one: "File not found"
// becomes "File not found.".
void TApplication::ShowException(const Exception& e, TForm* blocked) {
    std::string message = e.Message();
    if (!message.empty() && message.back() != '.') message += '.';
    MessageBox(message, "Error", blocked);
}
