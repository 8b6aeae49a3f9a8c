/*
 * Drives a slider with simulated taps, drags and holds, and checks the values it reports and where
 * its knob, track and label end up. The fixture listens for the start, update and stop events and
 * appends each to one shared list, which the tests read in order of arrival and clear between
 * gestures where older entries would get in the way. Positions are read back from the images on
 * the stage, so a slider has to be shown before its knob can be found. Every test runs once for
 * each device profile.
 */
#include "ui/widgets/slider.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "context/resources/resources.h"
#include "mvc/actors.h"
#include "support/driver.h"
#include "support/ui/test_shell.h"
#include "ui/view/image_view.h"

namespace varnelt::ui {
namespace {

using test::Target;

struct Report {
    std::string type;
    double percent;
};

// Answers a model request at once with a slider model at 0.5, under the key that was asked for, so
// a test can read the value straight after assigning the model.
struct AnswerWithHalf : mvc::Command {
    void execute(const context::ViewModelRequest& request) {
        auto model = std::make_shared<SliderModel>(request.key);
        model->percent = 0.5;
        request.setModel(model);
    }
};

/// On a phone at a scale of 1, and on a desktop at 0.75, where the track's offset is scaled twice.
class Sliders : public testing::TestWithParam<DeviceProfile> {
protected:
    // Listeners are attached before the slider is shown, so nothing it reports from then on is
    // missed. The lambda copies the event pointer, since the loop variable is gone by the time an
    // event arrives.
    std::shared_ptr<Slider> showSlider(std::shared_ptr<Slider> slider) {
        for (const auto* event : {&SliderEvent::START, &SliderEvent::UPDATE, &SliderEvent::STOP}) {
            slider->addEventListener(*event, shell.pending([this, event](double percent) {
                reports.push_back({std::string(event->name), percent});
            }));
        }
        slider->setPosition(100, 300);
        return shell.show(slider);
    }
    /// The knob's centre on the stage.
    Point knob() const { return driver.rectOf(Target::image("editor/slider_knob")).center(); }
    int count(std::string_view type) const { return int(std::ranges::count(reports, type, &Report::type)); }

