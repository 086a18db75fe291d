// ZuTarvel2's editor through the built plug-in file, as a Linux host drives it: the panel
// becomes a child of the host's X11 window and leaves it again on close, on a second open and
// when the effect goes with its editor open.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <chrono>
#include <thread>
#include <vector>

#include "aeffeditor.h"
#include "loaded_plugin.h"

namespace {

using zu::testing::LoadedPlugin;
using zu::testing::pluginPath;

class HostWindowTest : public ::testing::Test {
protected:
    HostWindowTest() {
        display = XOpenDisplay(nullptr);
        if (!display) return;
        parent = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 313, 269, 0, 0, 0);
        XMapWindow(display, parent);
        XSync(display, False);
    }
    ~HostWindowTest() override {
        if (!display) return;
        XDestroyWindow(display, parent);
        XCloseDisplay(display);
    }
    void SetUp() override { ASSERT_NE(display, nullptr) << "no X display"; }

    // The windows inside the host's window, with their sizes, once there are `expected` of them
    // (the plug-in's own display connection may still be on its way), or after three seconds.
    std::vector<XWindowAttributes> children(std::size_t expected) {
        auto found = childrenNow();
        for (int i = 0; i < 300 && found.size() != expected; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            found = childrenNow();
        }
        return found;
    }
    std::vector<XWindowAttributes> childrenNow() {
        XSync(display, False);
        Window root = 0, up = 0, *list = nullptr;
        unsigned count = 0;
        XQueryTree(display, parent, &root, &up, &list, &count);
        std::vector<XWindowAttributes> result(count);
        for (unsigned i = 0; i < count; ++i)
            XGetWindowAttributes(display, list[i], &result[i]);
        if (list) XFree(list);
        return result;
    }
    VstIntPtr open(LoadedPlugin& plugin) {
        return plugin.instance.dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(parent));
    }
    std::size_t automationCount(LoadedPlugin& plugin) {
        std::size_t n = 0;
        for (const auto& call : plugin.host.calls())
            n += call.opcode == audioMasterAutomate;
        return n;
    }

    Display* display = nullptr;
    Window parent = 0;
};

TEST_F(HostWindowTest, ThePanelLivesInsideTheHostsWindowWhileOpen) {
    LoadedPlugin plugin(pluginPath("ZuTarvel2"));
    EXPECT_EQ(plugin.instance.record().flags, 29);
    ERect* rect = nullptr;
    ASSERT_EQ(plugin.instance.dispatch(effEditGetRect, 0, 0, &rect), 1);
    EXPECT_EQ(rect->right - rect->left, 313);
    EXPECT_EQ(rect->bottom - rect->top, 269);
    EXPECT_TRUE(childrenNow().empty());

    for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(open(plugin), 1);
        auto inside = children(1);
        ASSERT_EQ(inside.size(), 1u) << round;
        EXPECT_EQ(inside[0].x, 0);
        EXPECT_EQ(inside[0].y, 0);
        EXPECT_EQ(inside[0].width, 313);
        EXPECT_EQ(inside[0].height, 269);
        EXPECT_EQ(inside[0].border_width, 0);
        EXPECT_EQ(inside[0].map_state, IsViewable);
        // A second open replaces the panel instead of adding one.
        ASSERT_EQ(open(plugin), 1);
        EXPECT_EQ(children(1).size(), 1u);
        plugin.instance.dispatch(effEditIdle);
        plugin.instance.dispatch(effEditClose);
        EXPECT_TRUE(children(0).empty()) << round;
    }
}

TEST_F(HostWindowTest, HostAutomationSendsNothingBack) {
    LoadedPlugin plugin(pluginPath("ZuTarvel2"));
    ASSERT_EQ(open(plugin), 1);
    plugin.host.clearCalls();
    for (float value : {0.25f, 0.5f, 0.75f}) {
        plugin.instance.setParameter(4, value);
        plugin.instance.dispatch(effEditIdle);
    }
    plugin.instance.dispatch(effSetProgram, 0, 2);
    plugin.instance.dispatch(effEditIdle);
    EXPECT_EQ(automationCount(plugin), 0u);
    plugin.instance.dispatch(effEditClose);
}

TEST_F(HostWindowTest, ClosingTheEffectWithItsEditorOpenTakesThePanelAway) {
    LoadedPlugin plugin(pluginPath("ZuTarvel2"));
    ASSERT_EQ(open(plugin), 1);
    plugin.instance.dispatch(effEditIdle);
    ASSERT_EQ(children(1).size(), 1u);
    plugin.instance.close();
    EXPECT_TRUE(children(0).empty());
}

} // namespace
