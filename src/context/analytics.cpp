/*
 * Turns each note into one line of text for `trace`. Parts of an event that are left out keep
 * their place, so a lone category "a" gives "Track event: [a, , ]".
 */
#include "context/analytics.h"

#include <string>

#include "platform/core/arithmetic.h"
#include "platform/core/trace.h"

namespace varnelt::context {

void TA::event(std::string_view category, std::string_view action, std::string_view label) {
    trace("Track event: [" + std::string(category) + ", " + std::string(action) + ", " + std::string(label) + "]");
}

void TA::view(std::string_view name) {
    trace("Track view: " + std::string(name));
}

void TA::time(std::string_view label, Duration time) {
    trace("Track time: " + std::string(label) + " " + std::to_string(toInt(time.count())));
}

}  // namespace varnelt::context
