// ZuTarvel2's LV2 panel through its UI binary's descriptor, called as a host calls it, on a
// virtual display with real X11 input (xdotool) while the test plays the host's idle calls:
// the size at the host's scale, port events without an echo, gestures as touch, and two UIs of
// two instances in one process, each with its own value dialog.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dlfcn.h>
#include <lv2/atom/atom.h>
#include <lv2/options/options.h>
#include <lv2/ui/ui.h>
#include <lv2/urid/urid.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "plugins.h"
#include "ports.h"
#include "tarvel2_parameters.h"
#include "uris.h"
#include "x11_user.h"

namespace {

using zu::lv2::controlPort;
using Index = zu::tarvel::Parameters::Index;
using Heard = std::vector<std::string>;

// The panel's controls, in its pixels at scale 1: the mix knob at its top end (the default),
// the value texts of mix and volume, the waveform list's items and the value dialog's keys.
constexpr TPoint kMixKnob{248, 83};
constexpr TPoint kMixValue{249, 242};
constexpr TPoint kVolumeValue{289, 242};
constexpr TPoint waveformItem(int index) {
    return {40, 63 + 14 * index};
}
constexpr TPoint kKeyClear{128, 52}, kKey0{20, 148}, kKey5{52, 84}, kKeyEnter{128, 116};

// The UI's binary, loaded as a host loads it.
class UiBinary {
public:
    UiBinary() {
        const std::string path = std::string(ZU_LV2_DIR) + "/ZuTarvel2.lv2/ZuTarvel2_ui.so";
        library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!library) return;
        const auto entry =
            reinterpret_cast<LV2UI_DescriptorFunction>(dlsym(library, "lv2ui_descriptor"));
        if (entry) descriptor = entry(0);
    }
    ~UiBinary() {
        if (library) dlclose(library);
    }
    const LV2UI_Idle_Interface& idler() const {
        return *static_cast<const LV2UI_Idle_Interface*>(
            descriptor->extension_data(LV2_UI__idleInterface));
    }
    const LV2UI_Show_Interface& shower() const {
        return *static_cast<const LV2UI_Show_Interface*>(
            descriptor->extension_data(LV2_UI__showInterface));
    }

    void* library = nullptr;
    const LV2UI_Descriptor* descriptor = nullptr;
};

// What the host offers one UI.
struct Offer {
    bool parent = true;
    bool touch = true;
    // ui:scaleFactor among the options, of that type; none without a value.
    std::optional<float> scaleFactor = std::nullopt;
    const char* scaleType = LV2_ATOM__Float;
};

// One instance's UI with the host's side of it: a window to embed in (at `x` on the screen) and
// a record of what the UI told the host, as "write PORT VALUE" (three places) and
// "touch PORT 1|0"; sizes asked through ui:resize apart.
class HostedUi {
public:
    HostedUi(const UiBinary& binary, Display* display, int x, Offer offer)
        : binary(binary), display(display) {
        if (offer.parent) {
            // To the screen's right edge, so that a panel at scale 3 shows where it is read.
            const int width = DisplayWidth(display, DefaultScreen(display)) - x;
            parent = XCreateSimpleWindow(display, DefaultRootWindow(display), x, 0,
                                         static_cast<unsigned>(width), 760, 0, 0, 0);
            XMapWindow(display, parent);
            XSync(display, False);
        }
        if (offer.scaleFactor) {
            scale = *offer.scaleFactor;
            options.push_back({LV2_OPTIONS_INSTANCE, 0, map(LV2_UI__scaleFactor), sizeof scale,
                               map(offer.scaleType), &scale});
        }
        options.push_back({LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr});
        features.push_back({LV2_URID__map, &mapFeature});
        features.push_back({LV2_OPTIONS__options, options.data()});
        features.push_back({LV2_UI__resize, &resize});
        if (offer.touch) features.push_back({LV2_UI__touch, &touch});
        if (offer.parent) features.push_back({LV2_UI__parent, reinterpret_cast<void*>(parent)});
        std::vector<const LV2_Feature*> list;
        for (const LV2_Feature& f : features)
            list.push_back(&f);
        list.push_back(nullptr);
        const std::string bundle = std::string(ZU_LV2_DIR) + "/ZuTarvel2.lv2/";
        handle = binary.descriptor->instantiate(
            binary.descriptor, zu::lv2::pluginUri("ZuTarvel2").c_str(), bundle.c_str(), written,
            this, &widget, list.data());
    }
    ~HostedUi() {
        cleanup();
        if (parent) XDestroyWindow(display, parent);
        XSync(display, False);
    }
    void cleanup() {
        if (handle) binary.descriptor->cleanup(std::exchange(handle, nullptr));
    }

