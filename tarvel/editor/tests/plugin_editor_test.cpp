// The editor of ZuTarvel2 as a host drives it through the effect's record, on a display kept
// in memory: the bridge's captions and updates, the panel's gestures and dialogs, and the
// editor's open and close cycles.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <thread>
#include <vector>

#include "entry.h"
#include "headless_screen.h"
#include "helpform.h"
#include "host.h"
#include "inputform.h"
#include "plugin_edit.h"
#include "plugin_editor.h"
#include "render_bitmap.h"
#include "synthetic_mouse.h"

using namespace testing_ui;

namespace {

// The effect class the entry point creates, with its editor in reach of the tests.
class InspectedEdit : public PlugInEdit {
public:
    using PlugInEdit::PlugInEdit;
    // Casts the editor pointer held by the PlugInEdit base to PlugInEditor, which gives the tests
    // its panel and its link.
    PlugInEditor& Editor() { return *static_cast<PlugInEditor*>(editor); }
};

// One audioMasterAutomate call: the parameter's index, and the normalised value the host receives
// in opt.
struct Automation {
    VstInt32 index;
    float value;
};

class EditorTest : public ::testing::Test {
protected:
    EditorTest() {
        // The effect is made through the same entry a host calls, between beginCreation and
        // endCreation, and the record is adopted before the first dispatch. The calls made during
        // creation are cleared, so automation() and heard() report only what the test causes.
        host.beginCreation();
        record = zu::createEffectInstance<InspectedEdit>(zu::host::Host::callback());
        host.endCreation();
        host.adopt(record);
        effect = static_cast<InspectedEdit*>(record->object);
        host.clearCalls();
    }
    ~EditorTest() override {
        // Closes the effect only when creation gave a record.
        if (record) dispatch(effClose);
    }

    VstIntPtr dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0,
                       void* ptr = nullptr, float opt = 0.0f) {
        // Every opcode goes through the record's own dispatcher, with the record as its first
        // argument, as a host calls it.
        return record->dispatcher(record, opcode, index, value, ptr, opt);
    }
    // The host's statement of its scale; 0 takes it back.
    VstIntPtr stateScale(float factor) {
        // The factor travels in the float argument. The answer is 1 when the request is understood
        // and 0 otherwise, as the check after the size cases shows.
        return dispatch(effVendorSpecific, fourCharHighFirst("PreS"), fourCharHighFirst("AeCs"),
                        nullptr, factor);
    }
    std::pair<int, int> rectSize() {
        // effEditGetRect writes into rect a pointer to a rectangle the effect keeps. With top and
        // left at 0, right and bottom are the width and height.
        ERect* rect = nullptr;
        EXPECT_EQ(dispatch(effEditGetRect, 0, 0, &rect), 1);
        EXPECT_EQ(rect->top, 0);
        EXPECT_EQ(rect->left, 0);
        return {rect->right, rect->bottom};
    }
    // effEditOpen answers 1 when the panel opened inside kParent;
    // OpensAsABorderlessPanelShowingTheDefaultProgram checks that the panel reports that window as
    // its parent.
    void open() { ASSERT_EQ(dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(kParent)), 1); }
    void idle() { dispatch(effEditIdle); }
    float parameter(VstInt32 index) { return record->getParameter(record, index); }
    // Dereferences Form(), so it can be used only while the panel is open.
    TTarvelForm& form() { return *effect->Editor().Form(); }

    // The automation messages the host received since the last call.
    std::vector<Automation> automation() {
        std::vector<Automation> messages;
        // Only audioMasterAutomate calls count. Clearing afterwards makes each call of this report
        // a fresh interval.
        for (const auto& call : host.calls())
            if (call.opcode == audioMasterAutomate) messages.push_back({call.index, call.opt});
        host.clearCalls();
        return messages;
    }

    // What the host heard since the last call, one text each: "begin I", "automate I V" (V to
    // six places), "end I".
    std::vector<std::string> heard() {
        std::vector<std::string> messages;
        for (const auto& call : host.calls()) {
            char text[64];
            // The float is printed through double to six places, so 0.51f reads "0.510000". Begin
            // and end come from audioMasterBeginEdit and audioMasterEndEdit; all other calls are
            // skipped.
            if (call.opcode == audioMasterAutomate)
                std::snprintf(text, sizeof text, "automate %d %.6f", call.index,
                              static_cast<double>(call.opt));
            else if (call.opcode == audioMasterBeginEdit)
                std::snprintf(text, sizeof text, "begin %d", call.index);
            else if (call.opcode == audioMasterEndEdit)
                std::snprintf(text, sizeof text, "end %d", call.index);
            else
                continue;
            messages.emplace_back(text);
        }
        host.clearCalls();
        return messages;
    }
    TControl& knobOf(TZuSlider& slider) {
        return dynamic_cast<TControl&>(*slider.FindComponent("SliderButton"));
    }
    // Sets parameters as a host does and lets the panel follow.
    void set(VstInt32 index, float value) {
        // setParameter is the host's path in, and idle lets the open panel take the value. The
        // calls this caused are cleared, so they do not show up in heard().
        record->setParameter(record, index, value);
        idle();
        host.clearCalls();
    }
    using Heard = std::vector<std::string>;

    static constexpr std::uintptr_t kParent = 0x2a;
    HeadlessScreen screen;
    zu::host::Host host;
    AEffect* record = nullptr;
    InspectedEdit* effect = nullptr;
};

struct Captions {
    int item;
    std::string transpose, threshold, distortion, mix, volume;
};

