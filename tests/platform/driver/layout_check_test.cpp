/*
 * Checks the search for faults of layout on the stage: texts that collide, views cut off or
 * sticking out of their holder, and pictures not drawn at their own size. The fixture installs
 * rules that say which objects are controls, which have a fixed frame and which pictures have an
 * own size; each test then builds a small scene and compares the kinds of fault found. Faults that
 * an allowance matches are still found, but are left out of what the driver's check command
 * complains about.
 */
#include "support/layout_check.h"

#include <sstream>

#include "platform/display/bitmap.h"
#include "platform/input/touch_fixture.h"
#include "support/driver_commands.h"

namespace varnelt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using Kind = LayoutFault::Kind;

/// A control, for the rules below.
class Knob : public Sprite {};
/// A panel whose box is 200 × 100, whatever it holds.
class Panel : public Sprite {};

// The rules are shared by the whole program, so the destructor puts back empty ones. Otherwise the
// next test would be judged by the types of this one.
class LayoutCheck : public TouchFixture {
protected:
    LayoutCheck() {
        setLayoutRules(
            {.isControl = [](const DisplayObject& object) { return bool(dynamic_cast<const Knob*>(&object)); },
             .frameOf = [](const DisplayObject& object) -> std::optional<Rect> {
                 // In the panel's own coordinates; the search turns it into a place on the stage.
                 // No value means that the object has no frame to keep to.
                 if (dynamic_cast<const Panel*>(&object)) return Rect{0, 0, 200, 100};
                 return std::nullopt;
             },
             .ownSizeOf = [](const BitmapData& pixels) -> std::optional<Size> {
                 if (pixels.name() != "ui/icon") return std::nullopt;
                 return Size{40, 40};
             }});
    }
    ~LayoutCheck() override { setLayoutRules({}); }

    /// A text's bitmap: a leaf with the words that it shows.
    static std::shared_ptr<Bitmap> text(Sprite& parent, const std::string& words, const Rect& rect) {
        const auto made = parent.addChild(std::make_shared<Bitmap>(*BitmapData::opaque(rect.width, rect.height)));
        made->setLabel(words);
        made->setPosition(rect.topLeft());
        return made;
    }
    static std::shared_ptr<Bitmap> icon(Sprite& parent) {
        BitmapData pixels = *BitmapData::opaque(40, 40);
        // Named before the Bitmap is made from it, since the rule above recognises the picture by
        // this name.
        pixels.setName("ui/icon");
        return parent.addChild(std::make_shared<Bitmap>(pixels));
    }

    static std::vector<Kind> kinds() {
        std::vector<Kind> found;
        for (const LayoutFault& fault : findLayoutFaults()) found.push_back(fault.kind);
        return found;
    }
};

TEST_F(LayoutCheck, TextsOnOneAnotherOrOnAnotherControlAreFoundUnlessSomethingHidesOne) {
    text(stage(), "first", {0, 0, 100, 30});
    // Meets the first in a corner of 10 × 10. The third text overlaps the first by half a pixel,
    // which is let pass, and ends at 80, short of the second at 90, so one fault is left.
    text(stage(), "second", {90, 20, 100, 30});
    text(stage(), "touching", {0, 29.5, 80, 30});  // Within the slack of the first.
    EXPECT_THAT(kinds(), ElementsAre(Kind::TextOverText));

    // An opaque sheet painted between the two hides the first where they meet.
    stage().removeChildren();
    text(stage(), "below", {0, 0, 100, 30});
    box(stage(), "sheet", {0, 0, 400, 400});
    text(stage(), "above", {90, 20, 100, 30});
    EXPECT_THAT(kinds(), ElementsAre());

    // Through a dim layer, or through a band that lets a seventh of it through, the text under it still shows, and
    // through both; an opaque band hides it.
    for (const std::vector<double>& covers : std::vector<std::vector<double>>{{0.4}, {0.4, 0.86}, {0.4, 1}, {1}}) {
        stage().removeChildren();
        text(stage(), "below", {0, 0, 100, 30});
        for (const double alpha : covers) {
            stage().addChild(std::make_shared<Sprite>())->graphics().drawRect({0, 0, 400, 400}, SolidPaint{0, alpha});
        }
        text(stage(), "above", {90, 20, 100, 30});
        EXPECT_EQ(kinds().size(), covers.back() < 1 ? 1u : 0u) << covers.back();
    }

    // A control's own label belongs to it; another text over it does not, nor does a text over its visible face.
    // What only takes touches is no part of what a user sees.
    stage().removeChildren();
    const auto knob = stage().addChild(std::make_shared<Knob>());
    // A fill without opacity: it widens the area for touches to 300 × 300 but shows nothing, so
    // the text at 150 lies on no visible part. The face drawn next ends at 100, and "stranger",
    // starting at 50, overlaps it.
    knob->graphics().drawRect({0, 0, 300, 300}, SolidPaint{0xFFFFFF, 0});
    knob->graphics().drawRect({0, 0, 100, 100}, SolidPaint{});
    text(*knob, "own", {10, 10, 80, 30});
    text(stage(), "stranger", {50, 50, 100, 30});
    text(stage(), "over the touch area", {150, 150, 100, 30});
    const auto faults = findLayoutFaults();
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults[0].kind, Kind::TextOverControl);
    EXPECT_EQ(faults[0].view.label, "stranger");
}

