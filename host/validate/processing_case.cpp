// Processing: the grid (processing_grid.h) over both routines of the record, at the usual
// sample rates and then the hostile ones 0, -44100 and NaN (reported apart), in blocks of up to
// 4096 frames.
#include <limits>
#include <memory>

#include "block_plans.h"
#include "cases.h"
#include "plugin_under_test.h"
#include "processing_grid.h"

namespace zu::validate {

namespace {

class Vst2Routine : public GridRoutine {
public:
    Vst2Routine(PluginUnderTest& plugin, bool adding) : plugin(plugin) {
        const auto probe = plugin.create();
        this->adding = adding;
        name = adding ? "process" : "processReplacing";
        inputs = probe->record().numInputs;
        outputs = probe->record().numOutputs;
        present = (adding ? probe->record().process : probe->record().processReplacing) != nullptr;
    }

    void start(float rate, int maxBlock) override {
        instance.reset();
        instance = plugin.started(rate, maxBlock);
    }

    void process(float** in, float** out, int frames) override {
        if (adding)
            instance->process(in, out, frames);
        else
            instance->processReplacing(in, out, frames);
    }

    bool present;

private:
    PluginUnderTest& plugin;
    std::unique_ptr<host::PluginInstance> instance;
};

} // namespace

void processingCase(CaseContext& context) {
    PluginUnderTest plugin(context);
    GridShape shape{usualRates(context.options.strictness),
                    std::vector<int>(std::begin(kBlockPlans), std::end(kBlockPlans)), kMaxBlock};
    Vst2Routine replacing(plugin, false);
    Vst2Routine adding(plugin, true);
    std::vector<GridRoutine*> routines;
    for (Vst2Routine* routine : {&replacing, &adding})
        if (routine->present) routines.push_back(routine);
    runProcessingGrid(context, routines, shape);
    // Rates no host sets, last and reported apart.
    if (context.options.strictness >= 2) {
        shape.rates = {0.0f, -44100.0f, std::numeric_limits<float>::quiet_NaN()};
        context.hostileInput(true);
        runProcessingGrid(context, routines, shape);
        context.hostileInput(false);
    }
}

} // namespace zu::validate