void expectCaptions(TTarvelForm& form, const Captions& c) {
    EXPECT_EQ(form.LBOscType->ItemIndex(), c.item);
    EXPECT_EQ(form.SOctave->ValueCaption(), c.transpose);
    EXPECT_EQ(form.SMinSamples->ValueCaption(), c.threshold);
    EXPECT_EQ(form.SDist->ValueCaption(), c.distortion);
    EXPECT_EQ(form.SMix->ValueCaption(), c.mix);
    EXPECT_EQ(form.SVolume->ValueCaption(), c.volume);
}

TEST_F(EditorTest, RecordAndRectangleWhetherOpenOrNot) {
    // The record's flags, then a 313 x 269 rectangle before opening, while open and after closing:
    // the size does not depend on a panel existing.
    EXPECT_EQ(record->flags, 29);
    for (int step = 0; step < 3; ++step) {
        ERect* rect = nullptr;
        ASSERT_EQ(dispatch(effEditGetRect, 0, 0, &rect), 1) << step;
        ASSERT_NE(rect, nullptr);
        EXPECT_EQ(rect->top, 0);
        EXPECT_EQ(rect->left, 0);
        EXPECT_EQ(rect->bottom, 269);
        EXPECT_EQ(rect->right, 313);
        if (step == 0) open();
        if (step == 1) dispatch(effEditClose);
    }
}

// The default program: list item 0, mix at 1.0 shown as "100/  0", output volume at 0.5 shown as
// "0.0"; opening sends no automation.
TEST_F(EditorTest, OpensAsABorderlessPanelShowingTheDefaultProgram) {
    open();
    TTarvelForm& panel = form();
    EXPECT_EQ(panel.ParentWindow(), kParent);
    EXPECT_NE(panel.Handle(), 0u);
    EXPECT_EQ(panel.BorderStyle(), bsNone);
    EXPECT_EQ(panel.ClientWidth(), 313);
    EXPECT_EQ(panel.ClientHeight(), 269);
    EXPECT_EQ(panel.Effect, &effect->Editor().Link());
    expectCaptions(panel, {0, "0", "1", "0.0", "100/  0", "0.0"});
    EXPECT_EQ(panel.SMix->Value(), 1.0);
    EXPECT_EQ(panel.SVolume->Value(), 0.5);
    EXPECT_TRUE(automation().empty());
    SaveRender(RenderToBitmap(panel), "tarvel2-panel-default");
}

TEST_F(EditorTest, CaptionsFollowTheParametersAtTheNextIdle) {
    open();
    // A value set by the host reaches the captions only at the next idle; for the mix, the caption
    // is checked unchanged before that idle. Output volume reads as decibels of twice the value:
    // 0.25 gives 20 log10(0.5), about -6.0, and 0 gives "-Inf". Waveform 0.6 selects item 6 and
    // 1.0 selects none (-1). A threshold of 1.0 reads 1000, and distortion 0.0505 reads "5.1". The
    // mix shows wet/dry, each padded to three places, as " 25/ 75".
    const struct {
        VstInt32 index;
        float value;
        Captions shown;
    } cases[] = {
        {Tarvel2::kMix, 0.25f, {0, "0", "1", "0.0", " 25/ 75", "0.0"}},
        {Tarvel2::kOutputVolume, 0.25f, {0, "0", "1", "0.0", " 25/ 75", "-6.0"}},
        {Tarvel2::kOutputVolume, 1.0f, {0, "0", "1", "0.0", " 25/ 75", "6.0"}},
        {Tarvel2::kOutputVolume, 0.0f, {0, "0", "1", "0.0", " 25/ 75", "-Inf"}},
        {Tarvel2::kWaveform, 0.6f, {6, "0", "1", "0.0", " 25/ 75", "-Inf"}},
        {Tarvel2::kWaveform, 1.0f, {-1, "0", "1", "0.0", " 25/ 75", "-Inf"}},
        {Tarvel2::kTranspose, 0.333f, {-1, "33", "1", "0.0", " 25/ 75", "-Inf"}},
        {Tarvel2::kThreshold, 1.0f, {-1, "33", "1000", "0.0", " 25/ 75", "-Inf"}},
        {Tarvel2::kWaveformDistortion, 0.0505f, {-1, "33", "1000", "5.1", " 25/ 75", "-Inf"}},
        {Tarvel2::kMix, 0.0f, {-1, "33", "1000", "5.1", "  0/100", "-Inf"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.index << " = " << c.value);
        const std::string before = form().SMix->ValueCaption();
        record->setParameter(record, c.index, c.value);
        if (c.index == Tarvel2::kMix) {
            EXPECT_EQ(form().SMix->ValueCaption(), before);
        }
        idle();
        expectCaptions(form(), c.shown);
    }
    EXPECT_TRUE(automation().empty());
}

// A stepped value set in its units (as an LV2 host or zu-render sets it) shows that number on
// the slider's caption, which rounds, while the effect takes its whole part.
TEST_F(EditorTest, ASteppedValueSetInUnitsShowsThoseUnits) {
    open();
    // For every whole unit of the two stepped parameters, the value from toNormalised must convert
    // back to exactly that unit before it is set. The slider's caption must then read the same
    // integer.
    for (const VstInt32 index : {Tarvel2::kTranspose, Tarvel2::kThreshold}) {
        const zu::Parameter& p = Tarvel2::kParameters[index];
        TZuSlider& slider = index == Tarvel2::kTranspose ? *form().SOctave : *form().SMinSamples;
        for (int units = static_cast<int>(p.minimum); units <= static_cast<int>(p.maximum);
             ++units) {
            const float value = p.toNormalised(static_cast<float>(units));
            ASSERT_EQ(p.toUnits(value), static_cast<float>(units)) << p.symbol;
            set(index, value);
            ASSERT_EQ(slider.ValueCaption(), std::to_string(units)) << p.symbol;
        }
    }
}

TEST_F(EditorTest, HostAutomationMovesTheSliderWithoutAnEcho) {
    open();
    // A host's value leaves the slider where it was until idle, and following it sends no
    // automation back.
    record->setParameter(record, Tarvel2::kMix, 0.5f);
    EXPECT_EQ(form().SMix->Value(), 1.0);
    idle();
    EXPECT_EQ(form().SMix->Value(), 0.5);
    EXPECT_EQ(form().SMix->ValueCaption(), " 50/ 50");
    EXPECT_TRUE(automation().empty());
    // A program change sets all six at once.
    record->setParameter(record, Tarvel2::kOutputVolume, 1.0f);
    // Program 3 is selected after the volume was raised; its captions match the default program's,
    // and nothing is automated.
    dispatch(effSetProgram, 0, 3);
    idle();
    expectCaptions(form(), {0, "0", "1", "0.0", "100/  0", "0.0"});
    EXPECT_TRUE(automation().empty());
}

TEST_F(EditorTest, ListAndSliderGesturesAreAutomated) {
    open();
    TListBox& list = *form().LBOscType;
    // Rows are 14 pixels tall, so y = 6 * 14 + 7 = 91 is the middle of item 6, sent as 0.6; y = 7
    // is item 0, sent as 0.0.
    ClickAt(list, {20, 6 * 14 + 7});
    ClickAt(list, {20, 7});
    auto sent = automation();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].index, 0);
    EXPECT_EQ(sent[0].value, 0.6f);
    EXPECT_EQ(sent[1].value, 0.0f);

    // The mix knob stands at the top; dragging it further up keeps sending 1.0.
    record->setParameter(record, Tarvel2::kMix, 0.9f);
    idle();
    TControl& knob = dynamic_cast<TControl&>(*form().SMix->FindComponent("SliderButton"));
    // The press at 11, 11 takes the knob, and the moves go ever further above it, up to 400
    // pixels.
    MouseDownAt(knob, {11, 11});
    for (int y : {0, -30, -100, -400})
        MouseMoveTo(knob, {11, y}, {ssLeft});
    MouseUpAt(knob, {11, -400});
    sent = automation();
    ASSERT_EQ(sent.size(), 4u);
    // The first message is not checked. Every later one is the mix at 1.0, since the knob cannot
    // rise past the top.
    for (std::size_t i = 1; i < sent.size(); ++i) {
        EXPECT_EQ(sent[i].index, Tarvel2::kMix);
        EXPECT_EQ(sent[i].value, 1.0f);
    }
    EXPECT_EQ(parameter(Tarvel2::kMix), 1.0f);
}