    void idle() {
        if (handle) binary.idler().idle(handle);
    }
    void portEvent(std::uint32_t port, float value) {
        binary.descriptor->port_event(handle, port, sizeof value, 0, &value);
    }
    // What the UI told the host since the last call.
    Heard heard() { return std::exchange(told, {}); }
    Window panel() const { return reinterpret_cast<Window>(widget); }

    LV2UI_Handle handle = nullptr;
    LV2UI_Widget widget = nullptr;
    Window parent = 0;
    std::vector<TSize> resized;

private:
    LV2_URID map(const char* uri) {
        for (std::size_t i = 0; i < uris.size(); ++i)
            if (uris[i] == uri) return static_cast<LV2_URID>(i + 1);
        uris.emplace_back(uri);
        return static_cast<LV2_URID>(uris.size());
    }
    static LV2_URID mapUri(LV2_URID_Map_Handle self, const char* uri) {
        return static_cast<HostedUi*>(self)->map(uri);
    }
    static void written(LV2UI_Controller self, std::uint32_t port, std::uint32_t size,
                        std::uint32_t format, const void* buffer) {
        char text[64] = "write: not one float";
        if (size == sizeof(float) && format == 0)
            std::snprintf(text, sizeof text, "write %u %.3f", port,
                          static_cast<double>(*static_cast<const float*>(buffer)));
        static_cast<HostedUi*>(const_cast<void*>(self))->told.emplace_back(text);
    }
    static void touched(LV2UI_Feature_Handle self, std::uint32_t port, bool grabbed) {
        static_cast<HostedUi*>(self)->told.push_back("touch " + std::to_string(port) + " " +
                                                     (grabbed ? "1" : "0"));
    }
    static int resizeTo(LV2UI_Feature_Handle self, int width, int height) {
        static_cast<HostedUi*>(self)->resized.push_back({width, height});
        return 0;
    }

    const UiBinary& binary;
    Display* display;
    float scale = 0;
    std::vector<std::string> uris;
    LV2_URID_Map mapFeature{this, mapUri};
    LV2UI_Resize resize{this, resizeTo};
    LV2UI_Touch touch{this, touched};
    std::vector<LV2_Options_Option> options;
    std::vector<LV2_Feature> features;
    Heard told;
};

class LV2PanelUi : public ::testing::Test {
protected:
    LV2PanelUi() : display(XOpenDisplay(nullptr)) {}
    ~LV2PanelUi() override {
        if (display) XCloseDisplay(display);
    }
    void SetUp() override {
        ASSERT_NE(display, nullptr) << "no X display";
        ASSERT_NE(binary.descriptor, nullptr) << dlerror();
    }

