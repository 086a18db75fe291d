/*
 * Tests mouse routing, capture, clicks, modal blocking and error boxes on a form holding a panel
 * with an image, driven through the form's Handle* calls and the synthetic mouse helpers. A
 * Recorder attached to the image logs each event as text in the image's coordinates, so tests
 * compare the log to an expected sequence. Tests that show forms create a HeadlessScreen, whose
 * OnModal callback acts while a form is modal. ModalInIdleTest switches the screen to idle-time
 * modals, where ShowModalOver returns at once and the result arrives at ProcessMessages.
 */
#include <gtest/gtest.h>

#include <vector>

#include "buttons.h"
#include "extctrls.h"
#include "headless_screen.h"
#include "synthetic_mouse.h"

using namespace testing_ui;

namespace {

// Records the mouse events a control receives, in its own coordinates.
struct Recorder {
    // Entries read "down b x,y", "up b x,y", "move x,y" or "drag x,y" (drag when the left button
    // is in the shift state) and "click"; b prints mbLeft as 0 and mbRight as 1.
    std::vector<std::string> events;
    void Attach(TControl& control) {
        control.OnMouseDown = [this](TObject*, TMouseButton b, TShiftState, int x, int y) {
            events.push_back("down " + std::to_string(b) + " " + std::to_string(x) + "," +
                             std::to_string(y));
        };
        control.OnMouseMove = [this](TObject*, TShiftState s, int x, int y) {
            events.push_back(std::string(s.Contains(ssLeft) ? "drag " : "move ") +
                             std::to_string(x) + "," + std::to_string(y));
        };
        control.OnMouseUp = [this](TObject*, TMouseButton b, TShiftState, int x, int y) {
            events.push_back("up " + std::to_string(b) + " " + std::to_string(x) + "," +
                             std::to_string(y));
        };
        control.OnClick = [this](TObject*) { events.push_back("click"); };
    }
};

class InputTest : public ::testing::Test {
protected:
    // The panel sits at (50,20) in the form and the image at (10,10) in the panel, so the image
    // origin is form point (60,30) and form point (65,35) is image point (5,5).
    InputTest() {
        form.SetBounds(0, 0, 200, 100);
        panel = new TPanel(&form);
        panel->SetParent(&form);
        panel->SetBounds(50, 20, 100, 60);
        image = new TImage(&form);
        image->SetParent(panel);
        image->SetBounds(10, 10, 20, 20);
        recorder.Attach(*image);
    }
    TForm form{nullptr};
    TPanel* panel;
    TImage* image;
    Recorder recorder;
};

TEST_F(InputTest, TheTopmostControlUnderThePointerGetsItInItsCoordinates) {
    form.HandleMouseDown(mbLeft, {ssLeft}, {65, 35});
    form.HandleMouseUp(mbLeft, {}, {66, 36});
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"down 0 5,5", "up 0 6,6", "click"}));
    auto* cover = new TImage(&form);
    cover->SetParent(panel);
    cover->SetBounds(0, 0, 100, 60);
    recorder.events.clear();
    form.HandleMouseDown(mbLeft, {ssLeft}, {65, 35});
    // The cover, created after the image and covering the whole panel, takes the press.
    EXPECT_TRUE(recorder.events.empty()) << "a control created later lies on top";
    // Released before hiding the cover so its capture ends.
    form.HandleMouseUp(mbLeft, {}, {65, 35});
    cover->SetVisible(false);
    form.HandleMouseDown(mbLeft, {ssLeft}, {65, 35});
    // With the cover hidden, the press reaches the image again and logs one event.
    EXPECT_EQ(recorder.events.size(), 1u) << "an invisible control is passed over";
}

TEST_F(InputTest, ThePressedControlKeepsTheMouseUntilRelease) {
    MouseDownAt(*image, {5, 5});
    // Form points minus the image origin (60,30): (190,95) becomes 130,65 and (-40,-30) becomes
    // -100,-60.
    form.HandleMouseMove({ssLeft}, {190, 95});
    form.HandleMouseMove({ssLeft}, {-40, -30});
    form.HandleMouseUp(mbLeft, {}, {-40, -30});
    // After release, moves go to whatever lies under the pointer and are not logged.
    form.HandleMouseMove({}, {190, 95});
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"down 0 5,5", "drag 130,65",
                                                         "drag -100,-60", "up 0 -100,-60"}))
        << "released outside: no click; moves after release go elsewhere";
}