// Clicks a dialog's keys, named by the last part of their names: "Clear 5 0 0 Enter".
void press(TFormInput& dialog, const std::string& keys) {
    // The same key convention as the value dialog's own tests, for a dialog the panel shows.
    std::istringstream words(keys);
    for (std::string key; words >> key;)
        ClickNamed(dialog, "SpeedButton" + key);
}

TEST_F(EditorTest, ValueDialogsSendTheConvertedNumber) {
    open();
    record->setParameter(record, Tarvel2::kMix, 0.75f);
    idle();
    // Each case opens a slider's value dialog by clicking its ValueLabel, types a number and sends
    // one value. The threshold maps 1..1000 to 0..1: 500 sends 499 / 999, 0 clamps to 1 and sends
    // 0, and 2000 clamps to 1000 and sends 1. Volume sends 0.5 * 10^(dB/20), so -6 gives 0.5 *
    // 10^-0.3, and -50 clamps to -40, giving 0.005. A mix of 150 clamps to 100 and sends 1,
    // distortion 42 sends 0.42, and transpose 100 sends 1.
    const struct {
        const char* slider;
        const char* title;
        const char* initial;
        const char* keys;
        VstInt32 index;
        double sent;
    } cases[] = {
        {"SMinSamples", "Threshold in samples", "1", "Clear 5 0 0", Tarvel2::kThreshold,
         499.0 / 999},
        {"SMinSamples", "Threshold in samples", "500", "Clear 0", Tarvel2::kThreshold, 0.0},
        {"SMinSamples", "Threshold in samples", "1", "Clear 2 0 0 0", Tarvel2::kThreshold, 1.0},
        {"SVolume", "Output volume", "0.0", "Clear 6 Minus", Tarvel2::kOutputVolume,
         std::pow(10.0, -0.3) * 0.5},
        {"SVolume", "Output volume", "-6.0", "Clear 6", Tarvel2::kOutputVolume,
         std::pow(10.0, 0.3) * 0.5},
        {"SVolume", "Output volume", "6.0", "Clear 5 0 Minus", Tarvel2::kOutputVolume, 0.005},
        {"SMix", "MIX wet/dry", "75", "Clear 1 5 0", Tarvel2::kMix, 1.0},
        {"SDist", "Waveform distortion", "0.0", "Clear 4 2", Tarvel2::kWaveformDistortion, 0.42},
        {"SOctave", "Transpose", "0", "Clear 1 0 0", Tarvel2::kTranspose, 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        screen.OnModal([&](TForm& shown) {
            auto& dialog = dynamic_cast<TFormInput&>(shown);
            EXPECT_EQ(dialog.Caption(), c.title);
            // The display starts at the slider's shown value: "75" for the mix at 0.75, and "500"
            // in the second case because the first case sent it.
            EXPECT_EQ(dialog.Panel->Caption(), c.initial);
            // The dialog is owned by the panel and carries the background picture.
            EXPECT_EQ(dialog.Owner(), &form());
            EXPECT_FALSE(dialog.Image->Picture()->Empty());
            press(dialog, std::string(c.keys) + " Enter");
        });
        auto& slider = dynamic_cast<TZuSlider&>(*form().FindComponent(c.slider));
        // Clicking the value caption shows the dialog modally; the callback above ends it before
        // ClickControl returns.
        ClickControl(dynamic_cast<TControl&>(*slider.FindComponent("ValueLabel")));
        const auto sent = automation();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].index, c.index);
        EXPECT_EQ(sent[0].value, static_cast<float>(c.sent));
        EXPECT_EQ(parameter(c.index), static_cast<float>(c.sent));
        // Idle lets the panel show the value just sent before the next case opens a dialog from
        // it.
        idle();
    }
}

