/*
 * Turns a control's logical point into form-client coordinates and then into window pixels, and
 * hands it to the form's mouse handlers. Every helper first finds the control's form and throws
 * logic_error when there is none.
 */
#include "synthetic_mouse.h"

#include <stdexcept>
#include <string>

namespace testing_ui {
namespace {

TForm& formOf(TControl& control) {
    TForm* form = control.ParentForm();
    if (!form) throw std::logic_error("the control is on no form");
    return *form;
}

TShiftStateFlag flagOf(TMouseButton button) {
    return button == mbLeft ? ssLeft : button == mbRight ? ssRight : ssMiddle;
}

// The window pixel at the middle of a form's logical pixel, at the form's scale.
TPoint windowPoint(TControl& control, TPoint local) {
    TForm& form = formOf(control);
    const TPoint p = FormPoint(control, local);
    const double s = form.Scale();
    // Takes the middle of the logical pixel, scales it and truncates: form point (13, 24) at scale
    // 1.5 gives (20, 36).
    return {static_cast<int>((p.X + 0.5) * s), static_cast<int>((p.Y + 0.5) * s)};
}

} // namespace

TPoint FormPoint(TControl& control, TPoint local) {
    TForm& form = formOf(control);
    // Adds the Left and Top of the control and of each parent below the form; the form's own
    // position is not added.
    for (TControl* c = &control; c && c != &form; c = c->Parent())
        local = local + TPoint{c->Left(), c->Top()};
    return local;
}

void MouseDownAt(TControl& control, TPoint local, TMouseButton button, TShiftState alsoHeld) {
    // The pressed button joins the flags already held, while MouseUpAt passes stillHeld as given.
    formOf(control).HandleMouseDown(button, alsoHeld << flagOf(button),
                                    windowPoint(control, local));
}

void MouseMoveTo(TControl& control, TPoint local, TShiftState held) {
    formOf(control).HandleMouseMove(held, windowPoint(control, local));
}

void MouseUpAt(TControl& control, TPoint local, TMouseButton button, TShiftState stillHeld) {
    formOf(control).HandleMouseUp(button, stillHeld, windowPoint(control, local));
}

void ClickAt(TControl& control, TPoint local, TMouseButton button) {
    MouseDownAt(control, local, button);
    MouseUpAt(control, local, button);
}

void ClickControl(TControl& control) {
    // Uses integer halves, so a 75 x 25 control is clicked at (37, 12).
    ClickAt(control, {control.Width() / 2, control.Height() / 2});
}

void ClickNamed(TForm& form, std::string_view name) {
    auto* control = dynamic_cast<TControl*>(form.FindComponent(name));
    if (!control) throw std::logic_error("no control named " + std::string(name));
    ClickControl(*control);
}

} // namespace testing_ui