TEST_F(InputTest, OnlyALeftPressAndReleaseOnTheControlClicks) {
    ClickAt(*image, {1, 1}, mbRight);
    ClickAt(*image, {1, 1}, mbMiddle);
    EXPECT_EQ(std::count(recorder.events.begin(), recorder.events.end(), "click"), 0);
    // A second button held meanwhile keeps the capture until both are up.
    MouseDownAt(*image, {2, 2});
    // The right button goes down while the left is still held.
    MouseDownAt(*image, {3, 3}, mbRight, {ssLeft});
    form.HandleMouseUp(mbLeft, {ssRight}, FormPoint(*image, {4, 4}));
    // With the right button still held the image keeps the capture, so this move is logged at
    // image point (-60,-30).
    form.HandleMouseMove({ssRight}, {0, 0});
    form.HandleMouseUp(mbRight, {}, {0, 0});
    // The right release at form (0,0) is image point (-60,-30), outside, so it gives no second
    // click.
    EXPECT_EQ(recorder.events.back(), "up 1 -60,-30");
    EXPECT_EQ(std::count(recorder.events.begin(), recorder.events.end(), "click"), 1);
}

TEST_F(InputTest, DisabledControlsLeaveTheMouseToTheirParent) {
    image->SetEnabled(false);
    int panelDowns = 0;
    // The disabled image passes the press to the panel, in panel coordinates: (65,35) minus
    // (50,20) gives (15,15).
    panel->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int x, int y) {
        ++panelDowns;
        EXPECT_EQ(TPoint(x, y), TPoint(15, 15));
    };
    form.HandleMouseDown(mbLeft, {ssLeft}, {65, 35});
    EXPECT_EQ(panelDowns, 1);
    EXPECT_TRUE(recorder.events.empty());
}

TEST_F(InputTest, PointsConvertBetweenControlsAndTheScreen) {
    HeadlessScreen screen;
    form.SetPosition(poDesigned);
    form.SetLeft(300);
    form.SetTop(200);
    form.Show();
    // 300 + 50 + 10 + 1 = 361 and 200 + 20 + 10 + 2 = 232; the panel's origin (350,220) turns that
    // point back into (11,12).
    EXPECT_EQ(image->ClientToScreen({1, 2}), TPoint(361, 232));
    EXPECT_EQ(panel->ScreenToClient({361, 232}), TPoint(11, 12));
    EXPECT_EQ(form.ClientOrigin(), TPoint(300, 200));
}

TEST_F(InputTest, AModalFormBlocksTheFormsBeneath) {
    HeadlessScreen screen;
    form.Show();
    TForm dialog(nullptr);
    auto* ok = new TButton(&dialog);
    ok->SetParent(&dialog);
    ok->SetModalResult(mrOk);
    // Runs while the dialog is modal: input to the form beneath, including its close request, is
    // dropped, then pressing OK ends the dialog with mrOk.
    screen.OnModal([&](TForm& shown) {
        EXPECT_EQ(&shown, &dialog);
        EXPECT_FALSE(form.AcceptsInput());
        ClickControl(*image);
        form.HandleMouseMove({}, {60, 30});
        form.HandleCloseRequest();
        EXPECT_TRUE(recorder.events.empty()) << "the form beneath takes no input";
        EXPECT_TRUE(form.Showing());
        ClickControl(*ok);
    });
    EXPECT_EQ(dialog.ShowModal(), mrOk);
    EXPECT_TRUE(form.AcceptsInput());
    ClickControl(*image);
    EXPECT_EQ(recorder.events.back(), "click");
}

TEST_F(InputTest, TheFramesCloseBoxNeedsASystemMenu) {
    HeadlessScreen screen;
    TForm dialog(nullptr);
    // A close request on a dialog with default border icons ends it as mrCancel.
    screen.OnModal([&](TForm& shown) { shown.HandleCloseRequest(); });
    EXPECT_EQ(dialog.ShowModal(), mrCancel);
    dialog.SetBorderIcons({});
    // Without border icons the close request is ignored and the result stays mrNone, so the
    // callback ends the dialog itself.
    screen.OnModal([&](TForm& shown) {
        shown.HandleCloseRequest();
        EXPECT_EQ(shown.ModalResult(), mrNone);
        shown.SetModalResult(mrOk);
    });
    EXPECT_EQ(dialog.ShowModal(), mrOk);
}

TEST_F(InputTest, ExceptionsOfHandlersShowTheStandardErrorBox) {
    HeadlessScreen screen;
    std::vector<std::string> shown;
    screen.OnModal([&](TForm& box) {
        // The box caption is Error and its text gains a final period; pressing OK ends each box
        // and gives input back.
        shown.push_back(box.Caption() + ": " + MessageText(box));
        EXPECT_FALSE(form.AcceptsInput());
        ClickNamed(box, "OK");
    });
    image->OnClick = [](TObject*) {
        throw EConvertError("'x' is not a valid floating point value");
    };
    ClickControl(*image);
    ClickControl(*image);
    EXPECT_EQ(shown, (std::vector<std::string>{"Error: 'x' is not a valid floating point value.",
                                               "Error: 'x' is not a valid floating point value."}));
    EXPECT_TRUE(form.AcceptsInput());
}