TEST_F(EditorTest, CancelSendsNothing) {
    open();
    std::vector<float> before;
    for (VstInt32 i = 0; i < 6; ++i)
        before.push_back(parameter(i));
    // Every dialog gets a 7 typed and is then cancelled.
    screen.OnModal([&](TForm& shown) { press(dynamic_cast<TFormInput&>(shown), "7 Cancel"); });
    for (TZuSlider* slider :
         {form().SDist, form().SOctave, form().SMinSamples, form().SMix, form().SVolume})
        ClickControl(dynamic_cast<TControl&>(*slider->FindComponent("ValueLabel")));
    // Five cancelled dialogs send nothing and leave all six parameters as they were.
    EXPECT_TRUE(automation().empty());
    for (VstInt32 i = 0; i < 6; ++i)
        EXPECT_EQ(parameter(i), before[i]) << i;
}

TEST_F(EditorTest, HelpShowsThePanelsTitleOnItsFirstPage) {
    open();
    int shown = 0;
    // Each showing starts on the About page, though the previous one was left on Tips, and carries
    // the panel's 214-pixel title picture.
    screen.OnModal([&](TForm& window) {
        auto& help = dynamic_cast<THelpForm&>(window);
        EXPECT_EQ(help.PageControl->ActivePage(), help.About);
        EXPECT_EQ(help.ImageTitle->Picture()->Bitmap()->Width(), 214);
        help.PageControl->SetActivePage(help.Tips);
        ++shown;
        ClickControl(*help.BitBtn1);
    });
    ClickControl(*form().HelpButton);
    ClickControl(*form().HelpButton);
    EXPECT_EQ(shown, 2);
    EXPECT_TRUE(automation().empty());
}

TEST_F(EditorTest, OpenCloseAndOpenAgainGivesAFreshPanel) {
    open();
    // The mix is set while the panel is open and the volume while it is closed; a panel opened
    // afterwards shows both.
    record->setParameter(record, Tarvel2::kMix, 0.25f);
    dispatch(effEditClose);
    EXPECT_EQ(effect->Editor().Form(), nullptr);
    // A second close with no panel open, and an idle with none, are both accepted.
    dispatch(effEditClose);
    idle();
    record->setParameter(record, Tarvel2::kOutputVolume, 1.0f);
    open();
    expectCaptions(form(), {0, "0", "1", "0.0", " 25/ 75", "6.0"});
    // A second open replaces the panel.
    open();
    expectCaptions(form(), {0, "0", "1", "0.0", " 25/ 75", "6.0"});
    EXPECT_TRUE(automation().empty());
}

TEST_F(EditorTest, ClosingUnderAnOpenDialogLeavesNoWindowBehind) {
    open();
    for (const char* which : {"value", "help"}) {
        SCOPED_TRACE(which);
        // A raw pointer works here because the closed panel stays alive until the idle after its
        // dialog has ended, and the callback and the clicks below still use it.
        TTarvelForm* panel = &form();
        screen.OnModal([&](TForm& shown) {
            EXPECT_EQ(Application().ModalForm(), &shown);
            // Closing from inside the dialog's modal loop must end the dialog as Cancel and take
            // the panel's window at once, while its object lives on.
            dispatch(effEditClose);
            // The dialog ends with Cancel, and the panel has left the host's window.
            EXPECT_EQ(shown.ModalResult(), mrCancel);
            EXPECT_EQ(panel->Handle(), 0u);
            EXPECT_EQ(effect->Editor().Form(), nullptr);
        });
        if (which == std::string("value"))
            ClickControl(dynamic_cast<TControl&>(*panel->SMix->FindComponent("ValueLabel")));
        else
            ClickControl(*panel->HelpButton);
        // No modal form remains after the click returns, and the cancelled dialog sent nothing.
        EXPECT_EQ(Application().ModalForm(), nullptr);
        EXPECT_TRUE(automation().empty());
        idle(); // destroys the closed panel
        // A fresh panel for the next pass, so `panel` is taken anew.
        open();
    }
}

// Where dialogs run loops of their own (Windows), the error box of the value dialog is the modal
// form shown last: a panel closed under it ends its own dialog as Cancel, not only the box.
TEST_F(EditorTest, ClosingUnderTheDialogsErrorBoxCancelsTheDialog) {
    open();
    TFormInput* dialog = nullptr;
    // The callback runs twice, nested: once for the value dialog, whose Enter on "-" shows the
    // error box inside press(), and again for that box.
    screen.OnModal([&](TForm& shown) {
        if (auto* input = dynamic_cast<TFormInput*>(&shown)) {
            dialog = input;
            press(*input, "Clear Minus Enter"); // "-" is no number: the error box
            // By the time press() returns, the box's pass below has closed the panel and answered
            // the box.
            return;
        }
        EXPECT_EQ(shown.Caption(), "Error");
        ASSERT_NE(dialog, nullptr);
        dispatch(effEditClose);
        // The panel's close cancels the value dialog beneath the box, while the box itself still
        // waits for its OK.
        EXPECT_EQ(dialog->ModalResult(), mrCancel);
        EXPECT_EQ(shown.ModalResult(), mrNone) << "the box ends when its user closes it";
        ClickNamed(shown, "OK");
    });
    ClickControl(dynamic_cast<TControl&>(*form().SVolume->FindComponent("ValueLabel")));
    EXPECT_NE(dialog, nullptr);
    EXPECT_EQ(Application().ModalForm(), nullptr);
    EXPECT_TRUE(automation().empty());
    idle(); // destroys the closed panel
    open();
}

