/*
 * Derives the picture density, the scale and the layout flags from the screen's size and dpi, with
 * fixed values for a desktop.
 */
#include "context/device_metrics.h"

#include <cmath>

#include "platform/host/device.h"

namespace varnelt::context {
namespace {

/// The density at which a dp is a pixel.
constexpr double BASE_DPI = 320;
constexpr double LARGEST_PHONE_INCHES = 7.5;
constexpr double SMALL_PHONE_WIDTH = 480;

int bucketFor(double dpi, bool isTablet) {
    if (dpi < 200) return 240;
    if (dpi < 280) return isTablet ? 320 : 240;
    if (dpi < 400) return 320;
    return dpi < 500 ? 480 : 560;
}

}  // namespace

DeviceMetrics DeviceMetrics::measure(const DeviceProfile& device) {
    if (device.isDesktop()) return {.bucket = 240, .dpMul = 0.75, .isTablet = false, .smallPhone = true};

    // The diagonal in inches: 1200 by 1920 pixels at 240 dpi is about 9.4, a tablet. Its bucket is
    // then 320 and its `dpMul` 1, where a phone of that dpi gets 240 and 0.75.
    const bool isTablet = std::hypot(device.screen.width, device.screen.height) / device.dpi > LARGEST_PHONE_INCHES;
    const int bucket = bucketFor(device.dpi, isTablet);
    return {.bucket = bucket,
            .dpMul = (device.dpi > BASE_DPI ? device.dpi : bucket) / BASE_DPI,
            .isTablet = isTablet,
            .smallPhone = device.screen.width == SMALL_PHONE_WIDTH && bucket == 240};
}

}  // namespace varnelt::context
