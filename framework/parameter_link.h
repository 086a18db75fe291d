// How a panel reaches its effect's parameters, whatever the format: each format implements it
// (VST 2: the effect in the same process; elsewhere, perhaps messages to another process).
// Values are normalised, indices those of the effect's table. User-interface thread only.
#pragma once

#include <cstdint>

namespace zu {

class ParameterLink {
public:
    virtual ~ParameterLink() = default;

    // The value the effect holds now, as far as the panel can know it.
    virtual float value(std::int32_t index) = 0;
    // The user's edit: sets the value and lets the host know it as automation.
    virtual void edit(std::int32_t index, float value) = 0;
    // Around the edits of one gesture on one parameter (a drag from press to release), so that
    // a host can record them as one touch.
    virtual void beginEdit(std::int32_t index) = 0;
    virtual void endEdit(std::int32_t index) = 0;
};

} // namespace zu