// Counts the requests to draw the panel's window again.
class CountingWindowSystem : public HeadlessWindowSystem {
public:
    explicit CountingWindowSystem(int& requests) : requests(requests) {}
    std::unique_ptr<NativeWindow> OpenWindow(TForm& form, TNativeWindow parent,
                                             TPoint position) override {
        struct Counting : NativeWindow {
            // Owns the wrapped window and adds to the shared count on each Invalidate.
            Counting(std::unique_ptr<NativeWindow> w, int& n) : window(std::move(w)), count(n) {}
            void Invalidate() override { ++count; }
            TPoint ClientOrigin() const override { return window->ClientOrigin(); }
            void SetClientSize(int width, int height) override {
                window->SetClientSize(width, height);
            }
            TNativeWindow Handle() const override { return window->Handle(); }
            std::unique_ptr<NativeWindow> window;
            int& count;
        };
        return std::make_unique<Counting>(HeadlessWindowSystem::OpenWindow(form, parent, position),
                                          requests);
    }

private:
    int& requests;
};

TEST_F(EditorTest, IdleDrawsNothingWhenNothingChanged) {
    int redraws = 0;
    // Installed before open, so the panel's window is a counting one.
    Application().SetWindowSystem(std::make_unique<CountingWindowSystem>(redraws));
    open();
    // Drops the requests made for the panel's first drawing.
    redraws = 0; // the first picture
    for (int i = 0; i < 20; ++i)
        idle();
    EXPECT_EQ(redraws, 0);
    // The same values again (a program change to an equal program) change no picture.
    dispatch(effSetProgram, 0, 5);
    idle();
    EXPECT_EQ(redraws, 0);
    record->setParameter(record, Tarvel2::kMix, 0.5f);
    idle();
    idle();
    // A real change does request drawing, and once it is shown, further idles request none.
    EXPECT_GT(redraws, 0);
    const int afterChange = redraws;
    for (int i = 0; i < 20; ++i)
        idle();
    EXPECT_EQ(redraws, afterChange);
}

TEST_F(EditorTest, WithoutADisplayTheHostGetsNoEditor) {
    // With no window system and no DISPLAY, no window can open: effEditOpen answers 0 and no panel
    // exists, while idle and close are still accepted.
    Application().SetWindowSystem(nullptr);
    const char* display = std::getenv("DISPLAY");
    const std::string saved = display ? display : "";
    // unsetenv and setenv are POSIX calls; DISPLAY is restored so later tests still find it.
    unsetenv("DISPLAY");
    EXPECT_EQ(dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(kParent)), 0);
    EXPECT_EQ(effect->Editor().Form(), nullptr);
    idle();
    dispatch(effEditClose);
    if (display) setenv("DISPLAY", saved.c_str(), 1);
}

TEST_F(EditorTest, RendersANonDefaultProgram) {
    open();
    // Values by index: waveform 0.4 selects item 4, distortion 0.35 reads "35.0", and transpose
    // 0.6 reads "60". Threshold 0.2 reads 1 + 0.2 * 999 = 200.8, rounded to "201". Mix 0.75 reads
    // " 75/ 25", and volume 0.25 reads "-6.0".
    const float values[] = {0.4f, 0.35f, 0.6f, 0.2f, 0.75f, 0.25f};
    for (VstInt32 i = 0; i < 6; ++i)
        record->setParameter(record, i, values[i]);
    idle();
    expectCaptions(form(), {4, "60", "201", "35.0", " 75/ 25", "-6.0"});
    SaveRender(RenderToBitmap(form()), "tarvel2-panel-program");
}

} // namespace

// The scale: the host's statement first, else the desktop's, within 1 to 3; the rectangle,
// the window and the picture are the 1x size times the scale, rounded.
TEST_F(EditorTest, TheSizeFollowsTheHostsStatementElseTheDesktop) {
    // Rounding at 1.5: 313 * 1.5 = 469.5 becomes 470 and 269 * 1.5 = 403.5 becomes 404. A desktop
    // of 1.25 gives 391.25, so 391, and 336.25, so 336. A stated 0.5 is raised to 1 and a stated 4
    // lowered to 3 (939 x 807); a stated scale wins over the desktop's 2.
    const struct {
        float stated;
        double desktop;
        int width, height;
    } cases[] = {
        {0, 1, 313, 269},    {2, 1, 626, 538},    {0, 2, 626, 538}, {1.5f, 1, 470, 404},
        {1.5f, 2, 470, 404}, {0.5f, 1, 313, 269}, {4, 1, 939, 807}, {0, 1.25, 391, 336},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.stated) + " stated, desktop " + std::to_string(c.desktop));
        screen.SetDesktopScale(c.desktop);
        // The rectangle follows the scale before any panel is open.
        EXPECT_EQ(stateScale(c.stated), 1);
        EXPECT_EQ(rectSize(), std::make_pair(c.width, c.height));
        open();
        EXPECT_EQ(form().PixelWidth(), c.width);
        EXPECT_EQ(form().PixelHeight(), c.height);
        EXPECT_EQ(form().ClientWidth(), 313) << "the layout stays at 1x";
        const TBitmap picture = RenderToBitmap(form());
        EXPECT_EQ(picture.Width(), c.width);
        EXPECT_EQ(picture.Height(), c.height);
        dispatch(effEditClose);
    }
    // The same first code with 0 in place of the second is answered 0.
    EXPECT_EQ(dispatch(effVendorSpecific, fourCharHighFirst("PreS"), 0, nullptr, 2.0f), 0)
        << "another request is not understood";
}

