#pragma once

#include <memory>
#include <string>

#include "context/drawing/textfield_factory.h"
#include "ui/view/static_view.h"

namespace varnelt::ui {

struct TextStyle {
    double size = 12;  ///< Pixels; the fraction is cut.
    Color color = 0xFFFFFF;
    bool bold = true;
    bool center = false;
    std::string font = context::FontSelector::ROBOTO_EMBED;
    double leading = 1;  ///< Pixels between lines.
};

/// A label. With a width bound, set before it is drawn, it wraps there; without one it is as wide as its text.
///
///     addView(make<TextView>("OPACITY", TextStyle{.size = dp(22), .center = true}))->rasterize();
class TextView : public StaticView {
public:
    TextView(std::string text, const TextStyle& style);

    /// A flattened view keeps its picture.
    void setText(std::string text) { field_->setText(std::move(text)); }
    /// It has its text from the start, and joins the view at the draw.
    TextField& field() const { return *field_; }

protected:
    void onDraw(bool propagate) override;

private:
    std::shared_ptr<TextField> field_;
};

}  // namespace varnelt::ui
