// The parameter link of a VST 2 panel: the effect itself, in the same process.
#pragma once

#include "audioeffect.h"
#include "parameter_link.h"

namespace zu::vst2 {

class EffectLink final : public ParameterLink {
public:
    // `effect` outlives the link.
    explicit EffectLink(AudioEffect& effect) : effect(effect) {}

    float value(std::int32_t index) override { return effect.getParameter(index); }
    void edit(std::int32_t index, float value) override {
        effect.setParameterAutomated(index, value);
    }
    void beginEdit(std::int32_t index) override { effect.beginEdit(index); }
    void endEdit(std::int32_t index) override { effect.endEdit(index); }

private:
    AudioEffect& effect;
};

} // namespace zu::vst2
