/*
 * Implements the control tree. A control joins a container's child list through SetParent, and the
 * container places its aligned children in Realign, finds the child under a point in ControlAtPos
 * and deletes its children when it is destroyed. Visible changes call Invalidate, which redraws
 * the window of the form at the root. Colour follows the parent by reading up the chain on each
 * call, while fonts are copied down by ParentFontChanged. SetProperty maps layout property names
 * onto the setters.
 */
#include "controls.h"

#include <algorithm>

#include "forms.h"
#include "layout.h"
#include "platform.h"

TControl::TControl(TComponent* AOwner) : TComponent(AOwner) {
    // Any font change not made by ParentFontChanged stops the control from following its parent's
    // font.
    FFont.OnChange = [this] {
        if (!FAdoptingFont) FParentFont = false;
        FontChanged();
    };
}

TControl::~TControl() {
    // Once destroying, Invalidate returns at once.
    BeginDestroy();
    // The form is told before detaching, while ParentForm can still reach it.
    if (TForm* form = ParentForm()) form->ControlDestroyed(this);
    SetParent(nullptr);
}

void TControl::SetParent(TWinControl* parent) {
    if (parent == FParent) return;
    if (FParent) {
        TWinControl* old = FParent;
        // Invalidated while still in the old tree, so the window that showed it draws again.
        Invalidate();
        std::erase(old->FControls, this);
        FParent = nullptr;
        // A dying parent is not laid out again.
        if (!old->Destroying()) {
            old->ControlRemoved(this);
            old->Realign();
        }
    }
    if (parent) {
        FParent = parent;
        parent->FControls.push_back(this);
        // The parent's font is taken before ControlInserted and Realign run.
        ParentFontChanged();
        parent->ControlInserted(this);
        parent->Realign();
        Invalidate();
    }
}

TForm* TControl::ParentForm() {
    TControl* c = this;
    while (c->FParent)
        c = c->FParent;
    // Null when the root of the tree is not a form.
    return dynamic_cast<TForm*>(c);
}

void TControl::SetBounds(int left, int top, int width, int height) {
    // Unchanged bounds return early, which avoids a needless redraw and re-layout.
    if (left == FLeft && top == FTop && width == FWidth && height == FHeight) return;
    Invalidate();
    FLeft = left;
    FTop = top;
    FWidth = width;
    FHeight = height;
    // Only an aligned control affects the parent's layout, and Realign may then override the
    // bounds just set.
    if (FParent && FAlign != alNone) FParent->Realign();
    Invalidate();
}

void TControl::SetVisible(bool visible) {
    if (visible == FVisible) return;
    FVisible = visible;
    if (FParent && FAlign != alNone) FParent->Realign();
    Invalidate();
    if (FParent) FParent->Invalidate();
}

void TControl::SetEnabled(bool enabled) {
    FEnabled = enabled;
    Invalidate();
}

void TControl::SetAlign(TAlign align) {
    FAlign = align;
    if (FParent) FParent->Realign();
}

TColor TControl::Color() const {
    // Read through the parent on every call, so a parent's colour change shows without any copy;
    // without a parent the control's own colour is used.
    return FParentColor && FParent ? FParent->Color() : FColor;
}

void TControl::SetColor(TColor color) {
    FColor = color;
    // An explicit colour stops the control from following its parent.
    FParentColor = false;
    Invalidate();
}

void TControl::SetParentColor(bool parentColor) {
    FParentColor = parentColor;
    Invalidate();
}

void TControl::SetParentFont(bool parentFont) {
    FParentFont = parentFont;
    ParentFontChanged();
}

void TControl::ParentFontChanged() {
    if (!FParentFont || !FParent) return;
    FAdoptingFont = true;
    // Assign fires OnChange; the flag stops that handler from clearing FParentFont.
    FFont.Assign(FParent->FFont);
    FAdoptingFont = false;
}

void TControl::SetCaption(const std::string& caption) {
    if (caption == FCaption) return;
    FCaption = caption;
    CaptionChanged();
}

TPoint TControl::ClientOrigin() {
    TPoint own{FLeft, FTop};
    // Adds each Left/Top on the way up to the root's ClientOrigin.
    return FParent ? FParent->ClientOrigin() + own : own;
}

void TControl::Invalidate() {
    if (Destroying()) return;
    if (TForm* form = ParentForm()) form->InvalidateWindow();
}

void TControl::Paint(TCanvas&) {}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int X, int Y) {
    if (OnMouseDown) OnMouseDown(this, button, shift, X, Y);
}

void TControl::MouseMove(TShiftState shift, int X, int Y) {
    if (OnMouseMove) OnMouseMove(this, shift, X, Y);
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, int X, int Y) {
    if (OnMouseUp) OnMouseUp(this, button, shift, X, Y);
}

void TControl::Click() {
    if (OnClick) OnClick(this);
}

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {}

TWinControl::~TWinControl() {
    BeginDestroy();
    // Each child's destructor removes it from FControls through SetParent(nullptr), so the loop
    // ends; the parent is Destroying, so no Realign runs.
    while (!FControls.empty())
        delete FControls.back();
}

TControl* TWinControl::ControlAtPos(TPoint p) const {
    // Searched from the back, so later children, drawn on top, are hit first.
    for (auto it = FControls.rbegin(); it != FControls.rend(); ++it) {
        TControl* c = *it;
        if (!c->Visible() || !c->Enabled() || !c->BoundsRect().Contains(p)) continue;
        if (auto* container = dynamic_cast<TWinControl*>(c)) {
            // The point is moved into the child's coordinates: (50,40) over a child at (10,10)
            // becomes (40,30). With no grandchild there, the container itself is returned.
            if (TControl* inner = container->ControlAtPos(p - TPoint{c->Left(), c->Top()}))
                return inner;
        }
        return c;
    }
    return nullptr;
}