TEST_F(InputTest, ShowingModallyWithNobodyToAnswerIsAnError) {
    HeadlessScreen screen;
    TForm dialog(nullptr);
    // With no OnModal callback ShowModal throws and leaves no form showing or modal.
    EXPECT_THROW(dialog.ShowModal(), std::logic_error);
    EXPECT_FALSE(dialog.Showing());
    EXPECT_EQ(Application().ModalForm(), nullptr);
    // A callback that returns without ending the form also makes ShowModal throw.
    screen.OnModal([](TForm&) {});
    EXPECT_THROW(dialog.ShowModal(), std::logic_error) << "left open";
}

TEST_F(InputTest, SpeedButtonsClickOnReleaseInside) {
    auto* key = new TSpeedButton(&form);
    key->SetParent(&form);
    key->SetBounds(0, 0, 25, 25);
    int clicks = 0;
    key->OnClick = [&](TObject*) { ++clicks; };
    // The pressed state follows the pointer while held; a click comes only on release inside, and
    // (40,5) lies outside the 25-pixel button.
    MouseDownAt(*key, {5, 5});
    EXPECT_TRUE(key->Pressed());
    MouseMoveTo(*key, {40, 5}, {ssLeft});
    EXPECT_FALSE(key->Pressed()) << "drawn up while the pointer is off it";
    MouseMoveTo(*key, {6, 5}, {ssLeft});
    EXPECT_TRUE(key->Pressed());
    MouseUpAt(*key, {6, 5});
    EXPECT_FALSE(key->Pressed());
    EXPECT_EQ(clicks, 1);
    MouseDownAt(*key, {5, 5});
    MouseUpAt(*key, {40, 5});
    EXPECT_EQ(clicks, 1);
}

} // namespace

// Modal forms handled in the idle calls: ShowModalOver returns at once, only the form beneath
// waits, and the result arrives at the ProcessMessages after the form ends.
class ModalInIdleTest : public InputTest {
protected:
    // A second form is shown to check that forms other than the one beneath keep their input; the
    // OK button ends the dialog with mrOk.
    ModalInIdleTest() {
        screen.ModalInIdle();
        form.Show();
        other.SetBounds(0, 0, 50, 50);
        other.Show();
        ok = new TButton(dialog.get());
        ok->SetParent(dialog.get());
        ok->SetModalResult(mrOk);
    }
    HeadlessScreen screen;
    TForm other{nullptr};
    // Held by pointer so a test can destroy the dialog while it is modal.
    std::unique_ptr<TForm> dialog = std::make_unique<TForm>(nullptr);
    TButton* ok = nullptr;
    std::vector<TModalResult> results;
};

TEST_F(ModalInIdleTest, OnlyTheFormBeneathWaitsAndTheResultComesAtTheNextIdle) {
    dialog->ShowModalOver(&form, [&](TModalResult r) { results.push_back(r); });
    EXPECT_TRUE(dialog->Showing());
    EXPECT_FALSE(form.AcceptsInput());
    EXPECT_TRUE(other.AcceptsInput()) << "another panel keeps its input";
    EXPECT_TRUE(dialog->AcceptsInput());
    ClickControl(*image);
    EXPECT_TRUE(recorder.events.empty());
    Application().ProcessMessages();
    EXPECT_TRUE(results.empty()) << "no result before the dialog ends";
    ClickControl(*ok);
    EXPECT_TRUE(results.empty()) << "the result waits for the idle call";
    Application().ProcessMessages();
    EXPECT_EQ(results, std::vector<TModalResult>{mrOk});
    EXPECT_FALSE(dialog->Showing());
    EXPECT_TRUE(form.AcceptsInput());
    EXPECT_EQ(Application().ModalForm(), nullptr);
}

TEST_F(ModalInIdleTest, AnErrorBoxWaitsOverTheDialogAndADestroyedDialogEndsIt) {
    dialog->ShowModalOver(&form, [&](TModalResult r) { results.push_back(r); });
    // The handler throws and the modal result is cleared, so the click opens an error box instead
    // of ending the dialog.
    ok->OnClick = [](TObject*) { throw EConvertError("'-' is not a valid floating point value"); };
    ok->SetModalResult(mrNone);
    ClickControl(*ok);
    TForm* box = Application().ModalForm();
    ASSERT_NE(box, dialog.get());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(MessageText(*box), "'-' is not a valid floating point value.");
    EXPECT_FALSE(dialog->AcceptsInput());
    EXPECT_FALSE(form.AcceptsInput());
    EXPECT_TRUE(other.AcceptsInput());
    // The dialog goes (its panel closed): the box over it ends at the next idle, as cancelled.
    dialog.reset();
    EXPECT_TRUE(form.AcceptsInput());
    Application().ProcessMessages();
    EXPECT_EQ(Application().ModalForm(), nullptr);
    EXPECT_TRUE(results.empty()) << "a destroyed dialog reports nothing";
}
