/*
 * Shows a picture fitted between a top bar and a line of instruction, with a crop frame over it,
 * and cuts out the framed part in the picture's own pixels. `onDraw` lays out the screen and
 * leaves behind the scale and the frame that `bitmapData` needs to turn screen sizes back into
 * pixels. The buttons only dispatch `IMPORT` and `CANCEL`; whoever listens calls `bitmapData` and
 * closes the screen.
 */
#include "gallery/choosers/import_crop.h"

#include <algorithm>
#include <cmath>

#include "canvas/decorators/crop_rectangle.h"
#include "context/drawing/draw.h"
#include "editor/menu/step_buttons.h"
#include "gallery/common/fit.h"
#include "platform/core/arithmetic.h"
#include "ui/view/image_view.h"
#include "ui/view/text_view.h"

namespace varnelt::gallery {
namespace {

constexpr double TOP_BAR = 96;
constexpr double BUTTON_ROOM = 196;
constexpr double HIT_WIDTH = 0.4;
constexpr double HIT_HEIGHT = 0.5;
constexpr double MARGIN = 20;
// Counted from the bar, so it includes the margin above the area. In a panel 1000 high, at one
// pixel to the unit, the area starts at 116, is 1000 - 96 - 160 = 744 high and ends at 860, which
// puts the instruction at 886.
constexpr double BELOW_AREA = 160;
constexpr double INSTRUCTION_SIZE = 28;
constexpr Color INSTRUCTION_GREY = 0x999999;
constexpr double INSTRUCTION_INSET = 5;
constexpr double INSTRUCTION_DROP = 26;

}  // namespace

ImportCropView::ImportCropView(BitmapData picture)
    : PanelView(stage().stageWidth(), stage().stageHeight()), source_(std::move(picture)) {}

void ImportCropView::onDraw(bool propagate) {
    setName("ImportCropView");
    const double width = panelWidth();
    const double bar = dp(TOP_BAR);
    addChild(context::DrawSprite::drawRect({0, 0, width, bar}, 0x000000, 1));
    auto first = addView(ui::make<ui::ImageView>("step-menu-separator"));
    auto second = addView(ui::make<ui::ImageView>("step-menu-separator"));
    back_ = addView(ui::make<editor::ArrowButton>("BACK"));
    next_ = addView(ui::make<editor::ArrowButton>("NEXT", false));
    listen(*back_, ui::InteractiveViewEvent::CLICK, [this] { dispatch(CANCEL); });
    listen(*next_, ui::InteractiveViewEvent::CLICK, [this] { dispatch(IMPORT); });

    const Rect area{dp(MARGIN), bar + dp(MARGIN), width - 2 * dp(MARGIN), panelHeight() - bar - dp(BELOW_AREA)};
    addChild(context::DrawSprite::drawRect(area, 0x000000, 1));
    auto instruction = ui::make<ui::TextView>("SELECT THE PORTION OF THE IMAGE YOU WANT TO USE",
                                              ui::TextStyle{.size = dp(INSTRUCTION_SIZE), .color = INSTRUCTION_GREY});
    instruction->setBounds(area.width - 2 * dp(INSTRUCTION_INSET), View::MEASURED);
    addView(instruction);
    picture_ = addView(ui::make<ui::ImageView>(source_));
    picture_->setSmoothing(true);
    PanelView::onDraw(propagate);

    // The placing reads the children's widths and heights, so it follows the base class's draw.
    first->setPosition(toInt(dp(BUTTON_ROOM)), halve(bar - first->height()));
    second->setPosition(toInt(width - second->width() - dp(BUTTON_ROOM)), halve(bar - second->height()));
    back_->setPosition(halve(dp(BUTTON_ROOM) - back_->width()), halve(bar - back_->height()));
    // The room right of the second separator, in which NEXT is centred as BACK is left of the
    // first. With a width of 1000 and a separator 4 wide, the separator stands at 800 and the room
    // is 196; a button 100 wide then goes to 804 + 48 = 852.
    const double nextRoom = width - (second->x() + second->width());
    next_->setPosition(toInt(second->x() + second->width() + halve(nextRoom - next_->width())),
                       halve(bar - next_->height()));
    // Widened only once placed: the wider touch area would otherwise count in the sizes that centre them.
    back_->extendHitArea(HIT_WIDTH, HIT_HEIGHT);
    next_->extendHitArea(HIT_WIDTH, HIT_HEIGHT);
    instruction->setPosition(toInt(area.x + dp(INSTRUCTION_INSET)), toInt(area.y + area.height + dp(INSTRUCTION_DROP)));

    scale_ = fitInto(*picture_, sizeOf(source_), area);
    const Size shown{source_.width() * scale_, source_.height() * scale_};
    // The frame's rectangle starts at 0, 0 and the frame is placed on the picture's corner, so its
    // coordinates count from the picture. `bitmapData` relies on this: it divides by `scale_` and
    // subtracts no offset.
    frame_ = canvas::CropRectangle::make({0, 0, shown.width, shown.height}, shown);
    frame_->setPosition(picture_->x(), picture_->y());
    addChild(frame_);
}

// Works once, after `onDraw`: it takes the picture out of the view, so a later call returns an
// empty bitmap, as does a call before the frame exists.
BitmapData ImportCropView::bitmapData() {
    BitmapData source = std::exchange(source_, {});
    if (!source || !frame_) return {};
    const Rect frame = frame_->rectangle();
    const Size shown{source.width() * scale_, source.height() * scale_};
    // Cut to whole pixels, but never to nothing; and the frame as it came gives the whole picture.
    const bool untouched = std::abs(frame.x) < 0.5 && std::abs(frame.y) < 0.5 &&
                           std::abs(frame.width - shown.width) < 0.5 && std::abs(frame.height - shown.height) < 0.5;
    // At a scale of 0.25, a frame at 100, 50 of 500 by 300 cuts 2000 by 1200 pixels at 400, 200.
    // Stopping `x` at the last column leaves at least one pixel of width, so the clamp below never
    // has its limits crossed; `y` does the same for the height. The untouched case avoids rounding
    // losses: 999.6 shown of a 4000 wide picture would give 3998.
    const int x = untouched ? 0 : std::clamp(toInt(frame.x / scale_), 0, source.width() - 1);
    const int y = untouched ? 0 : std::clamp(toInt(frame.y / scale_), 0, source.height() - 1);
    const int width = untouched ? source.width() : std::clamp(toInt(frame.width / scale_), 1, source.width() - x);
    const int height = untouched ? source.height() : std::clamp(toInt(frame.height / scale_), 1, source.height() - y);
    BitmapData crop = BitmapData::transparent(width, height).orEmpty();
    if (crop) crop.copyPixels(source, {double(x), double(y), double(width), double(height)}, {0, 0});
    // The image view was made from this same bitmap, so it lets go before the pixels are disposed.
    // This happens even when no cut could be made.
    picture_->setBitmapData({});
    source.dispose();
    return crop;
}

}  // namespace varnelt::gallery
