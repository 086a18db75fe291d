// ZuTarvel2's editor through the built plug-in file, as a Linux host drives it: the panel
// becomes a child of the host's X11 window and leaves it again on close, on a second open and
// when the effect goes with its editor open.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <chrono>
#include <thread>
#include <vector>

#include "aeffeditor.h"
#include "loaded_plugin.h"
#include "x11_user.h"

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

// Real X11 input from xdotool into the panels, while the test plays a host that keeps calling
// idle on its own schedule (about 30 times a second).
class PanelsAtWork : public HostWindowTest {
protected:
    PanelsAtWork() {
        if (!display) return;
        second =
            XCreateSimpleWindow(display, DefaultRootWindow(display), 400, 0, 313, 269, 0, 0, 0);
        XMapWindow(display, second);
        XSync(display, False);
    }
    ~PanelsAtWork() override {
        if (display) XDestroyWindow(display, second);
    }

    static std::string run(const std::string& command) {
        std::string output;
        if (FILE* pipe = popen(command.c_str(), "r")) {
            char buffer[256];
            while (fgets(buffer, sizeof buffer, pipe))
                output += buffer;
            pclose(pipe);
        }
        while (!output.empty() && std::isspace(static_cast<unsigned char>(output.back())))
            output.pop_back();
        return output;
    }
    // A click at a point of a window; xdotool returns before the plug-in sees it.
    static void click(Window window, int x, int y) {
        ASSERT_EQ(run("timeout 10 xdotool mousemove --window " + std::to_string(window) + " " +
                      std::to_string(x) + " " + std::to_string(y) + " click 1; echo $?"),
                  "0");
    }
    // The visible top-level window of that title, or 0.
    static Window named(const std::string& title) {
        const std::string id =
            run("xdotool search --onlyvisible --limit 1 --name '^" + title + "$' 2>/dev/null");
        return id.empty() ? 0 : std::stoul(id);
    }
    Window panelIn(Window host) {
        Window root = 0, up = 0, *list = nullptr;
        unsigned count = 0;
        XQueryTree(display, host, &root, &up, &list, &count);
        const Window panel = count ? list[0] : 0;
        if (list) XFree(list);
        return panel;
    }

    struct Idling {
        long calls = 0;
        double longestMs = 0;
    };
    // Idle calls to each open editor about 30 times a second for `ms`, or until `done` holds.
    template <class Done = bool (*)()>
    Idling idle(
        std::vector<LoadedPlugin*> plugins, int ms, Done done = [] { return false; }) {
        using Clock = std::chrono::steady_clock;
        Idling idling;
        const auto end = Clock::now() + std::chrono::milliseconds(ms);
        while (Clock::now() < end && !done()) {
            for (LoadedPlugin* plugin : plugins) {
                const auto start = Clock::now();
                plugin->instance.dispatch(effEditIdle);
                const double took =
                    std::chrono::duration<double, std::milli>(Clock::now() - start).count();
                idling.longestMs = std::max(idling.longestMs, took);
                ++idling.calls;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(33));
        }
        return idling;
    }
    // The automation messages of a host as "INDEX VALUE" (six places), then forgotten.
    static std::vector<std::string> automated(LoadedPlugin& plugin) {
        std::vector<std::string> sent;
        for (const auto& call : plugin.host.calls())
            if (call.opcode == audioMasterAutomate) {
                char text[48];
                std::snprintf(text, sizeof text, "%d %.6f", call.index,
                              static_cast<double>(call.opt));
                sent.emplace_back(text);
            }
        plugin.host.clearCalls();
        return sent;
    }

    Window second = 0;
};

// The mix slider's value text, the waveform list's last item and the value dialog's keys.
constexpr int kMixValueX = 249, kMixValueY = 242;
constexpr int kLastWaveformX = 26, kLastWaveformY = 146;
constexpr std::pair<int, int> kKeyClear{128, 52}, kKey5{52, 84}, kKey0{20, 148},
    kKeyEnter{128, 116};

