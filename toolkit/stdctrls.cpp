/*
 * Implements the label, push button and list box: each sets default bounds in its constructor,
 * paints itself on a given canvas and applies named layout properties in SetProperty, passing
 * unknown names to its base class. The label recomputes its bounds from its text on the measure
 * canvas whenever caption, font, wrapping or AutoSize change. The button tracks presses through
 * its ButtonPress and hands a nonzero ModalResult to its form on click. The list box keeps its
 * index in range or -1 and raises OnClick only for selections made by mouse, wheel or keys.
 */
#include "stdctrls.h"

#include <algorithm>

#include "forms.h"
#include "layout.h"
#include "text_layout.h"

namespace {

// Names accepted in layout text for the ModalResult property.
constexpr std::array<EnumName<TModalResult>, 3> kModalResultNames{{
    {"mrNone", mrNone},
    {"mrOk", mrOk},
    {"mrCancel", mrCancel},
}};

} // namespace

// TLabel

TLabel::TLabel(TComponent* AOwner) : TGraphicControl(AOwner) {
    SetBounds(0, 0, 65, 13);
    SetParentColor(true);
}

void TLabel::SetAlignment(TAlignment alignment) {
    FAlignment = alignment;
    Invalidate();
}

void TLabel::SetAutoSize(bool autoSize) {
    FAutoSize = autoSize;
    AdjustBounds();
}

void TLabel::SetWordWrap(bool wordWrap) {
    FWordWrap = wordWrap;
    AdjustBounds();
    Invalidate();
}

void TLabel::SetTransparent(bool transparent) {
    FTransparent = transparent;
    Invalidate();
}

void TLabel::CaptionChanged() {
    AdjustBounds();
    Invalidate();
}

void TLabel::FontChanged() {
    AdjustBounds();
    Invalidate();
}

void TLabel::AdjustBounds() {
    // Nothing happens while AutoSize is off, while loading (Loaded calls this once all layout
    // properties are set) or while destroying.
    if (!FAutoSize || Loading() || Destroying()) return;
    TCanvas& canvas = MeasureCanvas();
    canvas.Font = *Font();
    // With WordWrap the current width is the wrap limit and is kept; otherwise 0 is passed as
    // limit and the width becomes the widest line, e.g. lines measuring 12 and 36 pixels give
    // width 36.
    const auto lines = TextLines(canvas, Caption(), FWordWrap ? Width() : 0);
    int width = Width();
    if (!FWordWrap) {
        width = 0;
        for (const auto& line : lines)
            width = std::max(width, canvas.TextWidth(line));
    }
    // Height is line count times line height, e.g. 3 lines of 13 pixels give 39.
    const int height = static_cast<int>(lines.size()) * LineHeight(canvas);
    // A right-justified label keeps its right edge: Left 100, Width 50 and a new width of 30 give
    // left 120.
    const int left = FAlignment == taRightJustify ? Left() + Width() - width : Left();
    SetBounds(left, Top(), width, height);
}

void TLabel::Paint(TCanvas& canvas) {
    if (!FTransparent) {
        canvas.Brush.Color = Color();
        canvas.FillRect(ClientRect());
    }
    canvas.Font = *Font();
    // A disabled label draws its text in clBtnShadow.
    if (!Enabled()) canvas.Font.SetColor(clBtnShadow);
    DrawTextLines(canvas, ClientRect(), TextLines(canvas, Caption(), FWordWrap ? Width() : 0),
                  FAlignment);
}

bool TLabel::SetProperty(std::string_view name, const LayoutValue& value, LayoutReader& reader) {
    if (name == "Alignment")
        SetAlignment(reader.Enum(value, kAlignmentNames));
    else if (name == "AutoSize")
        SetAutoSize(reader.Boolean(value));
    else if (name == "WordWrap")
        SetWordWrap(reader.Boolean(value));
    else if (name == "Transparent")
        SetTransparent(reader.Boolean(value));
    else
        return TGraphicControl::SetProperty(name, value, reader);
    return true;
}

// TButton

TButton::TButton(TComponent* AOwner) : TWinControl(AOwner) {
    SetBounds(0, 0, 75, 25);
}

void TButton::Paint(TCanvas& canvas) {
    PaintButtonFace(canvas, ClientRect(), Pressed());
    canvas.Font = *Font();
    PaintButtonContent(canvas, ClientRect(), ButtonGlyph(), 1, Caption(), Pressed(), Enabled());
}

void TButton::MouseDown(TMouseButton button, TShiftState shift, int X, int Y) {
    FPress.Down(*this, button, {X, Y});
    TWinControl::MouseDown(button, shift, X, Y);
}

void TButton::MouseMove(TShiftState shift, int X, int Y) {
    FPress.Move(*this, {X, Y});
    TWinControl::MouseMove(shift, X, Y);
}

void TButton::MouseUp(TMouseButton button, TShiftState shift, int X, int Y) {
    FPress.Up(*this, button);
    TWinControl::MouseUp(button, shift, X, Y);
}

void TButton::Click() {
    // Only a nonzero result is handed on, and only when a parent form exists; the form's result is
    // set before the base Click runs.
    if (FModalResult != mrNone)
        if (TForm* form = ParentForm()) form->SetModalResult(FModalResult);
    TWinControl::Click();
}

bool TButton::SetProperty(std::string_view name, const LayoutValue& value, LayoutReader& reader) {
    if (name == "ModalResult")
        SetModalResult(reader.Enum(value, kModalResultNames));
    else
        return TWinControl::SetProperty(name, value, reader);
    return true;
}

// TListBox

namespace {
constexpr int kListBorder = 2;
}