void TWinControl::SetBounds(int left, int top, int width, int height) {
    // The base AlignRect depends only on size, so a plain move needs no re-layout.
    const bool resized = width != Width() || height != Height();
    TControl::SetBounds(left, top, width, height);
    if (resized) Realign();
}

void TWinControl::Realign() {
    // A child's SetBounds can call back into this parent's Realign; the flag stops that re-entry.
    if (FAligning) return;
    FAligning = true;
    TRect r = AlignRect();
    // Top and bottom take the full width first, left and right share the height left over, and
    // client gets the rest. In 200x100 with a top control 20 high and a left one 30 wide, client
    // gets (30,20) at 170x80.
    for (TAlign pass : {alTop, alBottom, alLeft, alRight, alClient}) {
        for (TControl* c : FControls) {
            // Hidden controls take no room, but one filling the rest is kept in place for
            // when it shows (as a page control's hidden pages are).
            if (c->Align() != pass || (!c->Visible() && pass != alClient)) continue;
            switch (pass) {
            case alTop:
                c->SetBounds(r.Left, r.Top, r.Width(), c->Height());
                r.Top += c->Height();
                break;
            case alBottom:
                c->SetBounds(r.Left, r.Bottom - c->Height(), r.Width(), c->Height());
                r.Bottom -= c->Height();
                break;
            case alLeft:
                c->SetBounds(r.Left, r.Top, c->Width(), r.Height());
                r.Left += c->Width();
                break;
            case alRight:
                c->SetBounds(r.Right - c->Width(), r.Top, c->Width(), r.Height());
                r.Right -= c->Width();
                break;
            default:
                c->SetBounds(r.Left, r.Top, r.Width(), r.Height());
                break;
            }
        }
    }
    FAligning = false;
}

void TWinControl::FontChanged() {
    // Children that follow the font copy it before this control invalidates.
    for (TControl* c : FControls)
        c->ParentFontChanged();
    TControl::FontChanged();
}

void PaintControl(TControl& control, TCanvas& canvas) {
    // The control paints first, so its children draw on top of it.
    control.Paint(canvas);
    if (auto* container = dynamic_cast<TWinControl*>(&control)) {
        for (int i = 0; i < container->ControlCount(); ++i) {
            TControl* c = container->Controls(i);
            if (!c->Visible()) continue;
            // Each child draws at its own origin, clipped to its own size.
            canvas.PushClip({c->Left(), c->Top()}, c->ClientRect());
            PaintControl(*c, canvas);
            canvas.PopClip();
        }
    }
}

namespace {

// The names Font.Style values are read by.
constexpr std::array<EnumName<TFontStyle>, 4> kFontStyleNames{{
    {"fsBold", fsBold},
    {"fsItalic", fsItalic},
    {"fsUnderline", fsUnderline},
    {"fsStrikeOut", fsStrikeOut},
}};

bool setFontProperty(TFont& font, std::string_view name, const LayoutValue& value,
                     LayoutReader& reader) {
    if (name == "Name")
        font.SetName(reader.String(value));
    else if (name == "Height")
        font.SetHeight(reader.Integer(value));
    else if (name == "Color")
        font.SetColor(reader.Color(value));
    else if (name == "Style")
        font.SetStyle(reader.Set(value, kFontStyleNames));
    else
        return false;
    return true;
}

} // namespace

bool TControl::SetProperty(std::string_view name, const LayoutValue& value, LayoutReader& reader) {
    // The prefix is removed, so "Font.Height" is matched as "Height". An unknown font name returns
    // false and does not reach TComponent.
    if (name.starts_with("Font.")) return setFontProperty(FFont, name.substr(5), value, reader);
    if (name == "Left")
        SetLeft(reader.Integer(value));
    else if (name == "Top")
        SetTop(reader.Integer(value));
    else if (name == "Width")
        SetWidth(reader.Integer(value));
    else if (name == "Height")
        SetHeight(reader.Integer(value));
    else if (name == "Caption")
        SetCaption(reader.String(value));
    else if (name == "Color")
        SetColor(reader.Color(value));
    else if (name == "ParentColor")
        SetParentColor(reader.Boolean(value));
    else if (name == "ParentFont")
        SetParentFont(reader.Boolean(value));
    else if (name == "Visible")
        SetVisible(reader.Boolean(value));
    else if (name == "Enabled")
        SetEnabled(reader.Boolean(value));
    else if (name == "Align")
        SetAlign(reader.Enum(value, kAlignNames));
    else if (name == "OnClick")
        OnClick = reader.Handler<TNotifyEvent>(value);
    else if (name == "OnMouseDown")
        OnMouseDown = reader.Handler<TMouseEvent>(value);
    else if (name == "OnMouseMove")
        OnMouseMove = reader.Handler<TMouseMoveEvent>(value);
    else if (name == "OnMouseUp")
        OnMouseUp = reader.Handler<TMouseEvent>(value);
    else
        return TComponent::SetProperty(name, value, reader);
    return true;
}

TCanvas& TControl::MeasureCanvas() {
    // Created on the first call and shared by all controls until the program exits.
    static const std::unique_ptr<TCanvas> canvas = CreateMeasureCanvas();
    return *canvas;
}