    std::unique_ptr<HostedUi> instantiate(int x, Offer offer = {}) {
        auto ui = std::make_unique<HostedUi>(binary, display, x, offer);
        EXPECT_NE(ui->handle, nullptr);
        return ui;
    }
    // Idle calls to every UI about 30 times a second for `ms`, or until `done` holds.
    template <class Done = bool (*)()>
    void idle(
        const std::vector<HostedUi*>& uis, int ms, Done done = [] { return false; }) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end && !done()) {
            for (HostedUi* ui : uis)
                ui->idle();
            std::this_thread::sleep_for(std::chrono::milliseconds(33));
        }
    }
    // What `ui` tells the host within `ms` of idle calls to every UI, once it told something.
    Heard heardFrom(HostedUi& ui, const std::vector<HostedUi*>& uis, int ms = 3000) {
        Heard all;
        idle(uis, ms, [&] {
            for (auto& message : ui.heard())
                all.push_back(message);
            return !all.empty();
        });
        idle(uis, 600); // a burst of edits ends after a pause of 0.3 s
        for (auto& message : ui.heard())
            all.push_back(message);
        return all;
    }
    // The visible top-level window of that title, waiting with idle calls; 0 if none.
    Window dialogNamed(const std::string& title, const std::vector<HostedUi*>& uis) {
        Window found = 0;
        idle(uis, 5000, [&] { return (found = named(title)) != 0; });
        return found;
    }
    static Window named(const std::string& title) {
        const testing_ui::CommandResult id = testing_ui::RunCommand(
            "xdotool search --onlyvisible --limit 1 --name '^" + title + "$' 2>/dev/null");
        return id.status == 0 ? std::stoul(id.output) : 0;
    }
    // Clicks keys of a dialog, raised first: dialogs open at the screen's centre, one over the
    // other (with no window manager to raise one on a click).
    void press(Window window, std::initializer_list<TPoint> keys,
               const std::vector<HostedUi*>& uis) {
        XRaiseWindow(display, window);
        XSync(display, False);
        for (TPoint key : keys) {
            testing_ui::ClickInWindow(window, key);
            idle(uis, 150);
        }
    }
    XWindowAttributes attributes(Window window) {
        XWindowAttributes a{};
        XSync(display, False);
        XGetWindowAttributes(display, window, &a);
        return a;
    }
    // A window's fixed size from its WM_NORMAL_HINTS: {min, max}, zero where not given.
    std::pair<TSize, TSize> sizeHints(Window window) {
        XSizeHints hints{};
        long supplied = 0;
        XGetWMNormalHints(display, window, &hints, &supplied);
        TSize min, max;
        if (hints.flags & PMinSize) min = {hints.min_width, hints.min_height};
        if (hints.flags & PMaxSize) max = {hints.max_width, hints.max_height};
        return {min, max};
    }
    static std::string write(Index index, float normalised) {
        char text[64];
        std::snprintf(text, sizeof text, "write %u %.3f", controlPort(index),
                      static_cast<double>(units(index, normalised)));
        return text;
    }
    static float units(Index index, float normalised) {
        return zu::lv2::kTarvel2.parameters[index].toUnits(normalised);
    }
    static std::string touch(Index index, bool grabbed) {
        return "touch " + std::to_string(controlPort(index)) + (grabbed ? " 1" : " 0");
    }

    Display* display;
    UiBinary binary;
};

TEST_F(LV2PanelUi, ThePanelTakesTheHostsScaleWithItsWindowAndHints) {
    // Out of 1..3 clamped; not a positive float: none stated (this display has no Xft.dpi).
    const struct {
        std::optional<float> scaleFactor = std::nullopt;
        const char* type;
        TSize size;
    } cases[] = {
        {{}, LV2_ATOM__Float, {313, 269}},    {1.0f, LV2_ATOM__Float, {313, 269}},
        {1.5f, LV2_ATOM__Float, {470, 404}},  {2.0f, LV2_ATOM__Float, {626, 538}},
        {5.0f, LV2_ATOM__Float, {939, 807}},  {0.5f, LV2_ATOM__Float, {313, 269}},
        {-2.0f, LV2_ATOM__Float, {313, 269}}, {NAN, LV2_ATOM__Float, {313, 269}},
        {2.0f, LV2_ATOM__Double, {313, 269}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "ui:scaleFactor " << c.scaleFactor.value_or(0) << " " << c.type);
        auto ui = instantiate(0, {.scaleFactor = c.scaleFactor, .scaleType = c.type});
        ASSERT_NE(ui->panel(), 0u);
        idle({ui.get()}, 100);
        const XWindowAttributes a = attributes(ui->panel());
        EXPECT_EQ((TSize{a.width, a.height}), c.size);
        EXPECT_EQ(sizeHints(ui->panel()), std::make_pair(c.size, c.size));
        EXPECT_EQ(ui->resized, std::vector<TSize>{c.size}) << "what ui:resize was asked";
        // Drawn at the scale: the knob of the mix slider at its top end, where it is at one.
        const double s = c.size.cx / 313.0;
        const auto at = [s](int v) { return static_cast<int>(std::lround(v * s)); };
        EXPECT_NE(testing_ui::PixelColumn(ui->panel(), at(kMixKnob.X), at(kMixKnob.Y - 5),
                                          at(kMixKnob.Y + 5)),
                  testing_ui::PixelColumn(ui->panel(), at(kMixKnob.X), at(kMixKnob.Y + 60),
                                          at(kMixKnob.Y + 70)));
    }
    // Without a parent the show interface opens a window of its own at the scale.
    auto ui = instantiate(0, {.parent = false, .scaleFactor = 2});
    EXPECT_EQ(ui->panel(), 0u);
    EXPECT_EQ(binary.shower().show(ui->handle), 0);
    const Window own = dialogNamed("Zu Tarvel II", {ui.get()});
    ASSERT_NE(own, 0u) << "no window of the panel's own";
    const XWindowAttributes a = attributes(own);
    EXPECT_EQ((TSize{a.width, a.height}), (TSize{626, 538}));
    EXPECT_TRUE(ui->resized.empty()) << "ui:resize is the parent's";
    EXPECT_EQ(binary.shower().hide(ui->handle), 0);
    idle({ui.get()}, 100);
    EXPECT_EQ(named("Zu Tarvel II"), 0u);
}