TListBox::TListBox(TComponent* AOwner) : TWinControl(AOwner) {
    SetBounds(0, 0, 121, 97);
    SetColor(clWindow);
    SetClickEvents(false);
}

void TListBox::SetItems(std::vector<std::string> items) {
    FItems = std::move(items);
    // An index past the new items becomes -1 without any event.
    if (FItemIndex >= static_cast<int>(FItems.size())) FItemIndex = -1;
    Invalidate();
}

void TListBox::SetItemHeight(int height) {
    // Kept at least 1, so the division in ItemAtPos never divides by zero.
    FItemHeight = std::max(height, 1);
    Invalidate();
}

void TListBox::SetItemIndex(int index) {
    // Any index outside the items becomes -1; an unchanged selection returns without repainting.
    const int selected = index >= 0 && index < static_cast<int>(FItems.size()) ? index : -1;
    if (selected == FItemIndex) return;
    FItemIndex = selected;
    Invalidate();
}

int TListBox::ItemAtPos(TPoint p) const {
    if (!ClientRect().Inflated(-kListBorder).Contains(p)) return -1;
    // E.g. with the 2-pixel border and 13-pixel items, y = 30 gives (30 - 2) / 13 = item 2.
    const int index = (p.Y - kListBorder) / FItemHeight;
    return index < static_cast<int>(FItems.size()) ? index : -1;
}

void TListBox::Paint(TCanvas& canvas) {
    const TRect all = ClientRect();
    // Two one-pixel frames, which is why the inner area is inset by kListBorder = 2.
    canvas.Frame3D(all, clBtnShadow, clBtnHighlight);
    canvas.Frame3D(all.Inflated(-1), cl3DDkShadow, cl3DLight);
    const TRect inner = all.Inflated(-kListBorder);
    canvas.Brush.Color = Color();
    canvas.FillRect(inner);
    // Clipping to the inner area keeps items past the bottom from drawing over the frame.
    canvas.PushClip({0, 0}, inner);
    for (int i = 0; i < static_cast<int>(FItems.size()); ++i) {
        const TRect item{inner.Left, inner.Top + i * FItemHeight, inner.Right,
                         inner.Top + (i + 1) * FItemHeight};
        // The font is reset for each item because the selected one changes its colour.
        canvas.Font = *Font();
        if (i == FItemIndex) {
            canvas.Brush.Color = clHighlight;
            canvas.FillRect(item);
            canvas.Font.SetColor(clHighlightText);
        }
        const auto& text = FItems[static_cast<std::size_t>(i)];
        // Text is centred vertically, e.g. 11-pixel text in a 13-pixel item starts 1 pixel down.
        canvas.TextOut(item.Left + 2, item.Top + (FItemHeight - canvas.TextHeight(text)) / 2, text);
    }
    canvas.PopClip();
}

void TListBox::SelectByMouse(int index) {
    // A -1 from ItemAtPos is ignored, so a press below the last item keeps the selection; a press
    // on the selected item still raises OnClick.
    if (index < 0) return;
    FItemIndex = index;
    Invalidate();
    Click();
}

void TListBox::MouseDown(TMouseButton button, TShiftState shift, int X, int Y) {
    if (button == mbLeft) SelectByMouse(ItemAtPos({X, Y}));
    TWinControl::MouseDown(button, shift, X, Y);
}

void TListBox::MouseMove(TShiftState shift, int X, int Y) {
    if (shift.Contains(ssLeft)) {
        const int index = ItemAtPos({X, Y});
        // While the left button is held, dragging onto another item selects it; the empty area
        // below the items changes nothing.
        if (index != FItemIndex) SelectByMouse(index);
    }
    TWinControl::MouseMove(shift, X, Y);
}

void TListBox::SelectByUser(int index) {
    const int last = static_cast<int>(FItems.size()) - 1;
    // An empty list ignores all keys and wheel turns.
    if (last < 0) return;
    // E.g. with 5 items, index 2 minus 10 clamps to 0 and 3 plus 10 clamps to 4.
    index = std::clamp(index, 0, last);
    if (index == FItemIndex) return;
    FItemIndex = index;
    Invalidate();
    Click();
}

bool TListBox::MouseWheel(TShiftState, int notches) {
    // No selection counts as item 0; positive notches lower the index, e.g. item 5 and 2 notches
    // give item 3.
    SelectByUser((FItemIndex < 0 ? 0 : FItemIndex) - notches);
    return true;
}

bool TListBox::KeyDown(TKey key, TShiftState) {
    const int last = static_cast<int>(FItems.size()) - 1;
    switch (key) {
    case vkUp:
    case vkLeft:
        SelectByUser(FItemIndex - 1);
        return true;
    case vkDown:
    case vkRight:
        SelectByUser(FItemIndex + 1);
        return true;
    case vkPrior:
        SelectByUser(FItemIndex - 10);
        return true;
    case vkNext:
        SelectByUser(FItemIndex + 10);
        return true;
    case vkHome:
        SelectByUser(0);
        return true;
    case vkEnd:
        SelectByUser(last);
        return true;
    // Other keys return false and are left to the caller.
    default:
        return false;
    }
}

// Items must come before ItemIndex in the layout, since an index set on an empty list becomes -1.
bool TListBox::SetProperty(std::string_view name, const LayoutValue& value, LayoutReader& reader) {
    if (name == "Items")
        SetItems(reader.Strings(value));
    else if (name == "ItemHeight")
        SetItemHeight(reader.Integer(value));
    else if (name == "ItemIndex")
        SetItemIndex(reader.Integer(value));
    else
        return TWinControl::SetProperty(name, value, reader);
    return true;
}
