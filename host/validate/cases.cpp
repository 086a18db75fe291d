#include "cases.h"

namespace zu::validate {

const std::vector<ValidationCase>& validationCases() {
    static const std::vector<ValidationCase> cases = {
        {"loading", loadingCase},   {"dispatcher", dispatcherCase}, {"parameters", parametersCase},
        {"programs", programsCase}, {"processing", processingCase}, {"realtime", realtimeCase},
        {"threads", threadsCase},   {"editor", editorCase},
    };
    return cases;
}

} // namespace zu::validate
