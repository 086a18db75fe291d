// The four effects, each by its identity and its parameter table: what the LV2 edition's
// description, its Turtle writer and the host tools know of them. Names no plug-in format.
#pragma once

#include <span>
#include <string_view>

#include "effect_identity.h"
#include "lofi_parameters.h"
#include "overdrive_parameters.h"
#include "parameter.h"
#include "tarvel2_parameters.h"
#include "tremolo_parameters.h"

namespace zu::catalog {

struct Effect {
    const EffectIdentity& identity;
    std::span<const Parameter> parameters;
};

// `Table` gives `kIdentity` and `kParameters`, as each effect's parameter header does.
template <class Table> constexpr Effect effectOf() {
    return {Table::kIdentity, Table::kParameters};
}

inline constexpr Effect kTremolo = effectOf<tremolo::Parameters>();
inline constexpr Effect kOverdrive = effectOf<overdrive::Parameters>();
inline constexpr Effect kLoFi = effectOf<lofi::Parameters>();
inline constexpr Effect kTarvel2 = effectOf<tarvel::Parameters>();

inline constexpr const Effect* kEffects[] = {&kTremolo, &kOverdrive, &kLoFi, &kTarvel2};

} // namespace zu::catalog
