// Whose fault a crash is: the plug-in's when its code is on the stack, else the validator's.
#include <dlfcn.h>
#include <execinfo.h>
#include <gtest/gtest.h>

#include "fault_side.h"

namespace {

// A return address in this program (standing in for the validator's code).
void* ownFrame() {
    // backtrace fills at most one entry, the innermost return address, which lies in this test
    // program.
    void* frames[1];
    ::backtrace(frames, 1);
    return frames[0];
}

// The `among` result is checked per case. A frame in the given VST file counts, wherever it sits
// in the stack. A frame in another VST file or in this program does not, and an empty stack never
// does. For the LV2 entry, with its empty path, only the LV2 library's code counts.
TEST(FaultSide, IsThePluginsOnlyWhenItsCodeIsOnTheStack) {
    void* vst = ::dlopen(ZU_FAULTY_PLUGIN, RTLD_NOW | RTLD_LOCAL);
    void* lv2 = ::dlopen(ZU_FAULTY_LV2, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(vst, nullptr) << ::dlerror();
    ASSERT_NE(lv2, nullptr) << ::dlerror();
    void* vstCode = ::dlsym(vst, "VSTPluginMain");
    void* lv2Code = ::dlsym(lv2, "lv2_descriptor");
    ASSERT_NE(vstCode, nullptr);
    ASSERT_NE(lv2Code, nullptr);
    const zu::validate::PluginCode vstPlugin{ZU_FAULTY_PLUGIN, false};
    const zu::validate::PluginCode otherVst{ZU_SHAPED_PLUGIN, false};
    const zu::validate::PluginCode lv2Plugin{"", true};
    const struct {
        const zu::validate::PluginCode& code;
        std::vector<void*> frames;
        bool plugins;
    } cases[] = {
        {vstPlugin, {ownFrame()}, false},
        {vstPlugin, {ownFrame(), vstCode, ownFrame()}, true},
        {vstPlugin, {vstCode}, true},
        {otherVst, {vstCode, ownFrame()}, false},
        {vstPlugin, {}, false},
        {lv2Plugin, {ownFrame(), lv2Code}, true},
        {lv2Plugin, {ownFrame(), vstCode}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.code.among(c.frames.data(), static_cast<int>(c.frames.size())), c.plugins)
            << c.code.path << " " << c.frames.size();
    ::dlclose(vst);
    ::dlclose(lv2);
}

} // namespace
