/*
 * Checks that creating the tremolo plug-in under allocation failures returns null and leaves
 * nothing behind; any instance that is made gets closed.
 */
#include <gtest/gtest.h>

#include "entry.h"
#include "failing_allocator.h"
#include "tremolo_vst2.h"

namespace {

// Answers the version query with 2400 and every other opcode with 0.
VstIntPtr VSTCALLBACK host(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
    return opcode == audioMasterVersion ? 2400 : 0;
}

TEST(TremoloCreation, AnyAllocationFailureGivesNullAndLeavesNothing) {
    zu::testing::expectEveryAllocationFailureRefused(
        [] { return zu::createEffectInstance<TremoloPlugin>(host); },
        [](AEffect* e) { e->dispatcher(e, effClose, 0, 0, nullptr, 0.0f); });
}

} // namespace
