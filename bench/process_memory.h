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

}  // namespace varnelt::bench
