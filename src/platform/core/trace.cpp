/*
 * Prints a line to standard error while the atomic switch is on; the explicit length spares views
 * a terminator.
 */
#include "platform/core/trace.h"

#include <atomic>
#include <cstdio>

namespace varnelt::inline platform {
namespace {

std::atomic<bool> enabled = false;

}  // namespace

void trace(std::string_view line) {
    if (enabled) std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

void setTracing(bool on) {
    enabled = on;
}

}  // namespace varnelt::inline platform
