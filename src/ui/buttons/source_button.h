#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "ui/buttons/simple_button.h"

namespace varnelt::ui {

class ImageView;
class TextView;

/// The places a photo can come from, in the order in which every screen that offers them shows them.
enum class PhotoSource { CAMERA, LIBRARY, INSTAGRAM, FACEBOOK };

/// A large square with an icon above its label, on a rounded dark backdrop that all such buttons share.
class SourceButton : public SimpleButton {
public:
    static constexpr double SIZE = 203;

    /// The icon and the label of `source`. `size` in whole pixels.
    SourceButton(PhotoSource source, int size);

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
