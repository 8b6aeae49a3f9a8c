/*
 * Shows one of three centred icon-and-label rows, or none, as a list is pulled, let go and
 * refreshed. Building creates the rows hidden and drawing places them; after that a status change
 * picks the visible one, and the pull's percentage fades it. The refreshing row runs on an endless
 * tween instead, which every change of status cancels.
 */
#include "ui/list/refresh_status_view.h"

#include "platform/core/arithmetic.h"
#include "platform/time/tween.h"
#include "ui/layout/line_layout.h"

namespace varnelt::ui {
namespace {

constexpr double ICON_GAP_DP = 25;
constexpr Duration PULSE = 0.4s;

void pulse(DisplayObject& icon) {
    // A cancelled pulse can leave the icon half faded, so each new one starts from full.
    icon.setAlpha(1);
    Tween::to(icon, PULSE, {.alpha = 0}, {.repeat = Tween::FOREVER, .yoyo = true});
}

}  // namespace

RefreshStatusView::RefreshStatusView() : PanelView(context().stageWidth(), dp(HEIGHT_DP)) {}

void RefreshStatusView::onBuild() {
    constexpr const char* names[][2] = {{"pull-to-refresh-icon", "pull-to-refresh"},
                                        {"release-to-refresh-icon", "release-to-refresh"},
                                        {"refreshing-icon", "refreshing"}};
    for (std::size_t row = 0; row < rows_.size(); ++row) {
        rows_[row] = {addView(make<ImageView>(names[row][0])), addView(make<ImageView>(names[row][1]))};
        rows_[row].show(false);
    }
}

void RefreshStatusView::onDraw(bool propagate) {
    PanelView::onDraw(propagate);
    layOut(rows_[PULL_ROW], 0);
    layOut(rows_[RELEASE_ROW], 0);
    const Row& refreshing = rows_[REFRESHING_ROW];
    // This row alone is centred in height, by its taller part; the other two sit at the top edge.
    layOut(refreshing, halve(getHeight() - std::max(refreshing.icon->height(), refreshing.label->height())));
}

void RefreshStatusView::layOut(const Row& row, double y) const {
    HLayout line(row.icon->width() + row.label->width() + dp(ICON_GAP_DP), true);
    line.add(row.icon);
    line.add(row.label);
    line.setPosition(halve(getWidth() - line.width()), y);
}

void RefreshStatusView::setStatus(int status) {
    // Repeating the current status changes nothing, so a running pulse is not restarted.
    if (std::exchange(status_, status) == status) return;
    for (const Row& row : rows_) row.show(false);
    Tween::cancel(*rows_[REFRESHING_ROW].icon);
    switch (status) {
        case STATUS_REFRESHING:
            pulse(*rows_[REFRESHING_ROW].icon);
            rows_[REFRESHING_ROW].show(true);
            break;
        case STATUS_PULL: rows_[PULL_ROW].show(true); break;
        case STATUS_RELEASE: rows_[RELEASE_ROW].show(true); break;
        default: break;
    }
}

void RefreshStatusView::setPercent(double percent) {
    if (status_ == STATUS_PULL) {
        rows_[PULL_ROW].label->setAlpha(percent);
        // The icon starts at half the pull: 0.5 gives alpha 0, 0.75 gives 0.5 and 1 gives 1.
        rows_[PULL_ROW].icon->setAlpha(2 * percent - 1);
    } else if (status_ == STATUS_RELEASE) {
        rows_[RELEASE_ROW].icon->setAlpha(percent);
    }
}

}  // namespace varnelt::ui
