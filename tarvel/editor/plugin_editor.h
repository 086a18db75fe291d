// The VST 2 editor of ZuTarvel2: holds the main panel, which reaches the effect through the
// effect itself, and copies the effect's parameters into its controls at the idle after they
// changed. Every operation but postUpdate runs on the host's user-interface thread.
#pragma once

#include "aeffeditor.h"
#include "effect_link.h"
#include "tarvel_panel.h"

class PlugInEditor : public AEffEditor {
public:
    explicit PlugInEditor(AudioEffect* effect);
    ~PlugInEditor() override;

    // The panel's size at the origin, whether open or not: 313 x 269 times the scale, rounded.
    std::int32_t getRect(ERect** rect) override;
    // Opens the panel as a child of the host's window `ptr` (a native window handle); 0 when
    // no window can be opened.
    std::int32_t open(void* ptr) override;
    void close() override;
    // Also handles the panel's pending window events: Linux hosts run no loop for it.
    void idle() override;
    void update() override;

    // The open panel; null while the editor is closed.
    TTarvelForm* Form() const { return panel.Form(); }
    // What the panel reaches the effect through.
    zu::ParameterLink& Link() { return link; }

    // The host states the scale of its windows (0 or less: no statement). An open panel takes
    // it at once and asks the host for a window of its new size.
    void setHostScale(float scale) { panel.SetHostScale(scale); }
    // The scale the panel is drawn at, 1 to 3: the host's, else the desktop's, else 1.
    double scale() const { return panel.Scale(); }

private:
    zu::vst2::EffectLink link;
    ERect rect{0, 0, 0, 0};
    TarvelPanel panel;
};
