/*
 * Counts failures by kind, keeps where each kind first occurred, and reports every kind once, in
 * the map's sorted order of kinds.
 */
#include "findings.h"

namespace zu::validate {

void Findings::add(const std::string& kind, const std::string& where) {
    Kind& k = kinds[kind];
    // Only the first add of a kind records its place.
    if (k.times++ == 0) k.first = where;
}

void Findings::report(CaseContext& context, bool asNotes) const {
    for (const auto& [kind, k] : kinds) {
        const std::string text = kind + " (" + std::to_string(k.times) +
                                 (k.times == 1 ? " time" : " times") + ", first " + k.first + ")";
        if (asNotes)
            context.note(text);
        else
            context.fail(text);
    }
}

} // namespace zu::validate
