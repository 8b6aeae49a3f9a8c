/*
 * Puts buttons on a test stage, touches them through a simulated finger and compares the events
 * they send, in order, with a log. The second fixture builds on the first and adds a group of
 * three buttons, to check which member is selected and when the group announces it. Taps go
 * through the same touch path in both, while selection calls made straight on the group show where
 * code and finger differ.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/driver.h"
#include "support/ui/test_shell.h"
#include "ui/buttons/interactive_group.h"
#include "ui/buttons/labelled_buttons.h"
#include "ui/buttons/simple_image_button.h"

namespace varnelt::ui {
namespace {

using test::Target;
using testing::ElementsAre;

// Clear of a button placed at 100, 100, so a finger that ends here has left it.
constexpr Point FAR_AWAY{600, 1000};

class Buttons : public testing::Test {
protected:
    // Attaches the listeners before the button is shown, so that `log` has its events from the
    // start. The raw touch points used in the tests are relative to the position set here.
    template <class B>
    std::shared_ptr<B> showRecording(std::shared_ptr<B> button) {
        button->addEventListener(InteractiveViewEvent::TOUCH_DOWN, shell.pending([this] { log.push_back("down"); }));
        button->addEventListener(InteractiveViewEvent::TOUCH_UP, shell.pending([this] { log.push_back("up"); }));
        button->addEventListener(InteractiveViewEvent::CLICK, shell.pending([this] { log.push_back("click"); }));
        button->setPosition(100, 100);
        return shell.show(button);
    }

    test::TestShell shell;
    test::Driver driver{shell};
    std::vector<std::string> log;
};

TEST_F(Buttons, ATapClicksAndASlideOffDoesNot) {
    showRecording(make<RegularButton>("OK"));
    driver.tap("OK");
    // Exchanging the log for an empty one lets the second half check its own events alone.
    EXPECT_THAT(std::exchange(log, {}), ElementsAre("down", "up", "click"));

    driver.press("OK");
    driver.see(Target::image("editor/regular-button-bgr-a"));
    driver.move(FAR_AWAY);
    // A release outside still sends the up event, but no click, and takes the pressed image away.
    // The further tap on the empty spot must add nothing to the log.
    driver.release();
    driver.absent(Target::image("editor/regular-button-bgr-a"));
    driver.tap(FAR_AWAY);
    EXPECT_THAT(log, ElementsAre("down", "up"));
}

TEST_F(Buttons, AButtonClosedUnderTheFingerSaysNoMore) {
    const auto button = showRecording(make<RegularButton>("OK"));
    driver.press("OK");
    // Closing in the middle of a touch ends the reports: the release brings neither an up nor a
    // click.
    button->close();
    driver.release();
    EXPECT_THAT(log, ElementsAre("down"));
}

TEST_F(Buttons, ATickedBoxStaysTickedWhenTheFingerSlidesOff) {
    const auto box = showRecording(make<SimpleImageButton>("editor/checkbox", "editor/checkbox-a"));
    box->select(true);
    // The end of the touch must return the box to the image of its selected state, not to the
    // plain one.
    driver.drag(*box, FAR_AWAY);
    driver.see(Target::image("editor/checkbox-a"));
}

TEST_F(Buttons, TheTouchAreaGrowsAroundTheBoundsWithoutAddingUp) {
    const auto button = showRecording(make<RegularButton>("OK", 100.7, 40));
    button->extendHitArea(3, 3);
    // Replaces the first extension instead of adding to it. The width 100.7 counts as 100, so 0.4
    // of it adds 40, or 20 on each side; 0.5 of 40 adds 10 above and below. With the button at
    // 100, 100 the area starts at 80, 90, and the tap at 81, 91 is just inside.
    button->extendHitArea(0.4, 0.5);
    EXPECT_EQ(button->localBounds(), (Rect{-20, -10, 140, 60}));
    driver.tap({81, 91});
    EXPECT_THAT(log, ElementsAre("down", "up", "click"));
}

TEST_F(Buttons, TheFirstSuffixInSearchOrderColoursAGreyButton) {
    // `:bg` must not be taken for `:b`. In `A:r B:b` the `:b` decides, and the earlier `:r` stays
    // in the label. Text without a suffix is kept whole and the button stays grey.
    const std::array<std::string, 3> rows[] = {
        {"GO:bg", "GO", "blue-g"}, {"A:r B:b", "A:r B", "blue"}, {":g", "", "green"}, {"CANCEL", "CANCEL", "grey"}};
    for (const auto& [spec, label, colour] : rows) {
        const auto button = shell.show(make<GreyButton>(spec));
        EXPECT_EQ(button->label(), label);
        driver.see(Target::image(colour + "-button-background"));
        button->close();
    }
}

TEST_F(Buttons, ALabelButtonKeepsItsDataAndReachesBeyondItsText) {
    const auto button = showRecording(make<LabelButton>("New", 3));
    // The cast demands the exact type, so the 3 must have been stored as an int.
    EXPECT_EQ(std::any_cast<int>(button->assignedData()), 3);
    const Rect text = driver.rectOf("New");
    // This point is left of the text and above it, so only a touch area larger than the text can
    // catch it.
    driver.tap({text.x - 0.35 * text.width, text.y - 0.3 * text.height});
    EXPECT_THAT(log, ElementsAre("down", "up", "click"));
}

class RadioGroup : public Buttons {
protected:
    RadioGroup() {
        for (const char* label : {"A", "B", "C"}) {
            const auto button = make<LabelButton>(label);
            // The member count before each add sets the place: 100, 300 and 500 down the stage.
            button->setPosition(100, 100 + 200 * group.members().size());
            group.add(shell.show(button));
        }
        group.addEventListener(
            InteractiveGroupEvent::SELECT,
            shell.pending([this](const InteractiveGroup::Member& member) { log.push_back(member->label()); }));
        // Done after the listener is attached, so a quiet selection that did announce itself would
        // show up as an extra "A" in the log.
        group.quietSelect(group.members().front());
    }
    // Joins the labels of all selected members, so two selections at once would read "AB" and none
    // reads as empty. One comparison thus proves that exactly one member is selected.
    std::string selectedLabels() const {
        std::string labels;
        for (const auto& member : group.members()) labels += member->isSelected() ? member->label() : "";
        return labels;
    }

    InteractiveGroup group;
};

TEST_F(RadioGroup, OnlyATapOnAnotherMemberIsAnnounced) {
    // A is selected at the start and B at its second tap, so four taps give two announcements.
    for (const char* label : {"A", "B", "B", "A"}) {
        driver.tap(label);
        EXPECT_EQ(selectedLabels(), label);
    }
    EXPECT_THAT(log, ElementsAre("B", "A"));
}

TEST_F(RadioGroup, ARemovedMembersNeighbourBecomesTheOnlySelection) {
    // A is selected here, yet removing B selects C, which moves into B's place. Removing C, the
    // last member, falls back to A, and removing A leaves nothing selected. Each new selection is
    // announced, while a tap on the removed B is not.
    group.remove(group.members()[1]);
    EXPECT_EQ(selectedLabels(), "C");
    group.remove(group.selected());
    EXPECT_EQ(selectedLabels(), "A");
    group.remove(group.selected());
    EXPECT_FALSE(group.selected());
    driver.tap("B");
    EXPECT_THAT(log, ElementsAre("C", "A"));
}

TEST_F(RadioGroup, TheSelectionCanBeSelectedAgain) {
    group.quietSelect(group.selected());
    EXPECT_EQ(selectedLabels(), "A");
    // Unlike a tap on the selected member, `choose` announces it again. Neither call may switch
    // the selection off.
    group.choose(group.selected());
    EXPECT_EQ(selectedLabels(), "A");
    EXPECT_THAT(log, ElementsAre("A"));
}

}  // namespace
}  // namespace varnelt::ui
