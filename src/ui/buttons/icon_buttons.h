#pragma once

#include <memory>
#include <optional>
#include <string>

#include "ui/buttons/simple_button.h"

namespace varnelt::ui {

class ImageView;
class TextView;

/// The four tints of a `SmallIconButton`: its face, and its icon and label, each when up and when pressed or selected.
struct IconButtonColors {
    Color up = 0x666666;
    Color down = 0xFFFFFF;
    Color iconUp = 0xFFFFFF;
    Color iconDown = 0x000000;
};

/// The small action button of the editor's panels: a tinted face with a label, an icon, or the label and then the
/// icon, centred. A carriage return in the label starts a second line.
class SmallIconButton : public TwoStateButton {
public:
    static constexpr double DEFAULT_WIDTH = 130;
    static constexpr double DEFAULT_HEIGHT = 60;

    /// The size is in dp. On a small phone a side of exactly the default shrinks to 116 or 53 dp; others stay.
    /// Either text may be empty. The bounds are the face's size in pixels.
    SmallIconButton(std::string label, std::string icon, double btnWidth = DEFAULT_WIDTH,
                    double btnHeight = DEFAULT_HEIGHT);

    /// Shows at the next draw, press, release or change of selection.
    void setColors(const IconButtonColors& colors) { colors_ = colors; }

protected:
    void onDraw(bool propagate) override;
    void showActive(bool active) override;

private:
    std::string icon_;
    IconButtonColors colors_;
    std::shared_ptr<NineSliceBitmap> face_;
    std::shared_ptr<ImageView> iconView_;
    std::shared_ptr<TextView> labelView_;
};

/// The square that leads an edit panel: the selected layer's picture, with a badge in the top right corner that says
/// what a tap does. It has no pressed look.
class CalloutStyleButton : public SimpleButton {
public:
    enum Type { ADD_TYPE = 0, EDIT_TYPE = 1, REPLACE_TYPE = 2 };

    explicit CalloutStyleButton(Type type = ADD_TYPE);

    /// Changes the badge in its corner.
    void setType(Type type);

    /// Shows a copy of `picture`, fitted into 90 % of the square and centred, in place of the last one. The caller
    /// may dispose its own afterwards. Before the draw it waits for the draw.
    void setIcon(const BitmapData& picture);

protected:
    void onDraw(bool propagate) override;

private:
    void showBadge();
    void showIcon();

    Type type_;
    std::shared_ptr<ImageView> background_;
    std::shared_ptr<ImageView> badge_;
    std::shared_ptr<ImageView> icon_;
    std::optional<BitmapData> waitingIcon_;
};

}  // namespace varnelt::ui
