/*
 * Keeps a countdown in the settings, and answers true when it runs out.
 */
#include "catalog/rate_box_proxy.h"

#include "context/stores/shared_storage.h"

namespace varnelt::catalog {
namespace {

constexpr int SAVES_PER_INVITATION = 5;
constexpr std::string_view SAVES_LEFT_KEY = "rateBoxLimit";
constexpr std::string_view NEVER_KEY = "rateBoxNever";

}  // namespace

bool RateBoxProxy::showBox() {
    // Leaves before the countdown is read, so it stands still while "never" is set.
    if (settings_.readBoolean(NEVER_KEY, false)) return false;
    const int left = settings_.readInt(SAVES_LEFT_KEY, SAVES_PER_INVITATION);
    // From 5, four calls store 4, 3, 2 and 1; the fifth finds 1, answers true and stores 5 again.
    const bool due = left <= 1;
    settings_.put(SAVES_LEFT_KEY, due ? SAVES_PER_INVITATION : left - 1);
    return due;
}

void RateBoxProxy::setNever(bool never) {
    settings_.put(NEVER_KEY, never);
}

}  // namespace varnelt::catalog
