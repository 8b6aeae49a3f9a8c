/*
 * Checks how a density, a screen size and a device kind become an asset bucket, a scale and layout
 * flags, with each case built through one helper.
 */
#include "context/device_metrics.h"

#include <gtest/gtest.h>

#include "platform/host/device.h"

namespace varnelt::context {
namespace {

DeviceMetrics measure(Size screen, double dpi, DeviceProfile::Kind kind = DeviceProfile::Kind::Phone) {
    return DeviceMetrics::measure({"test", kind, screen, dpi});
}

TEST(DeviceMetrics, DensityChoosesBucketAndScale) {
    const struct {
        double dpi;
        int phoneBucket;
        double phoneScale;
        int tabletBucket;
        double tabletScale;
    } rows[] = {
        {160, 240, 0.75, 240, 0.75},     {200, 240, 0.75, 320, 1},      {279, 240, 0.75, 320, 1},
        {280, 320, 1, 320, 1},           {360, 320, 1.125, 320, 1.125}, {400, 480, 1.25, 480, 1.25},
        {500, 560, 1.5625, 560, 1.5625}, {640, 560, 2, 560, 2},
    };
    // From 280 dpi up the scale is dpi / 320, so 400 gives 1.25; below that it is 0.75 or 1. Phone
    // and tablet differ only in the 200 and 279 rows.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.dpi);
        // Diagonals of exactly 7.5 inches, which is still a phone, and of 10.
        EXPECT_EQ(measure({4.5 * row.dpi, 6 * row.dpi}, row.dpi), (DeviceMetrics{row.phoneBucket, row.phoneScale}));
        EXPECT_EQ(measure({6 * row.dpi, 8 * row.dpi}, row.dpi),
                  (DeviceMetrics{row.tabletBucket, row.tabletScale, true}));
    }
}

TEST(DeviceMetrics, CompactLayoutsAreForDesktopsAndNarrowCoarseScreens) {
    // A desktop gets fixed metrics, whatever its size and density.
    EXPECT_EQ(measure({4000, 6000}, 500, DeviceProfile::Kind::Desktop), (DeviceMetrics{240, 0.75, false, true}));
    EXPECT_TRUE(measure({480, 800}, 160).smallPhone);
    // More pixels per inch make this screen physically narrower, yet not compact.
    EXPECT_FALSE(measure({480, 800}, 320).smallPhone);
}

}  // namespace
}  // namespace varnelt::context
