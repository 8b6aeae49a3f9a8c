#pragma once

#include <sys/resource.h>

#include <fstream>
#include <string>
#include <string_view>

namespace varnelt::test {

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

/// The processor time that this process has spent so far, on all of its threads (the workers' and Qt's own), in s.
inline double processorSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& time) { return double(time.tv_sec) + double(time.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

}  // namespace varnelt::test
