// The processing grid both plug-in formats go through: sample rates × inputs (noise, silence,
// full scale, ±8, denormals, NaN and ±Inf bursts) × block plans × separate and shared buffers,
// each run on a new instance, the buffers changed from one call to the next. Checked: inputs
// untouched, every output sample written, nothing written past the block, finite output for
// finite input, finite output again within a second after non-finite input, the floating-point
// control state kept, and the same output whatever the block sizes and whether the buffers are
// shared.
#pragma once

#include <string>
#include <vector>

#include "case_context.h"

namespace zu::validate {

// One processing routine of the plug-in under test, on an instance of its own.
class GridRoutine {
public:
    virtual ~GridRoutine() = default;
    // Replaces the instance with a new one at `rate`, switched on for blocks of up to
    // `maxBlock` frames.
    virtual void start(float rate, int maxBlock) = 0;
    // One call on that instance.
    virtual void process(float** in, float** out, int frames) = 0;

    std::string name; // "processReplacing", "run"
    int inputs = 0;   // audio channels
    int outputs = 0;
    bool adding = false; // adds its output to what the output buffers hold
    bool inPlace = true; // may be given the same buffers for input and output
};

struct GridShape {
    std::vector<float> rates;
    std::vector<int> plans; // see block_plans.h
    int maxBlock;
};

// Runs every routine over the grid and reports what it found to the case.
void runProcessingGrid(CaseContext& context, const std::vector<GridRoutine*>& routines,
                       const GridShape& shape);

} // namespace zu::validate
