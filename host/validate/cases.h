// The validation cases. Each runs in a child process of its own with one plug-in file, reports
// through its CaseContext and fails when it reported a failure (or crashed, or overran).
#pragma once

#include <string>
#include <vector>

#include "case_context.h"

namespace zu::validate {

struct ValidationCase {
    std::string name;
    void (*run)(CaseContext& context);
};

// In the order they run.
const std::vector<ValidationCase>& validationCases();

void loadingCase(CaseContext& context);
void dispatcherCase(CaseContext& context);
void parametersCase(CaseContext& context);
void programsCase(CaseContext& context);
void processingCase(CaseContext& context);
void realtimeCase(CaseContext& context);
void threadsCase(CaseContext& context);
void editorCase(CaseContext& context);

} // namespace zu::validate
