// The editor of ZuTarvel2: opens the main panel inside the host's window and copies the
// effect's parameters into its controls at the idle after they changed. Every operation but
// postUpdate runs on the host's user-interface thread.
#pragma once

#include <memory>

#include "aeffeditor.h"
#include "effect_link.h"
#include "tarvel2form.h"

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
    TTarvelForm* Form() const { return form.get(); }
    // What the panel reaches the effect through.
    zu::ParameterLink& Link() { return link; }

    // The host states the scale of its windows (0 or less: no statement). An open panel takes
    // it at once and asks the host for a window of its new size.
    void setHostScale(float scale);
    // The scale the panel is drawn at, 1 to 3: the host's, else the desktop's, else 1.
    double scale() const;

private:
    // Gives an open panel the scale it should have now; asks the host to resize if it changed.
    void applyScale();
    // Destroys a panel closed while one of its dialogs was up, once the dialog has ended.
    void releaseRetired();

    zu::vst2::EffectLink link;
    ERect rect{0, 0, 0, 0};
    float hostScale = 0;
    std::unique_ptr<TTarvelForm> form;
    std::unique_ptr<TTarvelForm> retired;
};
