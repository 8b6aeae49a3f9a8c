/*
 * Checks the conversion from HSL to RGB and the colour map built on it. The map spreads the hues
 * from left to right and lightness from top to bottom, with a strip of greys at its right edge.
 * Tests either ask the view for a colour at a point or drag on the stage through the driver, and
 * collect the raised colours in `picks` and `ends`.
 */
#include "tools/common/color_map.h"

#include <gtest/gtest.h>

#include "context/resources/resources.h"
#include "support/driver.h"
#include "support/ui/test_shell.h"
#include "tools/common/color_panels.h"

namespace varnelt::tools {
namespace {

TEST(HslToRgb, TruncatesEachChannelAndWrapsTheHue) {
    struct Case {
        double hue, saturation, lightness;
        Color expected;
    };
    // Hue 30 at lightness 0.75 gives 1, 0.75 and 0.5, so 255, 191.25 and 127.5, cut to FF, BF and
    // 7F. Hue -120 wraps to 240, which is blue, and a saturation of 2 counts as 1.
    for (const Case& each : {Case{0, 1, 0.5, 0xFF0000}, Case{360, 1, 0.5, 0xFF0000}, Case{30, 1, 0.75, 0xFFBF7F},
                             Case{1, 0, 0.5, 0x7F7F7F}, Case{0, 1, 1, 0xFFFFFF}, Case{-120, 1, 0.5, 0x0000FF},
                             Case{120, 2, 0.5, 0x00FF00}, Case{180, 1, 0, 0x000000}}) {
        EXPECT_EQ(HSLtoRGB(each.hue, each.saturation, each.lightness), each.expected)
            << each.hue << " " << each.saturation << " " << each.lightness;
    }
}

/// A map on a phone, whose scale is 1, at a known place on the stage.
class ColorMap : public testing::Test {
protected:
    std::shared_ptr<HSLColorMapView> showMap(double width, double height) {
        auto made = ui::make<HSLColorMapView>(width, height);
        made->setPosition(ORIGIN);
        made->addEventListener(ColorMapEvent::PICK, shell.pending([this](Color color) { picks.push_back(color); }));
        made->addEventListener(ColorMapEvent::PICK_END, shell.pending([this](Color color) { ends.push_back(color); }));
        return shell.show(made);
    }

    static constexpr Point ORIGIN{40, 300};
    // The driver is built from the shell, so the shell has to be declared first.
    test::TestShell shell;
    test::Driver driver{shell};
    std::vector<Color> picks;
    std::vector<Color> ends;
};

TEST_F(ColorMap, SizesItselfInEvenPixelsAndPicksByPosition) {
    const auto map = showMap(600, 300);
    EXPECT_EQ(map->mapWidth(), 560);
    EXPECT_EQ(map->stripWidth(), 40);
    EXPECT_EQ(map->getWidth(), 600);
    EXPECT_EQ(map->getHeight(), 300);
    // Halfway along 560 pixels is hue 180, and halfway down is lightness 0.5: pure cyan.
    EXPECT_EQ(map->colorAt({280, 150}), 0x00FFFF);
    // Both ends of the hues are red; only beyond the map's width is the strip.
    EXPECT_EQ(map->colorAt({0, 150}), 0xFF0000);
    EXPECT_EQ(map->colorAt({560, 150}), 0xFF0000);
    EXPECT_EQ(map->colorAt({561, 150}), 0x7F7F7F);
    EXPECT_EQ(map->colorAt({100, 0}), 0xFFFFFF);
    EXPECT_EQ(map->colorAt({100, 300}), 0x000000);
}

TEST_F(ColorMap, PlacesThePickerForAColourAndShowsThatColourItself) {
    const auto map = showMap(600, 300);
    map->setColor(0x808080);
    // A grey has no hue and goes to the middle of the strip, 560 + 40 / 2 = 580; its lightness of
    // 128 / 255 puts it at about 149.4.
    EXPECT_EQ(map->picker()->position(), (Point{580, (1 - 128 / 255.0) * 300}));
    map->setColor(0xFF0000);
    // Red lies at both ends of the map, and the picker takes the left one.
    EXPECT_EQ(map->picker()->position(), (Point{0, 150}));
    map->setColor(0x808040);
    // This colour is only partly saturated, so no point of the map shows it; the view returns what
    // it was given, not what lies under the picker.
    EXPECT_EQ(map->color(), 0x808040);
    // Setting a colour from code raises no event.
    EXPECT_TRUE(picks.empty() && ends.empty());
}

TEST_F(ColorMap, ADragRaisesPicksOverTheMapAndOneEndWhereThePickerStops) {
    showMap(600, 300);
    driver.press(ORIGIN + Point{280, 150});
    EXPECT_TRUE(picks.empty());
    driver.move(ORIGIN + Point{300, 150});
    EXPECT_FALSE(picks.empty());
    const std::size_t over = picks.size();
    // Off the map the picker keeps to its edge, and nothing is raised.
    driver.move(ORIGIN + Point{700, -200});
    EXPECT_EQ(picks.size(), over);
    driver.release();
    ASSERT_EQ(ends.size(), 1u);
    // The point (700, -200) is held to (600, 0), where lightness is 1.
    EXPECT_EQ(ends.back(), 0xFFFFFF) << "the top right corner, in the strip";
}

TEST_F(ColorMap, MapsOfOneWidthShareTheirPictureAndAnotherWidthReplacesIt) {
    auto& resources = context::Resources::instance();
    showMap(600, 300);
    const BitmapData first = resources.getStoredBitmapData(HSLColorMapView::MAP_ID);
    const BitmapData strip = resources.getStoredBitmapData(HSLColorMapView::STRIP_ID);
    showMap(600, 200);
    // The height does not matter: 200 instead of 300 keeps the stored picture.
    EXPECT_EQ(resources.getStoredBitmapData(HSLColorMapView::MAP_ID), first);
    showMap(500, 200);
    const BitmapData other = resources.getStoredBitmapData(HSLColorMapView::MAP_ID);
    EXPECT_EQ(other.width(), 460);
    // The strip is 40 wide in both sizes, 500 - 460 as well as 600 - 560, so its picture stays.
    EXPECT_EQ(resources.getStoredBitmapData(HSLColorMapView::STRIP_ID), strip);
}

TEST_F(ColorMap, TheSingleColourPanelTellsOnlyTheEndOfAPick) {
    auto panel = ui::make<SingleColorPanel>(600, 300);
    panel->setColor(0x00FF00);
    std::vector<Color> changes;
    panel->addEventListener(ColorViewEvent::COLOR_CHANGE,
                            shell.pending([&](const ColorChoice& choice) { changes.push_back(choice.color); }));
    panel->setPosition(ORIGIN);
    shell.show(panel);
    EXPECT_EQ(panel->colorMap()->color(), 0x00FF00);
    driver.press(ORIGIN + Point{280, 150});
    driver.move(ORIGIN + Point{290, 150});
    // Moves change the map but are not passed on; the release raises one change with the final
    // colour.
    EXPECT_TRUE(changes.empty());
    driver.release();
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes.front(), panel->colorMap()->color());
}

}  // namespace
}  // namespace varnelt::tools
