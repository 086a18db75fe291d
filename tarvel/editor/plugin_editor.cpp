/*
 * Implements the VST 2 editor by passing each host call on to the TarvelPanel it owns.
 */
#include "plugin_editor.h"

#include "audioeffect.h"

// link is declared before panel, so it is constructed first and is ready when panel receives it.
// Panel resizes ask the effect to resize the host window.
PlugInEditor::PlugInEditor(AudioEffect* effect) : AEffEditor(effect), link(*effect), panel(link) {
    panel.OnResize = [effect](int width, int height) { effect->sizeWindow(width, height); };
    effect->setEditor(this);
}

PlugInEditor::~PlugInEditor() = default;

std::int32_t PlugInEditor::getRect(ERect** answer) {
    const TSize size = panel.PixelSize();
    // ERect is ordered top, left, bottom, right, so the height comes before the width; both are
    // narrowed to 16 bits.
    rect = {0, 0, static_cast<std::int16_t>(size.cy), static_cast<std::int16_t>(size.cx)};
    *answer = &rect;
    return 1;
}

std::int32_t PlugInEditor::open(void* ptr) {
    systemWindow = ptr;
    return panel.Open(reinterpret_cast<TNativeWindow>(ptr)) ? 1 : 0;
}

void PlugInEditor::close() {
    panel.Close();
}

void PlugInEditor::idle() {
    // The base idle runs only while the panel is open; the panel's own idle runs every time.
    if (panel.Form()) AEffEditor::idle();
    panel.Idle();
}

void PlugInEditor::update() {
    panel.Update();
}