TEST_F(EditorTest, AScaleStatedWhileOpenResizesAndAsksTheHostForTheWindow) {
    open();
    host.clearCalls();
    stateScale(2);
    std::vector<std::pair<VstInt32, VstIntPtr>> resized;
    for (const auto& call : host.calls())
        if (call.opcode == audioMasterSizeWindow) resized.emplace_back(call.index, call.value);
    EXPECT_EQ(resized, (std::vector<std::pair<VstInt32, VstIntPtr>>{{626, 538}}));
    EXPECT_EQ(form().PixelWidth(), 626);
    EXPECT_EQ(rectSize(), std::make_pair(626, 538));
    host.clearCalls();
    // Stating the same scale again changes nothing, so no size request is sent.
    stateScale(2);
    for (const auto& call : host.calls())
        EXPECT_NE(call.opcode, audioMasterSizeWindow) << "no request when nothing changed";
}

TEST_F(EditorTest, ClicksAtAScaleLandOnTheScaledControls) {
    stateScale(1.5f);
    open();
    // The middle of "Exp. Down" (item 6 of 14-pixel rows) in window pixels.
    const TPoint item = FormPoint(*form().LBOscType, {40, 6 * 14 + 7});
    // FormPoint gives layout coordinates at 1x; the events are given in window pixels, 1.5 times
    // those, truncated.
    const TPoint device{static_cast<int>(item.X * 1.5), static_cast<int>(item.Y * 1.5)};
    form().HandleMouseDown(mbLeft, {ssLeft}, device);
    form().HandleMouseUp(mbLeft, {}, device);
    const auto sent = automation();
    ASSERT_FALSE(sent.empty());
    // The last message must be item 6 of the waveform list, so the scaled click landed on the
    // intended row.
    EXPECT_EQ(sent.back().index, Tarvel2::kWaveform);
    EXPECT_EQ(sent.back().value, 0.6f);
}

TEST_F(EditorTest, TheValueDialogOpensAtThePanelsScale) {
    stateScale(2);
    open();
    bool shown = false;
    screen.OnModal([&](TForm& dialog) {
        shown = true;
        // The dialog takes the panel's scale of 2 and is drawn at twice its layout width, while
        // the layout itself stays at 1x.
        EXPECT_EQ(dialog.Scale(), 2.0);
        EXPECT_EQ(dialog.PixelWidth(), 2 * dialog.ClientWidth());
        EXPECT_EQ(RenderToBitmap(dialog).Width(), 2 * dialog.ClientWidth());
        dialog.SetModalResult(mrCancel);
    });
    ClickControl(dynamic_cast<TControl&>(*form().SMix->FindComponent("ValueLabel")));
    EXPECT_TRUE(shown);
}

// The 2x picture, each 2 x 2 block averaged, against the 1x picture: close. Its detail inside
// the blocks (the mean distance of a pixel from its block's mean, which is 0 for any
// enlargement of the 1x picture): well above nothing.
TEST_F(EditorTest, TheTwiceScalePictureMatchesTheOnceScaleOneWithFinerDetail) {
    record->setParameter(record, Tarvel2::kMix, 0.25f);
    open();
    const TBitmap once = RenderToBitmap(form());
    // Both pictures show the same values: the 1x panel is closed before the scale is stated and a
    // 2x panel is opened.
    dispatch(effEditClose);
    stateScale(2);
    open();
    const TBitmap twice = RenderToBitmap(form());
    ASSERT_EQ(twice.Width(), 2 * once.Width());
    double difference = 0;
    double detail = 0;
    for (int y = 0; y < once.Height(); ++y)
        for (int x = 0; x < once.Width(); ++x)
            for (int shift : {16, 8, 0}) {
                auto channel = [&](int dx, int dy) {
                    // Reads one colour byte of the 2x pixel at (2x + dx, 2y + dy), a corner of the
                    // block over 1x pixel (x, y).
                    return static_cast<double>(twice.Pixel(2 * x + dx, 2 * y + dy) >> shift & 0xFF);
                };
                const double mean =
                    (channel(0, 0) + channel(1, 0) + channel(0, 1) + channel(1, 1)) / 4;
                difference += std::abs(mean - (once.Pixel(x, y) >> shift & 0xFF));
                for (int d = 0; d < 4; ++d)
                    detail += std::abs(channel(d % 2, d / 2) - mean) / 4;
            }
    // Three colour bytes per 1x pixel, so both sums become means per byte.
    const double samples = 3.0 * once.Width() * once.Height();
    std::printf("reduced 2x against 1x: %.2f mean difference; detail within blocks %.2f\n",
                difference / samples, detail / samples);
    // A mean difference below 8 levels out of 255 means the reduced picture is the 1x one; detail
    // above 2 means the 2x picture is drawn finely, not enlarged.
    EXPECT_LT(difference / samples, 8.0);
    EXPECT_GT(detail / samples, 2.0);
}