TEST_F(LV2PanelUi, PortEventsMoveThePanelAndSendNothingBack) {
    auto ui = instantiate(0);
    idle({ui.get()}, 200);
    const auto top = testing_ui::PixelColumn(ui->panel(), kMixKnob.X, 60, 230);
    ui->portEvent(controlPort(Index::kMix), units(Index::kMix, 0.25f));
    ui->portEvent(controlPort(Index::kOutputVolume), NAN);
    ui->portEvent(controlPort(Index::kWaveform), units(Index::kWaveform, 0.6f));
    ui->portEvent(zu::lv2::enabledPort(zu::lv2::kTarvel2), 0.0f);
    idle({ui.get()}, 300);
    EXPECT_NE(testing_ui::PixelColumn(ui->panel(), kMixKnob.X, 60, 230), top)
        << "the mix knob did not move";
    EXPECT_TRUE(ui->heard().empty());
    // The panel knows what the host told: a click on the mix value opens its dialog at 25.
    testing_ui::ClickInWindow(ui->panel(), kMixValue);
    const Window dialog = dialogNamed("MIX wet/dry", {ui.get()});
    ASSERT_NE(dialog, 0u);
    press(dialog, {kKeyEnter}, {ui.get()});
    EXPECT_EQ(
        heardFrom(*ui, {ui.get()}),
        (Heard{touch(Index::kMix, true), write(Index::kMix, 0.25f), touch(Index::kMix, false)}));
}

// A drag on a knob is one gesture: the host hears touch, the edits, touch released; a host
// without ui:touch hears the same edits. A click on the list is a burst that ends after a pause.
TEST_F(LV2PanelUi, GesturesReachTheHostAsTouchWhereItIsOffered) {
    for (bool touchOffered : {true, false}) {
        SCOPED_TRACE(touchOffered ? "with ui:touch" : "without ui:touch");
        auto ui = instantiate(0, {.touch = touchOffered});
        idle({ui.get()}, 200);
        testing_ui::PressInWindow(ui->panel(), kMixKnob);
        idle({ui.get()}, 150);
        for (int dy : {10, 25, 40}) {
            testing_ui::MovePointerInWindow(ui->panel(), {kMixKnob.X, kMixKnob.Y + dy});
            idle({ui.get()}, 150);
        }
        testing_ui::ReleaseButton();
        const Heard heard = heardFrom(*ui, {ui.get()});
        ASSERT_GE(heard.size(), 2u);
        Heard edits = heard;
        if (touchOffered) {
            EXPECT_EQ(heard.front(), touch(Index::kMix, true));
            EXPECT_EQ(heard.back(), touch(Index::kMix, false));
            edits = Heard(heard.begin() + 1, heard.end() - 1);
        }
        ASSERT_FALSE(edits.empty()) << ::testing::PrintToString(heard);
        // The knob's top 40 pixels down from its top end: 1 - 40/142.
        EXPECT_EQ(edits.back(), write(Index::kMix, static_cast<float>(1.0 - 40.0 / 142.0)));
        for (const auto& edit : edits)
            EXPECT_EQ(edit.rfind("write " + std::to_string(controlPort(Index::kMix)) + " ", 0), 0u)
                << edit;

        // One edit, bracketed by touch where the host offers it.
        const auto once = [touchOffered](Index index, float normalised) {
            if (!touchOffered) return Heard{write(index, normalised)};
            return Heard{touch(index, true), write(index, normalised), touch(index, false)};
        };
        // The captions follow the edits with no word from the host: the mix dialog opens at the
        // dragged value's wet share, which its Enter sends.
        testing_ui::ClickInWindow(ui->panel(), kMixValue);
        const Window dialog = dialogNamed("MIX wet/dry", {ui.get()});
        ASSERT_NE(dialog, 0u);
        press(dialog, {kKeyEnter}, {ui.get()});
        EXPECT_EQ(heardFrom(*ui, {ui.get()}), once(Index::kMix, 0.72f));

        testing_ui::ClickInWindow(ui->panel(), waveformItem(3));
        EXPECT_EQ(heardFrom(*ui, {ui.get()}), once(Index::kWaveform, 0.3f));
    }
}

