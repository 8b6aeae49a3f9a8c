/*
 * Exercises the question box, the loading box, the error popup and the busy spinner on one stage:
 * what each blocks, who receives an answer and what is left after hiding. The boxes are reached
 * through shared accessors and used again and again, so many of the tests open one twice to catch
 * state left over from the first time. The tests let the stage settle before they tap.
 */
#include "ui/dialogs/dialogs.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "platform/text/text_field.h"
#include "support/driver.h"
#include "support/ui/test_shell.h"
#include "ui/buttons/labelled_buttons.h"
#include "ui/dialogs/error_display.h"
#include "ui/dialogs/general_preloader.h"
#include "ui/dialogs/spinner.h"

namespace varnelt::ui {
namespace {

using test::Target;
using testing::ElementsAre;

class Dialogs : public testing::Test {
protected:
    // The prefix is captured by value, as the callback runs long after this call, and it tells
    // which of several askers got the answer.
    Callback<const std::string&> record(std::string prefix = {}) {
        return shell.pending([this, prefix](const std::string& button) { answers.push_back(prefix + button); });
    }
    // Starting from 0, the rotation after a single frame is the step itself, and its sign gives
    // the direction.
    double turnPerFrame() {
        const auto spinner = driver.find<Spinner>();
        spinner->setRotation(0);
        shell.nextFrame();
        return spinner->rotation();
    }