// The wheel: a step of 0.01 a notch (0.001 with Shift) on a slider, an item on the list; a
// burst of notches is one gesture, ended by the first idle after a pause.
TEST_F(EditorTest, WheelNotchesStepAndABurstIsOneGesture) {
    open();
    set(Tarvel2::kMix, 0.5f);
    set(Tarvel2::kWaveform, 0.3f);
    // Slider cases start from the mix at 0.5 and list cases from 0.3, and each case continues from
    // the value the one before left. An up notch raises a slider by 0.01 and Shift makes it 0.001,
    // so from 0.53 the notches -, -, + read 0.529, 0.528, 0.529. On the list a down notch moves to
    // the next item, 0.3 to 0.4. Five up notches from 0.4 stop at item 0, and the two more at the
    // top send nothing; a zero notch sends nothing either.
    const struct {
        const char* what;
        TControl* over;
        TShiftState shift;
        int notches[3];
        Heard expected;
    } cases[] = {
        {"slider up",
         form().SMix,
         {},
         {1, 1, 1},
         {"begin 4", "automate 4 0.510000", "automate 4 0.520000", "automate 4 0.530000"}},
        {"slider down, fine",
         form().SMix,
         {ssShift},
         {-1, -1, 1},
         {"begin 4", "automate 4 0.529000", "automate 4 0.528000", "automate 4 0.529000"}},
        {"list",
         form().LBOscType,
         {},
         {-1, -1, 1},
         {"begin 0", "automate 0 0.400000", "automate 0 0.500000", "automate 0 0.400000"}},
        {"list past its top", form().LBOscType, {}, {5, 1, 1}, {"begin 0", "automate 0 0.000000"}},
        {"scale under the slider's header",
         form().SDist->FindComponent("Texture") ? form().SDist : nullptr,
         {},
         {1, 0, 0},
         {"begin 1", "automate 1 0.010000"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A control taken from a slider with no Texture child is null; this assertion stops the
        // case before that control is used.
        ASSERT_NE(c.over, nullptr);
        // The wheel is delivered at the control's centre, in form coordinates.
        const TPoint middle = FormPoint(*c.over, {c.over->Width() / 2, c.over->Height() / 2});
        for (int n : c.notches)
            form().HandleMouseWheel(c.shift, n, middle);
        idle();
        EXPECT_EQ(heard(), c.expected) << "no end before the pause";
        // 350 ms without a notch is a pause long enough for the next idle to end the gesture, with
        // one end for the index its begin named.
        std::this_thread::sleep_for(std::chrono::milliseconds(350));
        idle();
        const Heard ended = heard();
        ASSERT_EQ(ended.size(), 1u);
        // substr(6) drops "begin " and leaves the index.
        EXPECT_EQ(ended[0], "end " + c.expected[0].substr(6));
    }
}

TEST_F(EditorTest, ADragIsOneGestureAndShiftMakesItTenTimesFiner) {
    open();
    set(Tarvel2::kMix, 0.5f); // the knob at Top 103
    TZuSlider& slider = *form().SMix;
    MouseDownAt(knobOf(slider), {11, 11});             // on the slider: 20, 114
    MouseMoveTo(slider, {20, 124}, {ssLeft});          // 10 pixels down: Top 113
    MouseMoveTo(slider, {20, 134}, {ssLeft, ssShift}); // Shift: 10 pixels are one step
    MouseMoveTo(slider, {20, 134}, {ssLeft});          // released: on at full speed
    MouseUpAt(slider, {20, 134});
    // Formats a value as heard() prints it, through float first, so the comparison is exact.
    auto text = [](double value) {
        char line[32];
        std::snprintf(line, sizeof line, "automate 4 %.6f",
                      static_cast<double>(static_cast<float>(value)));
        return std::string(line);
    };
    // The travel is 142 pixels for the whole range, so 0.5 is 71/142. The first 10 pixels down
    // give 61/142, and 10 more with Shift take a tenth of that, 10/1420. The last move, without
    // Shift, reports 60/142.
    EXPECT_EQ(heard(), (Heard{"begin 4", text(61.0 / 142), text(61.0 / 142 - 10.0 / 1420),
                              text(60.0 / 142), "end 4"}));
}

TEST_F(EditorTest, ADoubleClickOnAKnobRestoresTheDefault) {
    open();
    // The defaults restored: volume 0.5, mix 1.0, distortion 0.0.
    const struct {
        TZuSlider* slider;
        VstInt32 index;
        float set;
        const char* restored;
    } cases[] = {
        {form().SVolume, Tarvel2::kOutputVolume, 0.9f, "automate 5 0.500000"},
        {form().SMix, Tarvel2::kMix, 0.2f, "automate 4 1.000000"},
        {form().SDist, Tarvel2::kWaveformDistortion, 0.7f, "automate 1 0.000000"},
    };
    for (const auto& c : cases) {
        set(c.index, c.set);
        TControl& knob = knobOf(*c.slider);
        // Two quick clicks a pixel apart. The first is a drag with no movement, a begin and an end
        // with nothing between; the second restores the default in a gesture of its own.
        ClickAt(knob, {11, 11});
        ClickAt(knob, {12, 11});
        const std::string index = std::to_string(c.index);
        EXPECT_EQ(heard(), (Heard{"begin " + index, "end " + index, "begin " + index, c.restored,
                                  "end " + index}));
        idle();
        // substr(11) skips "automate N " (the indices here are single digits), leaving the value
        // the slider must now hold.
        EXPECT_EQ(c.slider->Value(), std::stod(std::string(c.restored).substr(11)));
    }
    // Two clicks far apart in time are two drags, not a double click.
    TControl& knob = knobOf(*form().SVolume);
    set(Tarvel2::kOutputVolume, 0.9f);
    ClickAt(knob, {11, 11});
    // After 600 ms the second click is a drag again, so neither click sends a value.
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    ClickAt(knob, {11, 11});
    EXPECT_EQ(heard(), (Heard{"begin 5", "end 5", "begin 5", "end 5"}));
}

// Tab visits the list and the sliders in the form's tab order; the arrows, Page Up and Down,
// Home and End move the focused control; a held key is one gesture.
TEST_F(EditorTest, TheKeyboardMovesTheFocusAndTheFocusedControl) {
    open();
    set(Tarvel2::kThreshold, 0.5f);
    const TBitmap unfocused = RenderToBitmap(form());
    const std::vector<TControl*> order{form().LBOscType, form().SMinSamples, form().SMix,
                                       form().SVolume,   form().SOctave,     form().SDist};
    // No control has the focus until the first Tab, which goes to the list.
    EXPECT_EQ(form().ActiveControl(), nullptr);
    for (TControl* expected : order) {
        form().HandleKeyDown(vkTab, {});
        EXPECT_EQ(form().ActiveControl(), expected);
    }
    form().HandleKeyDown(vkTab, {});
    EXPECT_EQ(form().ActiveControl(), order.front()) << "round again";
    form().HandleKeyDown(vkTab, {ssShift});
    EXPECT_EQ(form().ActiveControl(), order.back()) << "Shift+Tab goes back";
    EXPECT_TRUE(form().FocusVisible());
    // The pixel 100 below the last control's top-left corner differs from the unfocused picture,
    // where the focus mark is drawn.
    EXPECT_NE(RenderToBitmap(form()).Pixel(order.back()->Left(), order.back()->Top() + 100),
              unfocused.Pixel(order.back()->Left(), order.back()->Top() + 100))
        << "the focus is drawn";
    EXPECT_TRUE(heard().empty());

    // Four steps back from SDist: SOctave, SVolume, SMix, SMinSamples.
    form().HandleKeyDown(vkTab, {ssShift});
    form().HandleKeyDown(vkTab, {ssShift});
    form().HandleKeyDown(vkTab, {ssShift});
    form().HandleKeyDown(vkTab, {ssShift});
    ASSERT_EQ(form().ActiveControl(), form().SMinSamples);
    // The threshold starts at 0.5. Up and Right add 0.01 and Down takes it away; Page Up and Page
    // Down move by 0.1; Home gives 1.0 and End 0.0. Page Up at 1.0 still sends 1.0, and each press
    // and release is one gesture.
    const struct {
        TKey key;
        const char* sent;
    } keys[] = {
        {vkUp, "automate 3 0.510000"},    {vkRight, "automate 3 0.520000"},
        {vkDown, "automate 3 0.510000"},  {vkPrior, "automate 3 0.610000"},
        {vkNext, "automate 3 0.510000"},  {vkHome, "automate 3 1.000000"},
        {vkPrior, "automate 3 1.000000"}, {vkEnd, "automate 3 0.000000"},
    };
    for (const auto& k : keys) {
        form().HandleKeyDown(k.key, {});
        form().HandleKeyUp(k.key, {});
        EXPECT_EQ(heard(), (Heard{"begin 3", k.sent, "end 3"})) << k.key;
    }
    // A held key repeats its press; its release ends the gesture.
    form().HandleKeyDown(vkUp, {});
    // Two presses before one release: from End's 0.0 they send 0.01 and 0.02 in a single gesture.
    form().HandleKeyDown(vkUp, {});
    form().HandleKeyUp(vkUp, {});
    EXPECT_EQ(heard(), (Heard{"begin 3", "automate 3 0.010000", "automate 3 0.020000", "end 3"}));

    form().HandleKeyDown(vkTab, {ssShift});
    ASSERT_EQ(form().ActiveControl(), form().LBOscType);
    form().HandleKeyDown(vkEnd, {});
    form().HandleKeyDown(vkUp, {});
    // On the list, End sends 0.6 and Up goes one item back to 0.5; with no key released yet, no
    // end is heard.
    EXPECT_EQ(heard(), (Heard{"begin 0", "automate 0 0.600000", "automate 0 0.500000"}));
}

TEST_F(EditorTest, TheValueDialogTakesTheKeyboard) {
    open();
    // The mix's dialog takes typed keys. "12.55" sends 0.1255. In "1x2<7" the x is ignored and '<'
    // removes the 2, leaving 17, sent as 0.17. Escape cancels and sends nothing.
    const struct {
        const char* typed;
        TKey last;
        Heard sent;
    } cases[] = {
        {"12.55", vkReturn, {"begin 4", "automate 4 0.125500", "end 4"}},
        {"1x2<7", vkReturn, {"begin 4", "automate 4 0.170000", "end 4"}},
        {"42", vkEscape, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        screen.OnModal([&](TForm& dialog) {
            dialog.HandleKeyDown(vkBack, {});
            dialog.HandleKeyDown(vkBack, {});
            dialog.HandleKeyDown(vkBack, {});
            for (const char* t = c.typed; *t; ++t) {
                if (*t == '<') {
                    dialog.HandleKeyDown(vkBack, {}); // '<' stands for Backspace here
                } else {
                    dialog.HandleKeyPress(*t);
                }
            }
            dialog.HandleKeyDown(c.last, {});
        });
        ClickControl(dynamic_cast<TControl&>(*form().SMix->FindComponent("ValueLabel")));
        EXPECT_EQ(heard(), c.sent);
        // Idle between cases, so the panel shows the last value sent.
        idle();
    }
}

// The window moves to a screen of another density (Windows: WM_DPICHANGED): without a host's
// statement the panel follows and asks for the window; with one, the host's scale stays.
TEST_F(EditorTest, ThePanelFollowsTheScreensDensityUnlessTheHostStatedItsScale) {
    open();
    screen.SetDesktopScale(2);
    host.clearCalls();
    // The panel exposes the screen's scale change as a callback, called here as a window move
    // would call it.
    ASSERT_TRUE(form().OnScreenScaleChange);
    form().OnScreenScaleChange(2);
    EXPECT_EQ(form().PixelWidth(), 626);
    EXPECT_EQ(rectSize(), std::make_pair(626, 538));
    int resizes = 0;
    for (const auto& call : host.calls())
        resizes += call.opcode == audioMasterSizeWindow && call.index == 626 && call.value == 538;
    // Exactly one size request, for 626 x 538.
    EXPECT_EQ(resizes, 1);

    // Stating 1.5 resizes the panel to 470 pixels wide; the screen change back to 1 then leaves it
    // there.
    stateScale(1.5f);
    screen.SetDesktopScale(1);
    form().OnScreenScaleChange(1);
    EXPECT_EQ(form().PixelWidth(), 470) << "the host's statement wins";
}
