#pragma once

#include <fstream>
#include <string>
#include <string_view>

namespace varnelt::bench {

/// A memory figure of this process from /proc/self/status ("VmRSS", "VmHWM" and the like), in MB; 0 where none.
inline double statusMegabytes(std::string_view field) {
    std::ifstream status("/proc/self/status");
    const std::string prefix = std::string(field) + ":";
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with(prefix)) return std::stod(line.substr(prefix.size())) / 1024;
    }
    return 0;
}

/// The most that this process has held resident, in MB, since it started or since `resetPeak`.
inline double peakMegabytes() {
    return statusMegabytes("VmHWM");
}

/// From here on the peak counts again from what is resident now, so that a row's figure is its own and not that of a
/// heavier row before it in the same program.
inline void resetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

}  // namespace varnelt::bench
