/*
 * Checks colour conversion against hand-worked values and a round trip through hue, saturation and
 * lightness.
 */
#include "context/drawing/color_utils.h"

#include <gtest/gtest.h>

namespace varnelt::context {
namespace {

TEST(ColorUtils, HueFollowsTheStrongestChannel) {
    const std::pair<Color, Hsb> rows[] = {
        {0x000000, {0, 0, 0}},       {0x808080, {0, 0, 50}},   {0xFF0000, {0, 100, 100}},
        {0xFF0080, {330, 100, 100}}, {0x589130, {95, 67, 57}}, {0x0000FF, {240, 100, 100}},
    };
    // For 0x589130 (88, 145, 48) green leads by 97: hue 60 * (2 - 40/97) = 95, saturation 97/145 =
    // 67%.
    for (const auto& [color, hsb] : rows) EXPECT_EQ(ColorUtils::rgb2hsb(color), hsb) << std::hex << color;
}

TEST(ColorUtils, HslConvertsBothWaysWithoutLoss) {
    EXPECT_EQ(ColorUtils::hsl2rgb(0, 1, 0.5), 0xFF0000u);
    EXPECT_EQ(ColorUtils::hsl2rgb(2.0 / 3, 1, 0.25), 0x000080u);
    // The step changes all three channels, covering 3841 colours.
    for (Color color = 0; color <= 0xFFFFFF; color += 0x1111) {
        const Hsl hsl = ColorUtils::rgb2hsl(color);
        ASSERT_EQ(ColorUtils::hsl2rgb(hsl.h, hsl.s, hsl.l), color);
    }
}

}  // namespace
}  // namespace varnelt::context