    test::TestShell shell;
    test::Driver driver{shell};
    std::vector<std::string> answers;
};

TEST_F(Dialogs, AQuestionBlocksWhatIsBehindItUntilItIsAnswered) {
    shell.show(make<RegularButton>("Behind"));
    dialog().ask("Sure?", {"Later:g", "OK:b"}, record());
    // Checked before and after settling, because the box must block touches from the moment it is
    // asked and not only once it has come to rest.
    EXPECT_FALSE(driver.canReach("Behind"));
    driver.settle();
    EXPECT_FALSE(driver.canReach("Behind"));
    EXPECT_EQ(driver.find<RegularGreyButton>()->label(), "Later");
    // 360 is the middle of the 720 wide stage, so the second button starts 19 to the right of it,
    // at 379.
    EXPECT_EQ(driver.rectOf(*driver.find<RegularButton>(1)).x, 360 + 38 / 2);

    driver.tap("OK");
    EXPECT_THAT(answers, ElementsAre("OK"));
    EXPECT_TRUE(driver.canReach("Behind"));
}

TEST_F(Dialogs, AnAnswerMayAskAgainAndAnAskerMayBeGone) {
    Scope asker;
    // The first answer opens the second question from inside its own callback, so closing the
    // first must not take the new one down. The second callback belongs to `asker`; once that
    // scope has ended, the tap still closes the box but the callback, which would fail the test,
    // does not run.
    dialog().ask("First?", {"OK"},
                 shell.pending([&] { dialog().ask("Second?", {"OK"}, asker.pending([] { FAIL(); })); }));
    driver.settle();
    driver.tap("OK");
    driver.see("Second?");
    asker.end();
    driver.tap("OK");
    EXPECT_FALSE(dialog().visible());
}

TEST_F(Dialogs, AnAnswerNeverGoesToAnEarlierQuestion) {
    dialog().ask("Delete?", {"Cancel", "OK"}, record("delete "));
    // Replaces a question that was never answered. Both have an OK button, so only the prefix can
    // show whose callback ran.
    dialog().ask("Saved.", {"OK"}, record("saved "));
    driver.settle();
    driver.tap("OK");
    EXPECT_THAT(answers, ElementsAre("saved OK"));
}

TEST_F(Dialogs, TheFirstListenerHoldsUntilTheBoxIsHidden) {
    for (const char* caller : {"1 ", "2 "}) {
        dialog().show("Hello", {"OK"}).addEventListener(ModalDialogEvent::BUTTON_CLICK, record(caller));
        // Ignored, because the box already has a listener for its button. `hide` lets go of that
        // listener; otherwise the second round would answer "1 OK" again. A box opened with `show`
        // also stays up after the tap, as the text seen afterwards proves.
        dialog().addEventListener(ModalDialogEvent::BUTTON_CLICK, record("late "));
        driver.settle();
        driver.tap("OK");
        driver.see("Hello");
        dialog().hide();
    }
    EXPECT_THAT(answers, ElementsAre("1 OK", "2 OK"));
}

TEST_F(Dialogs, ABoxHiddenDuringItsIntroStaysHiddenStillAndEmpty) {
    // The bitmaps alive before any box opens are the baseline to which each round must return.
    const std::size_t bitmaps = BitmapData::liveCount();
    // With 0ms the box is hidden before time has moved at all, with 100ms part of the way in. The
    // second that follows gives a leftover animation time to bring the box back, and `wantsFrame`
    // shows that none is still running.
    for (const Duration shownFor : {0ms, 100ms}) {
        loadingBox().show("Working", {"Cancel"});
        shell.advance(shownFor);
        loadingBox().hide();
        shell.advance(1s);
        EXPECT_FALSE(loadingBox().visible());
        EXPECT_FALSE(loop().wantsFrame());
        EXPECT_EQ(BitmapData::liveCount(), bitmaps);
    }
}

TEST_F(Dialogs, ProgressIsCentredAgainWhileTheRestStays) {
    // Showing the box twice must replace its content, so one Cancel button is left and not two.
    loadingBox().show("Loading...", {"Cancel"}).show("Loading...", {"Cancel"});
    driver.settle();
    EXPECT_EQ(driver.count("Cancel"), 1);
    EXPECT_EQ(turnPerFrame(), -9);

    const Rect button = driver.rectOf("Cancel");
    loadingBox().setText("Rendering frame 1 of 10");
    const auto message = driver.find<TextField>();
    // The field's x plus half the width of its text is the middle of the words, which must be the
    // stage's middle again although the new message is longer.
    EXPECT_NEAR(message->x() + message->textWidth() / 2, 360, 1);
    EXPECT_EQ(driver.rectOf("Cancel"), button);
}

TEST_F(Dialogs, AnOpenBoxFollowsTheStageWhenItTurns) {
    dialog().ask("Sure?", {"OK"});
    // The box was laid out for the upright stage, so it must take the new size and move its button
    // to 640, half of 1280.
    shell.turnTo(Orientation::Landscape);
    driver.settle();
    EXPECT_EQ(driver.rectOf(dialog()), (Rect{0, 0, 1280, 720}));
    EXPECT_NEAR(driver.rectOf("OK").center().x, 640, 1);
}

TEST_F(Dialogs, TheErrorPopupLiesOnTopAndClosesEveryTime) {
    dialog().ask("Sure?", {"OK"});
    // The second round catches anything that the first closing left behind. Of two errors shown in
    // a row the later one replaces the earlier, hence the single Close button.
    for (int time = 0; time < 2; ++time) {
        ErrorDisplay::show(ErrorDisplay::ERROR_LOADING_STAMP);
        ErrorDisplay::show(ErrorDisplay::ERROR_SAVING);
        driver.settle();
        driver.see("Error saving...");
        EXPECT_EQ(driver.count("Close"), 1);
        driver.tap("Close");
        driver.absent("Close");
    }
    EXPECT_TRUE(driver.canReach("OK"));
}

TEST_F(Dialogs, EveryBoxHidesTheScreenUnderItsBandAndOnlyDimsTheRest) {
    // A white screen under the boxes.
    const auto sheet = std::make_shared<Sprite>();
    sheet->graphics().drawRect({0, 0, 720, 1280}, SolidPaint{0xFFFFFF});
    // Index 0 puts the sheet behind everything else on the stage.
    stage().addChildAt(sheet, 0);
    const std::vector<std::pair<std::string, std::function<void()>>> boxes{
        {"dialog", [] { dialog().show("Sure?", {"OK"}); }},
        {"loading box", [] { loadingBox().show("Saving files", {"Cancel"}); }},
        {"error popup", [] { ErrorDisplay::show(ErrorDisplay::ERROR_LOADING_GALLERY); }},
    };
    for (const auto& [name, open] : boxes) {
        SCOPED_TRACE(name);
        open();
        driver.settle();
        const BitmapData shown = driver.picture();
        const Rect button = driver.rectOf(Target::view("varnelt::ui::RegularButton"));
        // Beside the button, in the band; and above the band, where the cover dims the screen.
        EXPECT_EQ(shown.pixel(4, int(button.center().y)) & 0xFFFFFF, 0x1E1E1Eu);
        // The mask drops the alpha byte. 0x99 is 153, or 0.6 of white's 255, so the cover lets the
        // screen shine through, whereas the band's 0x1E1E1E has to be the same over any screen.
        EXPECT_EQ(shown.pixel(4, 4) & 0xFFFFFF, 0x999999u);
        // All three are hidden whichever was opened, so that no cover darkens the next round's
        // picture.
        dialog().hide();
        loadingBox().hide();
        ErrorDisplay::hide();
    }
}

TEST_F(Dialogs, TheBusySpinnerBlocksEvenADialog) {
    dialog().ask("Sure?", {"OK"}, record());
    GeneralPreloader::show();
    // Shows are not counted: after two of them a single `hide` must free the screen.
    GeneralPreloader::show();
    driver.settle();
    EXPECT_EQ(turnPerFrame(), 9);
    driver.tap("OK");
    // An empty matcher list means that no answer arrived, so the tap did not get through to the
    // dialog.
    EXPECT_THAT(answers, ElementsAre());

    GeneralPreloader::hide();
    driver.absent(Target::image("general-preloader"));
    driver.tap("OK");
    EXPECT_THAT(answers, ElementsAre("OK"));
}

}  // namespace
}  // namespace varnelt::ui