TEST_F(PanelsAtWork, ADialogHoldsNeitherTheHostNorAnotherPanel) {
    LoadedPlugin first(pluginPath("ZuTarvel2"));
    LoadedPlugin other(pluginPath("ZuTarvel2"));
    ASSERT_EQ(open(first), 1);
    ASSERT_EQ(other.instance.dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(second)), 1);
    idle({&first, &other}, 300);
    const Window firstPanel = panelIn(parent);
    const Window otherPanel = panelIn(second);
    ASSERT_NE(firstPanel, 0u);
    ASSERT_NE(otherPanel, 0u);
    first.host.clearCalls();
    other.host.clearCalls();

    click(firstPanel, kMixValueX, kMixValueY);
    Window dialog = 0;
    idle({&first, &other}, 5000, [&] { return (dialog = named("MIX wet/dry")) != 0; });
    ASSERT_NE(dialog, 0u) << "no value dialog";

    // The host's idle calls come back at once and keep coming.
    const Idling idling = idle({&first, &other}, 1000);
    std::printf("with the dialog open: %ld idle calls in 1 s, the longest %.1f ms\n", idling.calls,
                idling.longestMs);
    EXPECT_GE(idling.calls, 30) << "two editors idled about 30 times a second";
    EXPECT_LT(idling.longestMs, 100.0);

    // Host automation still moves the first panel behind its dialog; its own input waits.
    const auto before = testing_ui::PixelColumn(firstPanel, 248, 60, 230);
    first.instance.setParameter(4, 0.25f);
    idle({&first, &other}, 300);
    EXPECT_NE(testing_ui::PixelColumn(firstPanel, 248, 60, 230), before)
        << "the mix knob did not move";
    click(firstPanel, kLastWaveformX, kLastWaveformY);
    idle({&first, &other}, 300);
    EXPECT_TRUE(automated(first).empty()) << "the panel under its dialog took a click";

    // The other panel answers the mouse.
    click(otherPanel, kLastWaveformX, kLastWaveformY);
    std::vector<std::string> sent;
    idle({&first, &other}, 3000, [&] { return !(sent = automated(other)).empty(); });
    EXPECT_EQ(sent, std::vector<std::string>{"0 0.600000"});

    // The other panel closes; the dialog stays and its Enter goes to the first instance only.
    other.instance.dispatch(effEditClose);
    idle({&first}, 300);
    EXPECT_EQ(named("MIX wet/dry"), dialog);
    for (auto [x, y] : {kKeyClear, kKey5, kKey0, kKeyEnter}) {
        click(dialog, x, y);
        idle({&first}, 150);
    }
    idle({&first}, 3000, [&] { return named("MIX wet/dry") == 0; });
    EXPECT_EQ(named("MIX wet/dry"), 0u) << "the dialog stayed open";
    EXPECT_EQ(automated(first), std::vector<std::string>{"4 0.500000"});
    EXPECT_TRUE(automated(other).empty());
    first.instance.dispatch(effEditClose);
}

TEST_F(PanelsAtWork, ClosingThePanelUnderItsDialogCancelsTheDialog) {
    LoadedPlugin plugin(pluginPath("ZuTarvel2"));
    ASSERT_EQ(open(plugin), 1);
    idle({&plugin}, 300);
    click(panelIn(parent), kMixValueX, kMixValueY);
    idle({&plugin}, 5000, [&] { return named("MIX wet/dry") != 0; });
    ASSERT_NE(named("MIX wet/dry"), 0u);
    plugin.host.clearCalls();
    plugin.instance.dispatch(effEditClose);
    EXPECT_EQ(named("MIX wet/dry"), 0u);
    EXPECT_TRUE(automated(plugin).empty());
    ASSERT_EQ(open(plugin), 1) << "and the editor opens again";
    plugin.instance.dispatch(effEditClose);
}

// Without a statement of the host, the desktop's Xft.dpi sets the scale; a statement wins and,
// while the panel is open, resizes it and asks the host for the window's new size.
TEST_F(PanelsAtWork, TheDesktopsDpiAndTheHostsStatementSizeThePanel) {
    const Atom resources = XInternAtom(display, "RESOURCE_MANAGER", False);
    const std::string dpi = "Xft.dpi:\t192\n";
    XChangeProperty(display, DefaultRootWindow(display), resources, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(dpi.data()),
                    static_cast<int>(dpi.size()));
    XSync(display, False);
    LoadedPlugin plugin(pluginPath("ZuTarvel2"));
    ERect* rect = nullptr;
    ASSERT_EQ(plugin.instance.dispatch(effEditGetRect, 0, 0, &rect), 1);
    EXPECT_EQ(rect->right, 626);
    EXPECT_EQ(rect->bottom, 538);
    ASSERT_EQ(open(plugin), 1);
    auto inside = children(1);
    ASSERT_EQ(inside.size(), 1u);
    EXPECT_EQ(inside[0].width, 626);
    EXPECT_EQ(inside[0].height, 538);

    plugin.host.clearCalls();
    EXPECT_EQ(plugin.instance.dispatch(effVendorSpecific, fourCharHighFirst("PreS"),
                                       fourCharHighFirst("AeCs"), nullptr, 1.5f),
              1);
    plugin.instance.dispatch(effEditIdle);
    inside = children(1);
    ASSERT_EQ(inside.size(), 1u);
    EXPECT_EQ(inside[0].width, 470);
    EXPECT_EQ(inside[0].height, 404);
    bool asked = false;
    for (const auto& call : plugin.host.calls())
        asked |= call.opcode == audioMasterSizeWindow && call.index == 470 && call.value == 404;
    EXPECT_TRUE(asked) << "no audioMasterSizeWindow 470 x 404";
    plugin.instance.dispatch(effEditClose);
    XDeleteProperty(display, DefaultRootWindow(display), resources);
    XSync(display, False);
}

} // namespace
