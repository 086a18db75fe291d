/*
 * Runs LoFi VST2 instance creation under the failing-allocator helper, with a closer that sends
 * effClose to any instance it is handed.
 */
#include <gtest/gtest.h>

#include "entry.h"
#include "failing_allocator.h"
#include "lofi_vst2.h"

namespace {

// Host callback that answers the version query with 2400 and every other opcode with 0.
VstIntPtr VSTCALLBACK host(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
    return opcode == audioMasterVersion ? 2400 : 0;
}

TEST(LoFiCreation, AnyAllocationFailureGivesNullAndLeavesNothing) {
    zu::testing::expectEveryAllocationFailureRefused(
        [] { return zu::createEffectInstance<LoFiPlugin>(host); },
        [](AEffect* e) { e->dispatcher(e, effClose, 0, 0, nullptr, 0.0f); });
}

} // namespace
