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

// In the order they run: for VST 2 files, and for LV2 plug-ins.
const std::vector<ValidationCase>& validationCases();
const std::vector<ValidationCase>& lv2ValidationCases();

void loadingCase(CaseContext& context);
void dispatcherCase(CaseContext& context);
void parametersCase(CaseContext& context);
void programsCase(CaseContext& context);
void processingCase(CaseContext& context);
void realtimeCase(CaseContext& context);
void threadsCase(CaseContext& context);
void editorCase(CaseContext& context);

void lv2LoadingCase(CaseContext& context);
void lv2PortsCase(CaseContext& context);
void lv2ProcessingCase(CaseContext& context);
void lv2RealtimeCase(CaseContext& context);
void lv2PresetsCase(CaseContext& context);
void lv2UiCase(CaseContext& context);

} // namespace zu::validate
