#pragma once

#include <memory>
#include <string>

#include "ui/buttons/simple_button.h"

namespace varnelt::ui {

class ImageView;
class TextView;

/// A large square with an icon above its label, on a rounded dark backdrop that all such buttons share.
class SourceButton : public SimpleButton {
public:
    static constexpr double SIZE = 203;

    /// `size` in whole pixels.
    SourceButton(std::string icon, std::string label, int size)
        : icon_(std::move(icon)), label_(std::move(label)), size_(size) {}

protected:
    void onDraw(bool propagate) override;
    void onAdded() override;

private:
    std::string icon_;
    std::string label_;
    int size_;
    std::shared_ptr<ImageView> iconView_;
    std::shared_ptr<TextView> labelView_;
};

}  // namespace varnelt::ui
