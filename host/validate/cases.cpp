/*
 * Holds the two ordered tables of named cases, one for VST 2 files and one for LV2 plug-ins. Each
 * table is a function-local static, built on the first call and returned by reference.
 */
#include "cases.h"

namespace zu::validate {

const std::vector<ValidationCase>& validationCases() {
    // These names are the ones --case accepts; "loading" and "processing" also appear in the LV2
    // table.
    static const std::vector<ValidationCase> cases = {
        {"loading", loadingCase},   {"dispatcher", dispatcherCase}, {"parameters", parametersCase},
        {"programs", programsCase}, {"processing", processingCase}, {"realtime", realtimeCase},
        {"threads", threadsCase},   {"editor", editorCase},
    };
    return cases;
}

const std::vector<ValidationCase>& lv2ValidationCases() {
    static const std::vector<ValidationCase> cases = {
        {"loading", lv2LoadingCase},       {"ports", lv2PortsCase},
        {"processing", lv2ProcessingCase}, {"realtime", lv2RealtimeCase},
        {"presets", lv2PresetsCase},       {"ui", lv2UiCase},
    };
    return cases;
}

} // namespace zu::validate
