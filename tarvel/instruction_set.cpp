/*
 * Picks the instruction set once, while the library's static data is initialised: the processor
 * check and ZU_TARVEL2_ISA feed chooseInstructionSet, and runningInstructionSet only reads the
 * stored result.
 */
#include "instruction_set.h"

#include <cstdlib>
#include <cstring>

namespace zu::tarvel {

InstructionSet chooseInstructionSet(bool processorHasAvx2, const char* forced) {
    const bool avx2 = kAvx2Built && processorHasAvx2;
    // Only the exact text "sse2" forces the baseline; any other value, or none, leaves the choice
    // to the build and the processor.
    if (forced && std::strcmp(forced, "sse2") == 0) return InstructionSet::kSse2;
    return avx2 ? InstructionSet::kAvx2 : InstructionSet::kSse2;
}

bool processorHasAvx2() {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") &&
           __builtin_cpu_supports("bmi2");
#else
    return false;
#endif
}

namespace {

const InstructionSet chosen =
    chooseInstructionSet(processorHasAvx2(), std::getenv("ZU_TARVEL2_ISA"));

} // namespace

InstructionSet runningInstructionSet() {
    return chosen;
}

} // namespace zu::tarvel
