// Forms: the root of a control tree, with the only native window. A form is shown inside a
// foreign window (ParentWindow), as a top-level window, or modally with a modal result.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "controls.h"
#include "stdctrls.h"
#include "sysutils.h"
#include "window_system.h"

enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog };
enum TBorderIcon { biSystemMenu, biMinimize, biMaximize };
using TBorderIcons = TSet<TBorderIcon>;
enum TPosition { poDesigned, poScreenCenter };

class TForm : public TWinControl {
public:
    explicit TForm(TComponent* AOwner);
    ~TForm() override;

    TFormBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TFormBorderStyle style) { FBorderStyle = style; }
    TBorderIcons BorderIcons() const { return FBorderIcons; }
    void SetBorderIcons(TBorderIcons icons) { FBorderIcons = icons; }
    TPosition Position() const { return FPosition; }
    void SetPosition(TPosition position) { FPosition = position; }
    // The form's width and height are those of its client area; the frame lies outside.
    int ClientWidth() const { return Width(); }
    int ClientHeight() const { return Height(); }
    void SetClientWidth(int width) { SetWidth(width); }
    void SetClientHeight(int height) { SetHeight(height); }

    // Device pixels per logical pixel of the form's window (1 to 3): the window is the client
    // size times the scale and everything in it is drawn and hit at that scale.
    double Scale() const { return FScale; }
    void SetScale(double scale);
    // The client area's size in device pixels.
    int PixelWidth() const { return ScaledLength(Width(), FScale); }
    int PixelHeight() const { return ScaledLength(Height(), FScale); }
    // Raised when the form's window moves to a screen of another density, with its scale.
    std::function<void(double screenScale)> OnScreenScaleChange;

    // A foreign native window that the form is shown inside; zero for none.
    TNativeWindow ParentWindow() const { return FParentWindow; }
    void SetParentWindow(TNativeWindow window);
    // The form's own native window while it is shown; zero otherwise.
    TNativeWindow Handle() const;

    // Setting a result other than mrNone ends ShowModal.
    TModalResult ModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult result) { FModalResult = result; }
    // Shows the form as a top-level window and handles events until a modal result is set;
    // other forms take no input meanwhile. Returns the result.
    TModalResult ShowModal();
    // Shows the form modally over `blocked`, which takes no input until it ends, and calls
    // `ended` with the result once it has (the form is hidden by then). Where the window system
    // handles modal forms in ProcessMessages, this returns at once and other forms keep their
    // input; elsewhere it is ShowModal followed by `ended`.
    void ShowModalOver(TForm* blocked, std::function<void(TModalResult)> ended);
    void Show();
    void Hide();
    bool Showing() const { return FWindow != nullptr; }

    void SetBounds(int left, int top, int width, int height) override;
    TPoint ClientOrigin() override;
    bool SetProperty(std::string_view name, const LayoutValue& value,
                     LayoutReader& reader) override;

    // Input from the window system, in client coordinates of device pixels. Exceptions of the
    // toolkit raised by the handlers are shown in the standard error box.
    void HandleMouseDown(TMouseButton button, TShiftState shift, TPoint p);
    void HandleMouseMove(TShiftState shift, TPoint p);
    void HandleMouseUp(TMouseButton button, TShiftState shift, TPoint p);
    // The wheel, in notches, over a point: the control under it or the nearest of its parents
    // that takes it.
    void HandleMouseWheel(TShiftState shift, int notches, TPoint device);
    // Keys: Tab and Shift+Tab move the focus along the tab order and show it; other keys go to
    // the focused control, and to the form when that does not take them.
    void HandleKeyDown(TKey key, TShiftState shift);
    void HandleKeyUp(TKey key, TShiftState shift);
    void HandleKeyPress(char key);

    // The controls that Tab visits, in order; a press on one of them (or inside it) focuses it.
    void SetTabOrder(std::vector<TControl*> order) { FTabOrder = std::move(order); }
    TControl* ActiveControl() const { return FActiveControl; }
    void SetActiveControl(TControl* control);
    // Whether the focus is drawn (a frame around the focused control): once Tab moved it.
    bool FocusVisible() const { return FFocusVisible; }

    // The frame's close box or the window manager asks to close: honoured only when the form
    // has a system menu (a modal form then ends with mrCancel).
    void HandleCloseRequest();
    // Whether the form takes input now: no modal form is shown over it.
    bool AcceptsInput() const;

    // Draws the whole form (its client area) at the canvas origin.
    void PaintTo(TCanvas& canvas);
    void Paint(TCanvas& canvas) override;
    void InvalidateWindow();
    // A control is going away; the form forgets it as the mouse's target.
    void ControlDestroyed(TControl* control);

private:
    friend class TApplication;
    void OpenWindow(TNativeWindow parent);
    void CloseWindow();
    TPoint ToControl(TControl* control, TPoint p);
    // The logical pixel under a device pixel of the client area.
    TPoint Logical(TPoint device) const;
    template <class F> void Guarded(F&& f);

    TFormBorderStyle FBorderStyle = bsSizeable;
    TBorderIcons FBorderIcons{biSystemMenu, biMinimize, biMaximize};
    TPosition FPosition = poDesigned;
    TNativeWindow FParentWindow = 0;
    double FScale = 1.0;
    TModalResult FModalResult = mrNone;
    bool FModal = false;
    std::unique_ptr<NativeWindow> FWindow;
    std::vector<TControl*> FTabOrder;
    TControl* FActiveControl = nullptr;
    bool FFocusVisible = false;
    // The last left press, for telling a double click (ssDouble on the second press).
    TControl* FLastPress = nullptr;
    TPoint FLastPressAt;
    std::int64_t FLastPressTime = 0;
    // The control that took the last press; it gets the mouse until every button is up.
    TControl* FCapture = nullptr;
    // The control that gets Click after the left button's release, while that is handled.
    TControl* FClickTarget = nullptr;
    bool FLeftPressed = false;
};

// The program-wide state of the toolkit: the window system, the stack of modal forms and the
// standard error report.
class TApplication {
public:
    TApplication();
    ~TApplication();

    // The window system forms open their windows in; the platform's unless another was set.
    WindowSystem& Windows();
    void SetWindowSystem(std::unique_ptr<WindowSystem> windows);
    // Handles waiting events of every form (for a host's idle request) and ends the modal
    // forms shown with ShowModalOver that have a result.
    void ProcessMessages();

    // Shows a modal message box with an OK button over `blocked` (null: over every form).
    void MessageBox(const std::string& text, const std::string& caption, TForm* blocked = nullptr);
    // The standard error report: a message box with the exception's message.
    void ShowException(const Exception& e, TForm* blocked = nullptr);

    // The modal form shown last, or null.
    TForm* ModalForm() const { return FModal.empty() ? nullptr : FModal.back().form; }

private:
    friend class TForm;
    struct Modal {
        TForm* form;
        // The form it keeps from input; null: every form shown before it.
        TForm* blocked;
        // Called when a form shown without a loop of its own ends; empty for ShowModal.
        std::function<void(TModalResult)> ended;
    };
    bool InModalLoop() const;
    void EndFinishedModals();
    void FormDestroyed(TForm* form);

    std::unique_ptr<WindowSystem> FWindows;
    std::vector<Modal> FModal;
    std::vector<std::unique_ptr<TForm>> FBoxes;
};

TApplication& Application();