// Two instances' UIs in one process, each with its own value dialog open: one's dialog neither
// holds nor takes the other's input, each dialog's Enter goes to its own instance, and a UI
// cleaned up under its dialog takes the dialog away and leaves the other as it was.
TEST_F(LV2PanelUi, TwoUisEachHoldTheirOwnDialog) {
    auto first = instantiate(0);
    auto second = instantiate(400);
    const std::vector<HostedUi*> both{first.get(), second.get()};
    idle(both, 300);

    testing_ui::ClickInWindow(first->panel(), kMixValue);
    const Window mixDialog = dialogNamed("MIX wet/dry", both);
    ASSERT_NE(mixDialog, 0u);
    // The second panel answers the mouse under the first one's dialog, which stays.
    testing_ui::ClickInWindow(second->panel(), waveformItem(6));
    EXPECT_EQ(heardFrom(*second, both),
              (Heard{touch(Index::kWaveform, true), write(Index::kWaveform, 0.6f),
                     touch(Index::kWaveform, false)}));
    testing_ui::ClickInWindow(second->panel(), kVolumeValue);
    const Window volumeDialog = dialogNamed("Output volume", both);
    ASSERT_NE(volumeDialog, 0u);
    EXPECT_EQ(named("MIX wet/dry"), mixDialog);

    // The first dialog's value goes to the first instance; the second dialog stays.
    press(mixDialog, {kKeyClear, kKey5, kKey0, kKeyEnter}, both);
    EXPECT_EQ(heardFrom(*first, both), (Heard{touch(Index::kMix, true), write(Index::kMix, 0.5f),
                                              touch(Index::kMix, false)}));
    EXPECT_TRUE(second->heard().empty());
    EXPECT_EQ(named("MIX wet/dry"), 0u);
    EXPECT_EQ(named("Output volume"), volumeDialog);

    // The first UI goes with a dialog of its own open: that dialog goes, the second stays.
    testing_ui::ClickInWindow(first->panel(), kMixValue);
    ASSERT_NE(dialogNamed("MIX wet/dry", both), 0u);
    first->cleanup();
    idle({second.get()}, 300);
    EXPECT_EQ(named("MIX wet/dry"), 0u);
    EXPECT_TRUE(first->heard().empty()) << "a dialog ended by the cleanup sends nothing";
    EXPECT_EQ(named("Output volume"), volumeDialog);

    // The second dialog's Enter: 0 dB, to the second instance.
    press(volumeDialog, {kKeyClear, kKey0, kKeyEnter}, {second.get()});
    EXPECT_EQ(heardFrom(*second, {second.get()}),
              (Heard{touch(Index::kOutputVolume, true), write(Index::kOutputVolume, 0.5f),
                     touch(Index::kOutputVolume, false)}));
    EXPECT_EQ(named("Output volume"), 0u);
    testing_ui::ClickInWindow(second->panel(), waveformItem(2));
    EXPECT_EQ(heardFrom(*second, {second.get()}),
              (Heard{touch(Index::kWaveform, true), write(Index::kWaveform, 0.2f),
                     touch(Index::kWaveform, false)}));
}

} // namespace
