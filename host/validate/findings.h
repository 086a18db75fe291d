// Failures of one kind counted, with the first occurrence kept, so that a check that fails on
// every block reports once.
#pragma once

#include <map>
#include <string>

#include "case_context.h"

namespace zu::validate {

class Findings {
public:
    // `kind` says what failed ("output written past the block"); `where` the first occurrence.
    void add(const std::string& kind, const std::string& where);
    // Each kind as one failure (or, when `asNotes`, one note) of the case: "KIND (N times, first
    // WHERE)".
    void report(CaseContext& context, bool asNotes = false) const;
    bool empty() const { return kinds.empty(); }

private:
    struct Kind {
        long long times = 0;
        std::string first;
    };
    std::map<std::string, Kind> kinds;
};

} // namespace zu::validate