    test::TestShell shell{{.device = GetParam()}};
    test::Driver driver{shell};
    std::vector<Report> reports;
};

TEST_P(Sliders, ARealDragReportsStartThenEveryFrameThenStopWithValuesFromZeroToOne) {
    showSlider(make<Slider>("LAYER OPACITY", "OPACITY", dp(500)));
    const Point start = knob();
    driver.drag(start, start + Point{dp(250), 40}, 300ms);
    ASSERT_GE(reports.size(), 3);
    EXPECT_EQ(reports.front().type, "SliderEvent.Start");
    EXPECT_EQ(reports.front().percent, 0);
    EXPECT_EQ(reports.back().type, "SliderEvent.Stop");
    EXPECT_NEAR(count("SliderEvent.Update"), 300ms / FRAME_PERIOD, 2);
    // Compares neighbouring updates only: the first pair is entries 1 and 2, which leaves out the
    // start, and i + 1 < size leaves out the stop.
    for (std::size_t i = 2; i + 1 < reports.size(); ++i) EXPECT_GE(reports[i].percent, reports[i - 1].percent);
    EXPECT_GT(reports.back().percent, 0.4);
    EXPECT_LT(reports.back().percent, 0.6);

    reports.clear();
    // Both targets lie beyond the ends of the track, so the value has to be clamped to 1 and then
    // to 0.
    driver.drag(knob(), {1000, 100}, 200ms);
    EXPECT_EQ(reports.back().type, "SliderEvent.Stop");
    EXPECT_EQ(reports.back().percent, 1);
    driver.drag(knob(), {0, 1200}, 200ms);
    EXPECT_EQ(reports.back().percent, 0);
}

TEST_P(Sliders, AtEitherEndTheKnobOverhangsTheTrackByEightDp) {
    const auto slider = showSlider(make<Slider>("", "", 400));
    const auto knobWidth = driver.rectOf(Target::image("editor/slider_knob")).width;
    // The track runs from x = 100 to 500. At a scale of 1 the knob's outer edges therefore reach
    // 92 and 508, at 0.75 they reach 94 and 506.
    EXPECT_NEAR(knob().x - knobWidth / 2, 100 - dp(8), 1);
    slider->setPercent(1);
    EXPECT_NEAR(knob().x + knobWidth / 2, 500 + dp(8), 1);
}

TEST_P(Sliders, HoldingTheKnobStillStillReportsEveryFrame) {
    const auto slider = showSlider(make<Slider>("SIZE", "SIZE", 400));
    slider->setPercent(0.25);
    driver.hold(knob(), 500ms);
    EXPECT_NEAR(count("SliderEvent.Update"), 500ms / FRAME_PERIOD, 2);
    // The first entry is not compared; all later ones must keep the value set before the hold.
    for (std::size_t index = 1; index < reports.size(); ++index) EXPECT_DOUBLE_EQ(reports[index].percent, 0.25);
}

TEST_P(Sliders, OnlyTheKnobMovesTheValue) {
    const auto slider = showSlider(make<Slider>("BRUSH SIZE", "SIZE", 400));
    driver.tap("BRUSH SIZE");
    // At a value of 0 the knob sits near x = 100, so this press at 400 lands on the track, well
    // away from it.
    driver.drag(Point{400, knob().y}, {200, knob().y});
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(slider->percent(), 0);
}

TEST_P(Sliders, AValueFromBeforeTheDrawOrFromAModelShowsOnceLaidOut) {
    const auto before = make<Slider>("", "", 400);
    before->setPercent(0.5);
    showSlider(before);
    // Half of a 400 wide track that starts at 100 puts the knob at 300.
    EXPECT_NEAR(knob().x, 300, 1);
    before->close();

    // The command must be registered before assignModel, whose request it answers.
    context::Context::instance().facade().registerCommand<AnswerWithHalf>(context::REQUEST_IVMODEL);
    const auto modelled = showSlider(make<Slider>("", "", 400));
    modelled->assignModel({"StampsShadowInstesity"});
    EXPECT_EQ(modelled->percent(), 0.5);
    EXPECT_NEAR(knob().x, 300, 1);
}

TEST_P(Sliders, AWidthOfNoneGivesTheShortestTrack) {
    const auto slider = showSlider(make<Slider>());
    const BitmapData track = context::Resources::instance().getBitmapData("editor/slider-track");
    EXPECT_EQ(driver.rectOf(Target::image("editor/slider-track")).width, track.width() - 183);
    EXPECT_EQ(slider->percent(), 0);
}

TEST_P(Sliders, TheTrackSitsBelowTheLabelByTheOffsetOfItsLastLayout) {
    // Added to a parent on the stage before it is drawn: laid out with the first offset, then never again.
    const auto parent = shell.show(make<View>());
    const auto early = parent->addView(make<Slider>("LAYER OPACITY", "OPACITY", 400));
    // The offset is 54 at a scale of 1, but about 30.4 at 0.75, from 54 * 0.75 * 0.75.
    EXPECT_NEAR(driver.rectOf(Target::image("editor/slider-track")).y - early->y(), dp(54) * dp(1), 1);

    // A new width lays it out with the label's height, and with the label where it is asked for.
    early->setLabelAlign(Slider::LabelAlign::Right);
    early->setSliderWidth(300);
    EXPECT_NEAR(driver.rectOf("LAYER OPACITY").right(), early->x() + 300 - dp(2), 1);
    const double labelHeight = driver.rectOf("LAYER OPACITY").height;
    // Measured after the new layout. The gap of dp(10) is added only up to a scale of 1, and the
    // sum is then scaled once more below.
    const double below = labelHeight + (dp(1) <= 1 ? dp(10) : 0);
    EXPECT_NEAR(driver.rectOf(Target::image("editor/slider-track")).y - early->y(), below * dp(1), 1);
    EXPECT_EQ(driver.rectOf(Target::image("editor/slider-track")).width, 300);
}

TEST_P(Sliders, InLandscapeTheTopIsOneAndTheBottomZero) {
    shell.turnTo(Orientation::Landscape);
    const auto slider = showSlider(make<Slider>("LAYER OPACITY", "OPACITY", 400));
    slider->setY(50);
    const Rect track = driver.rectOf(Target::image("editor/slider-track-landscape"));
    EXPECT_EQ(track.y, 50 + dp(44));
    EXPECT_EQ(slider->getHeight(), dp(44) + track.height);

    driver.drag(knob(), {knob().x + 50, 0}, 200ms);
    EXPECT_EQ(reports.back().percent, 1);
    // Upright, the knob's centre stops dp(15) inside either end of the track. The margins are
    // equal, so a value of 0.5 falls on the track's centre.
    EXPECT_NEAR(knob().y, track.y + dp(15), 1);
    driver.drag(knob(), {knob().x, 1000}, 200ms);
    EXPECT_EQ(reports.back().percent, 0);
    EXPECT_NEAR(knob().y, track.bottom() - dp(15), 1);

    slider->setPercent(0.5);
    EXPECT_NEAR(knob().y, track.center().y, 1);
}

TEST_P(Sliders, AClosedSliderReportsNothingMore) {
    const auto slider = showSlider(make<Slider>("", "", 400));
    driver.press(knob());
    // Drops what the press itself reported. The slider is then closed while the knob is still
    // held, so neither the frames during the wait nor the release may add an entry.
    reports.clear();
    slider->close();
    driver.wait(100ms);
    driver.release();
    EXPECT_TRUE(reports.empty());
}

// The profile's name becomes part of the test name, so it has to be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Devices, Sliders, testing::Values(PHONE, DESKTOP),
                         [](const auto& device) { return std::string(device.param.name); });

}  // namespace
}  // namespace varnelt::ui
