/*
 * Puts two gradient editing views on a real editor, works them with simulated touches, and checks
 * both what they report and what becomes of the selected callout's text fill. In each fixture a
 * listener plays the host: it turns the view's change event into the gradient notification, and
 * the editor then recolours the layer. The bar shares one lists object with its test, so edits are
 * read straight from it, whereas the strip hands over a choice and is fed the fill again
 * afterwards. Screen positions depend on the current layout, so they are measured after the set-up
 * has settled.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "document/layers/callout_layer_model.h"
#include "document/package/package_bounds.h"
#include "editor/properties/layer_properties.h"
#include "editor_fixture.h"
#include "tools/colour/gradient_bar/gradient_map_view.h"
#include "tools/colour/gradient_types/gradient_type_view.h"
#include "ui/buttons/simple_image_button.h"

namespace varnelt::tools {
namespace {

using testing::ElementsAre;

/// The bar on a real editor, as its host would hold it, over the selected callout's text fill.
class GradientBar : public test::OpenEditor {
protected:
    void SetUp() override {
        open();
        callout = select<document::CalloutLayerModel>();
        ASSERT_TRUE(callout);
        lists->colors = {0xFF0000, 0x00FF00, 0x0000FF};
        lists->ratios = {0, 85, 255};
        // The width of 300 fixes the scale between pixels and ratios: a stop at x has the ratio x
        // * 255 / 300, so the middle ratio of 85 lands on pixel 100.
        bar = ui::make<GradientMapView>(300, 56);
        bar->setColorsAndRatios(lists);
        bar->setPosition(100, 900);
        editorView().addView(bar);
        ears->listen(*bar, GradientMapEvent::SELECT, [this] { heard.emplace_back("select"); });
        // The host turns each change into the gradient of the edited fill.
        ears->listen(*bar, GradientMapEvent::CHANGE_END, [this] {
            heard.emplace_back("change");
            // The listener takes no data from the event; it reads the shared lists, so the bar
            // must have written them before it reports.
            facade().sendNotification(editor::EDIT_COLOR_PANEL.gradient,
                                      {lists->colors, lists->ratios, GradientType::Linear, 0, false});
        });
        driver().settle();
    }

    // Aims 40 dp below the stop's origin, in global coordinates. The point comes from where the
    // stop stands now, so ask again after a drag or a removal.
    Point stopAt(std::size_t index) {
        const Point top = bar->pointers()[index]->localToGlobal({0, 0});
        return {top.x, top.y + dp(40)};
    }

    std::shared_ptr<document::CalloutLayerModel> callout;
    std::shared_ptr<GradientLists> lists = std::make_shared<GradientLists>();
    std::shared_ptr<GradientMapView> bar;
    std::shared_ptr<Object> ears = std::make_shared<Object>();
    std::vector<std::string> heard;
};

TEST_F(GradientBar, RatiosFollowTheStopsUnroundedAndSortedAndTheHostRecolorsTheLayer) {
    // A stop at 100 of 300 pixels stands at 85; at 101, at 85.85.
    EXPECT_DOUBLE_EQ(bar->pointers()[1]->x(), 100);
    bar->pointers()[1]->setX(101);
    // Carries the pointers' positions into the shared list: 101 * 255 / 300 is 85.85, kept as a
    // fraction.
    bar->update(nullptr, 0);
    EXPECT_NEAR(lists->ratios[1], 85.85, 1e-9);

    // Slid past its neighbour, a stop takes its place in both lists.
    const BitmapData before = canvasPicture();
    const Point first = stopAt(0);
    // The red stop travels from 0 to about pixel 200, a ratio near 170: beyond green at 85.85 and
    // short of blue at 255, hence the order green, red, blue.
    driver().drag(first, {first.x + 200, first.y});
    EXPECT_THAT(heard, ElementsAre("select", "change"));
    EXPECT_THAT(lists->colors, ElementsAre(0x00FF00, 0xFF0000, 0x0000FF));
    EXPECT_TRUE(std::ranges::is_sorted(lists->ratios));
    const auto& fill = callout->constrainedText.fill;
    EXPECT_EQ(fill.type, document::FillType::GRADIENT);
    EXPECT_EQ(fill.colorsOriginal, lists->colors);
    EXPECT_GT(test::differingPixels(canvasPicture(), before), 0);
    shot("gradient-bar");
}

TEST_F(GradientBar, ATapOnAStopSelectsItAndChangesNothing) {
    driver().tap(stopAt(2));
    // A tap that moves nothing still ends with a change event, so a host has to cope with a change
    // that leaves the lists equal.
    EXPECT_THAT(heard, ElementsAre("select", "change"));
    EXPECT_THAT(lists->ratios, ElementsAre(0, 85, 255));
    EXPECT_TRUE(bar->pointers()[2]->isSelected());
}

TEST_F(GradientBar, ATapOnTheBarAddsARandomStopThereButTheEndOfADragAddsNone) {
    driver().tap(bar->localToGlobal({200, 20}));
    ASSERT_EQ(lists->colors.size(), 4u);
    EXPECT_THAT(heard, ElementsAre("select", "change"));
    // Pixel 200 gives 170, between 85 and 255, so the new stop enters both lists at index 2. Its
    // colour is random, which leaves just the 24-bit range to check.
    EXPECT_NEAR(lists->ratios[2], 200.0 / 300 * 255, 1e-9);
    EXPECT_LE(lists->colors[2], 0xFFFFFFu);

    heard.clear();
    const Point first = stopAt(0);
    // The finger went down 40 dp below the stop's origin and lifts 10 dp below it. The count stays
    // at 4, so that release is not taken for a tap on the bar.
    driver().drag(first, {first.x + 30, first.y - dp(30)});
    EXPECT_EQ(lists->colors.size(), 4u);
}

TEST_F(GradientBar, ATapAddsNoStopPastTheMostThatAGradientMayHave) {
    constexpr std::size_t most = document::PackageBounds::MAX_GRADIENT_STOPS;
    lists->colors.assign(most - 1, 0xFF0000);
    lists->ratios.clear();
    // Spreads most - 1 stops evenly from 0 to 255; with a limit of 5, the four ratios would be 0,
    // 85, 170 and 255. One place is left, so the first tap fills it and the second is refused.
    for (std::size_t i = 0; i + 1 < most; ++i) lists->ratios.push_back(double(i) * 255 / double(most - 2));
    bar->setColorsAndRatios(lists);
    driver().tap(bar->localToGlobal({200, 20}));
    EXPECT_EQ(lists->colors.size(), most);
    driver().tap(bar->localToGlobal({100, 20}));
    EXPECT_EQ(lists->colors.size(), most);
    EXPECT_EQ(bar->pointers().size(), most);
}

TEST_F(GradientBar, AStopDraggedFarAwayGoesAndTheNextToJoinIsSelectedButTwoAlwaysStay) {
    // Held by pointer because the removal shifts the indexes: stop 2 becomes stop 1.
    const auto third = bar->pointers()[2];
    const Point middle = stopAt(1);
    driver().press(middle);
    driver().move({middle.x + 20, middle.y});
    driver().move({middle.x + 20, middle.y + dp(200)});
    driver().wait(std::chrono::milliseconds(100));
    driver().release();
    ASSERT_EQ(bar->pointers().size(), 2u);
    EXPECT_TRUE(third->isSelected());
    EXPECT_THAT(lists->colors, ElementsAre(0xFF0000, 0x0000FF));

    // Measured afresh, since index 1 is now the blue stop. The same pull leaves it in place, as
    // two stops are the least that may remain.
    const Point last = stopAt(1);
    driver().press(last);
    driver().move({last.x - 20, last.y});
    driver().move({last.x - 20, last.y + dp(200)});
    driver().wait(std::chrono::milliseconds(100));
    driver().release();
    EXPECT_EQ(bar->pointers().size(), 2u);
}

/// The strip on a real editor, over the selected callout's text fill.
class GradientTypes : public test::OpenEditor {
protected:
    void SetUp() override {
        open();
        callout = select<document::CalloutLayerModel>();
        ASSERT_TRUE(callout);
        strip = ui::make<GradientTypeView>(500, dp(95));
        strip->setPosition(20, 900);
        editorView().addView(strip);
        ears->listen(*strip, GradientTypeEvent::CHANGE, [this](const GradientTypeChoice& choice) {
            choices.push_back(choice);
            const auto& fill = callout->constrainedText.fill;
            facade().sendNotification(
                editor::EDIT_COLOR_PANEL.gradient,
                {fill.colorsOriginal, fill.ratios, choice.gradientType, choice.angle, choice.inverted});
            // Comes after the notification, so that the strip reads the fill as the editor has
            // left it and the next tap starts from that inversion.
            strip->update(fill.colorsOriginal, fill.ratios, fill.alphasOriginal, fill.inverted);
        });
        driver().settle();
    }
    // Writes the colours and inversion into the fill and the strip directly, without a
    // notification. Angle and type go to the strip's selection and not into the fill, so the
    // canvas has no part in this step.
    void showFill(GradientType type, double angle, bool inverted) {
        auto& fill = callout->constrainedText.fill;
        fill.colorsOriginal = {0xFF0000, 0x0000FF};
        fill.ratios = {0, 255};
        fill.alphasOriginal = {1, 1};
        fill.inverted = inverted;
        strip->update(fill.colorsOriginal, fill.ratios, fill.alphasOriginal, inverted);
        strip->select(angle, type);
    }
    // Gives the first selected icon, or null when no icon matches the fill.
    std::shared_ptr<GradientTypeIcon> marked() const {
        for (const auto& icon : strip->icons()) {
            if (icon->isSelected()) return icon;
        }
        return nullptr;
    }

    std::shared_ptr<document::CalloutLayerModel> callout;
    std::shared_ptr<GradientTypeView> strip;
    std::shared_ptr<Object> ears = std::make_shared<Object>();
    std::vector<GradientTypeChoice> choices;
};

TEST_F(GradientTypes, ASecondTapInvertsAnotherIconKeepsTheInversionAndTheCalloutFollows) {
    EXPECT_EQ(marked(), strip->icons()[2]);
    showFill(GradientType::Linear, 90, false);
    const BitmapData before = canvasPicture();
    // Icon 2 is already marked by the angle of 90, so each tap on it flips the inversion: true,
    // false, true. The fourth tap goes to icon 1, which brings its own angle of 45 and keeps the
    // last inversion.
    driver().tap(*strip->icons()[2]);
    driver().tap(*strip->icons()[2]);
    driver().tap(*strip->icons()[2]);
    driver().tap(*strip->icons()[1]);
    ASSERT_EQ(choices.size(), 4u);
    EXPECT_TRUE(choices[0].inverted);
    EXPECT_FALSE(choices[1].inverted);
    EXPECT_EQ(choices[3].angle, 45);
    EXPECT_TRUE(choices[3].inverted);
    const auto& fill = callout->constrainedText.fill;
    EXPECT_EQ(fill.type, document::FillType::GRADIENT);
    EXPECT_EQ(fill.angleOriginal, 45);
    EXPECT_TRUE(fill.inverted);
    EXPECT_GT(test::differingPixels(canvasPicture(), before), 0);
    shot("gradient-types");
}

TEST_F(GradientTypes, AnInvertedFillShowsTurnedAndReversedIconsAndReportsPlainAngles) {
    showFill(GradientType::Linear, 45, true);
    EXPECT_EQ(marked(), strip->icons()[1]);
    // Inversion adds half a turn to what a linear icon shows, 0 + 180, while the angle it reports
    // stays 0. Icon 4 is radial and swaps its colours instead.
    EXPECT_EQ(strip->icons()[0]->shownAngle(), 180);
    EXPECT_EQ(strip->icons()[0]->angle(), 0);
    EXPECT_THAT(strip->icons()[4]->colors(), ElementsAre(0x0000FF, 0xFF0000));
    driver().tap(*strip->icons()[1]);
    ASSERT_EQ(choices.size(), 1u);
    EXPECT_FALSE(choices[0].inverted);

    // Any radial fill marks the radial icon; inverted, its colours show and go out reversed.
    showFill(GradientType::Radial, 270, true);
    EXPECT_EQ(marked(), strip->icons()[4]);
    driver().tap(*strip->icons()[4]);
    EXPECT_EQ(choices.back().gradientType, GradientType::Radial);
    // The 270 given to the selection does not come back: the radial icon reports 0. The tap hits
    // the marked icon, so it also switches the inversion from on to off.
    EXPECT_EQ(choices.back().angle, 0);
    EXPECT_FALSE(choices.back().inverted);
    EXPECT_THAT(choices.back().colors, ElementsAre(0x0000FF, 0xFF0000));
}

TEST_F(GradientTypes, AnAngleThatNoIconHasMarksNoneAndTheFirstTapDoesNotInvert) {
    showFill(GradientType::Linear, 30, false);
    // With nothing marked, a tap is a first choice and not a second tap, so the inversion stays
    // off.
    EXPECT_FALSE(marked());
    driver().tap(*strip->icons()[0]);
    EXPECT_FALSE(choices.back().inverted);
    EXPECT_EQ(choices.back().angle, 0);
}

TEST_F(GradientTypes, TheCloseButtonAsksToClose) {
    bool closing = false;
    ears->listen(*strip, GradientTypeView::CLOSE, [&] { closing = true; });
    driver().tap(*strip->closeButton());
    EXPECT_TRUE(closing);
}

}  // namespace
}  // namespace varnelt::tools
