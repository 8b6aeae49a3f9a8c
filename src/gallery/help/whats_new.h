#pragma once

#include <array>

#include "gallery/help/help_view.h"

namespace varnelt::ui {
class TextView;
}

namespace varnelt::gallery {

/// A text that is its own button.
class WhatsNewButton : public ui::SimpleButton {
public:
    explicit WhatsNewButton(std::string label) : label_(std::move(label)) {}

protected:
    void onDraw(bool propagate) override;

private:
    std::string label_;
};

/// The six pages of news, shown once per level over the first gallery of a run. "skip" and "next" give way to
/// "OK GOT IT..." on the last page.
class WhatsNewView : public PicturePages {
public:
    WhatsNewView();

    void next();

protected:
    void onDraw(bool propagate) override;
    void addControls() override;
    void onAdded() override;
    void onPage(int previous) override;
    bool centresPictures() const override { return true; }
    /// The closed news stay on their parent, hidden, and raise `COMPLETE`.
    void leave() override { zoomOutAndHide(); }

private:
    double bandY(const ui::View& button) const;
    void showLastButtons(bool last);

    std::shared_ptr<WhatsNewButton> skip_;
    std::shared_ptr<WhatsNewButton> next_;
    std::shared_ptr<WhatsNewButton> ok_;
    double skipY_ = 0;
    double nextY_ = 0;
    double okY_ = 0;
};

/// Lays the news over the gallery while the stored level is below the current one, and stores the current one.
void showWhatsNewOnce(mvc::Facade& facade);

}  // namespace varnelt::gallery