// A view that is partly off the stage is a fault; one wholly beyond the edge counts as put away.
// What is clipped or transparent is judged by what shows of it.
TEST_F(LayoutCheck, AViewCutOffByTheStageOrReachingBeyondItsPanelIsFoundButNotOneThatIsClippedOrAway) {
    const double right = stage().stageWidth();
    box(stage(), "cut off", {right - 50, 0, 100, 40});
    box(stage(), "wholly away", {right + 10, 0, 100, 40});
    const auto clipped = box(stage(), "clipped", {right - 50, 100, 100, 40});
    // Keeps the left 50 of the 100, so what shows ends exactly at the stage's edge.
    clipped->setScrollRect(Rect{0, 0, 50, 40});
    const auto invisible = box(stage(), "touch area", {});
    invisible->graphics().drawRect({right - 50, 200, 100, 40}, SolidPaint{0xFFFFFF, 0});
    EXPECT_THAT(kinds(), ElementsAre(Kind::OutsideStage));

    stage().removeChildren();
    const auto panel = stage().addChild(std::make_shared<Panel>());
    panel->setPosition(100, 100);
    box(*panel, "inside", {0, 0, 200, 100});
    // Reaches from 90 to 140 in a panel that ends at 100, so it sticks out by 40.
    box(*panel, "below", {10, 90, 50, 50});
    const auto faults = findLayoutFaults();
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults[0].kind, Kind::OutsideHolder);
    // The box reported is the frame of the panel, moved to its place on the stage, not that of the
    // child.
    EXPECT_EQ(faults[0].box, (Rect{100, 100, 200, 100}));
}

// Turning and mirroring keep the drawn size at 40 × 40. A scale of 0.75 makes it 30 × 30, which is
// the fault.
TEST_F(LayoutCheck, AnInterfacePictureMustBeDrawnAtItsOwnSizeHoweverItIsTurnedOrMirrored) {
    icon(stage())->setRotation(90);
    icon(stage())->setScaleX(-1);
    EXPECT_THAT(kinds(), ElementsAre());
    icon(stage())->setScale(0.75);
    EXPECT_THAT(kinds(), ElementsAre(Kind::ScaledPicture));
}

TEST_F(LayoutCheck, AllowedFaultsPassAndTheDriverNamesTheOthers) {
    text(stage(), "first", {0, 0, 100, 30});
    text(stage(), "second", {90, 20, 100, 30});
    // Doubled, the icon covers 80 × 80. That leaves the corner where the two texts meet, from 90
    // to 100, in sight, so their fault stays.
    icon(stage())->setScale(2);
    // Copied and extended, because setting rules replaces the whole set; starting from empty ones
    // would lose the fixture's own size for the icon, and with it the fault to be allowed.
    LayoutRules rules = layoutRules();
    rules.allowances.push_back(
        {"stretched", "on purpose", [](const LayoutFault& fault) { return fault.kind == Kind::ScaledPicture; }});
    setLayoutRules(rules);
    ASSERT_EQ(unallowedLayoutFaults().size(), 1u);

    std::istringstream input("check\n");
    std::ostringstream output;
    try {
        runCommands(driver, input, output);
        // Reached only if the command does not throw. Without it, a check that wrongly passed
        // would leave the test green.
        ADD_FAILURE() << "the check passed";
    } catch (const DriverError& error) {
        EXPECT_THAT(error.what(), HasSubstr("1 fault of layout:\n  text over text: Bitmap \"first\" 0,0 100x30 "
                                            "lies on Bitmap \"second\" 90,20 100x30"));
    }
}

}  // namespace
}  // namespace varnelt::test
