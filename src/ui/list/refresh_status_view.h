#pragma once

#include <array>
#include <memory>

#include "ui/view/image_view.h"
#include "ui/view/view.h"

namespace varnelt::ui {

/// The strip above a pulled list that says what letting go will do: an icon and a label for each of pulling,
/// releasing and refreshing.
class RefreshStatusView : public PanelView {
public:
    /// A numbering of its own, unlike the list's refresh states.
    enum Status { STATUS_REFRESHING = 0, STATUS_PULL = 1, STATUS_RELEASE = 2, STATUS_DONE = 3 };
    static constexpr double HEIGHT_DP = 65;

    RefreshStatusView();

    int status() const { return status_; }
    void setStatus(int status);
    /// How far the pull has come: fades in the pull row's label over all of it and its icon over the second half; in
    /// the release status it fades in the release icon.
    void setPercent(double percent);

protected:
    void onBuild() override;
    void onDraw(bool propagate) override;

private:
    struct Row {
        std::shared_ptr<ImageView> icon;
        std::shared_ptr<ImageView> label;
        void show(bool shown) const { icon->setVisible(shown), label->setVisible(shown); }
    };
    enum { PULL_ROW, RELEASE_ROW, REFRESHING_ROW };

    void layOut(const Row& row, double y) const;

    std::array<Row, 3> rows_;
    int status_ = STATUS_DONE;
};

}  // namespace varnelt::ui
