// ZuTarvel2's panel as the editor of any plug-in format holds it: opened in the host's window or
// in a window of its own, its controls written from the parameters' values, sized at the host's
// or the desktop's scale, and kept until its dialog has ended when it closes under one. Reaches
// the effect only through a parameter link. User-interface thread only.
#pragma once

#include <functional>
#include <memory>

#include "parameter_link.h"
#include "tarvel2form.h"

class TarvelPanel {
public:
    // `link` outlives the panel.
    explicit TarvelPanel(zu::ParameterLink& link);
    ~TarvelPanel();
    TarvelPanel(const TarvelPanel&) = delete;
    TarvelPanel& operator=(const TarvelPanel&) = delete;

    // Told the window's new size in pixels when the scale changes while the panel is open, so
    // that the host can fit its window; may be left empty.
    std::function<void(int width, int height)> OnResize;

    // Opens the panel (replacing an open one) inside the native window `parent`, or as a
    // top-level window when that is zero, showing the link's values at once. False when no
    // window can be opened (no display, a window the system refuses).
    bool Open(TNativeWindow parent);
    // Takes the panel away; one of its dialogs still shown ends as Cancel.
    void Close();
    // For the host's idle calls: handles the panel's waiting window events and ends a pause in a
    // burst of edits.
    void Idle();
    // Writes every parameter's value into the controls, which raises none of their events.
    void Update();

    // The host's statement of its scale (0 or less: none). An open panel takes it at once.
    void SetHostScale(float scale);
    // The scale the panel is drawn at, 1 to 3: the host's, else the desktop's, else 1.
    double Scale() const;
    // The panel's size in pixels at that scale: 313 x 269 times the scale, rounded.
    TSize PixelSize() const;

    // The open panel; null while closed.
    TTarvelForm* Form() const { return FForm.get(); }

private:
    // Gives an open panel the scale it should have now, and tells OnResize if it changed.
    void ApplyScale();
    // Destroys a panel closed while one of its dialogs ran a loop, once that has ended.
    void ReleaseRetired();

    zu::ParameterLink& FLink;
    TNativeWindow FParent = 0;
    float FHostScale = 0;
    std::unique_ptr<TTarvelForm> FForm;
    std::unique_ptr<TTarvelForm> FRetired;
};
