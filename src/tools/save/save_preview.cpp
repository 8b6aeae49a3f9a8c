/*
 * Lays the picture out when the view is drawn, since sizes come from the stage at that moment,
 * then wires the taps. The strip, tip and close button are built together, unless the context is
 * landscape, and are dropped together. Until they are built and after they are dropped their
 * pointers are null, which the tap handling accepts.
 */
#include "tools/save/save_preview.h"

#include <algorithm>

#include "context/context.h"
#include "context/drawing/draw.h"
#include "platform/core/arithmetic.h"
#include "platform/display/stage.h"
#include "platform/input/touch.h"
#include "tools/save/save_command.h"
#include "ui/buttons/simple_image_button.h"
#include "ui/view/text_view.h"

namespace varnelt::tools {
namespace {

// In dp.
constexpr double TIP_SIZE = 20;
constexpr double TIP_SPARE_WIDTH = 200;
constexpr double CLOSE_INSET = 20;

constexpr Color STRIP_COLOR = 0x333333;
constexpr double STRIP_ALPHA = 0x80 / 255.0;

}  // namespace

SaveDialogPreview::SaveDialogPreview(std::shared_ptr<ui::View> preview, std::string gid)
    : preview_(std::move(preview)), gid_(std::move(gid)) {}

bool SaveDialogPreview::stripShown() const {
    return strip_ && strip_->parent() && strip_->visible();
}

void SaveDialogPreview::onDraw(bool propagate) {
    const double stageWidth = stage().stageWidth();
    const double stageHeight = stage().stageHeight();
    // Under the picture: the screen beneath takes no touches.
    addChild(context::DrawSprite::drawRect({0, 0, stageWidth, stageHeight}));
    addView(preview_);
    View::onDraw(propagate);

    const double width = preview_->width();
    const double height = preview_->height();
    // An empty picture skips the fitting, which would divide by zero.
    if (width > 0 && height > 0) {
        // The 1.0 stops a small picture from being enlarged. A 2160 x 1920 picture on a 1080 x
        // 1920 stage gives min(1, 0.5, 1) = 0.5, multiplied into the scale it already has.
        const double scale = std::min({1.0, stageWidth / width, stageHeight / height});
        preview_->setScale(scale * preview_->scaleX(), scale * preview_->scaleY());
        preview_->setPosition(halve(stageWidth - preview_->width()), halve(stageHeight - preview_->height()));
    }
    listen(*preview_, CLICK, [this](const TouchEvent&) { toggleStrip(); });
    if (!context().isLandscape()) addStrip();
}

void SaveDialogPreview::addStrip() {
    const double stageWidth = stage().stageWidth();
    const double top = stage().stageHeight() - dp(STRIP_HEIGHT);
    strip_ = addChild(context::DrawShape::drawRect({0, top, stageWidth, dp(STRIP_HEIGHT)}, STRIP_COLOR, STRIP_ALPHA));

    tip_ = ui::make<ui::TextView>(std::string(TIP), ui::TextStyle{.size = dp(TIP_SIZE), .bold = false, .center = true});
    tip_->setBounds(stageWidth - dp(TIP_SPARE_WIDTH), MEASURED);
    addView(tip_);
    // A tip 40 dp high in the 200 dp strip starts 80 dp below its top.
    tip_->setPosition(halve(stageWidth - tip_->getWidth()), toInt(top + halve(dp(STRIP_HEIGHT) - tip_->height())));

    close_ = addView(ui::make<ui::SimpleImageButton>("gallery/large-close-button", "gallery/large-close-button"));
    close_->setPosition(toInt(stageWidth - dp(CLOSE_INSET) - close_->width()), toInt(top + dp(CLOSE_INSET)));
    listen(*close_, ui::InteractiveViewEvent::CLICK, [this](const auto&) { removeStrip(); });
}

// With no strip, the loop changes nothing but the notification still goes out. It carries no
// state: its command flips the menu bar by the bar's own visibility.
void SaveDialogPreview::toggleStrip() {
    const bool shown = !stripShown();
    for (DisplayObject* part :
         {strip_.get(), static_cast<DisplayObject*>(tip_.get()), static_cast<DisplayObject*>(close_.get())}) {
        if (part) part->setVisible(shown);
    }
    sendNotification(IMAGE_TAP);
}

void SaveDialogPreview::removeStrip() {
    if (strip_) strip_->removeFromParent();
    if (tip_) removeView(*tip_);
    if (close_) removeView(*close_);
    // Cleared so that a later tap cannot bring the removed parts back.
    strip_ = nullptr;
    tip_ = nullptr;
    close_ = nullptr;
}

}  // namespace varnelt::tools
