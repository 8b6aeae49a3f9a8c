#pragma once

namespace varnelt::inline platform {
struct DeviceProfile;
}

namespace varnelt::context {

/// How the interface fits a screen.
struct DeviceMetrics {
    int bucket = 320;  ///< The density that the pictures in use were drawn for: 240, 320, 480 or 560.
    double dpMul = 1;  ///< Pixels to the dp.
    bool isTablet = false;
    bool smallPhone = false;  ///< Compact layouts.

    static DeviceMetrics measure(const DeviceProfile& device);

    friend bool operator==(const DeviceMetrics&, const DeviceMetrics&) = default;
};

}  // namespace varnelt::context
