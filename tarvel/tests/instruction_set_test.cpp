/*
 * Tests the instruction-set choice two ways. chooseInstructionSet is checked against a table of
 * processor and forced-text cases. The set picked at load is checked against the processor and the
 * ZU_TARVEL2_ISA environment variable.
 */
#include "instruction_set.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

using zu::tarvel::chooseInstructionSet;
using zu::tarvel::InstructionSet;

TEST(InstructionSet, TheWidestBuiltThatTheProcessorRunsUnlessSse2IsForced) {
    // AVX2 is expected only when the build includes it. Otherwise the widest choice is SSE2.
    const InstructionSet widest =
        zu::tarvel::kAvx2Built ? InstructionSet::kAvx2 : InstructionSet::kSse2;
    struct Case {
        bool processorHasAvx2;
        const char* forced;
        InstructionSet expected;
    };
    // Only the exact text "sse2" forces SSE2. Null, "", "avx2" and "SSE2 " keep the widest. A
    // processor without AVX2 gives SSE2 whatever is forced.
    for (const Case& c : {
             Case{true, nullptr, widest},
             Case{true, "", widest},
             Case{true, "avx2", widest},
             Case{true, "sse2", InstructionSet::kSse2},
             Case{true, "SSE2 ", widest},
             Case{false, nullptr, InstructionSet::kSse2},
             Case{false, "avx2", InstructionSet::kSse2},
             Case{false, "sse2", InstructionSet::kSse2},
         }) {
        SCOPED_TRACE(std::string(c.forced ? c.forced : "(none)") +
                     (c.processorHasAvx2 ? " with AVX2" : " without"));
        EXPECT_EQ(chooseInstructionSet(c.processorHasAvx2, c.forced), c.expected);
    }
}

TEST(InstructionSet, TheChoiceAtLoadFollowsTheProcessor) {
    // Reads the same variable the choice at load is compared with, so the test holds whether or
    // not it is set.
    const char* forced = std::getenv("ZU_TARVEL2_ISA");
    EXPECT_EQ(zu::tarvel::runningInstructionSet(),
              chooseInstructionSet(zu::tarvel::processorHasAvx2(), forced));
}

} // namespace
