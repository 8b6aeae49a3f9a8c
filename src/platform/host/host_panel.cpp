/*
 * Builds the plain panels, messages and buttons of the host's own screens, and decides who gets
 * the back key. Lengths are scaled from the stage as it is when a piece is made; nothing here
 * resizes it afterwards. Screens that want the back key queue up through takeBackKey, and
 * pressBackKey serves the newest that is still active.
 */
#include "platform/host/host_panel.h"

#include <algorithm>

#include "platform/display/stage.h"
#include "platform/input/touch.h"
#include "platform/runtime.h"
#include "platform/text/text_field.h"

namespace varnelt::inline platform::host_panel {
namespace {

// Oldest first, and held through the runtime rather than in a global.
struct BackKeyTakers {
    std::vector<Callback<>> takers;
};

}  // namespace

double scaled(double units) {
    // On a stage of 1080 by 1920, 40 units give 40 * 1080 / 720 = 60. Turning the stage on its
    // side changes nothing, as the shorter side counts.
    return units * std::min(stage().stageWidth(), stage().stageHeight()) / 720.0;
}

std::shared_ptr<Sprite> make(const Rect& area, Color fill) {
    auto panel = std::make_shared<Sprite>();
    panel->graphics().drawRect(area, SolidPaint{fill});
    return panel;
}

std::shared_ptr<TextField> addMessage(Sprite& panel, const Rect& area, const std::string& text, Color color) {
    auto field = panel.addChild(std::make_shared<TextField>(
        TextFormat{.size = scaled(30), .color = color, .align = TextAlign::Center, .leading = scaled(6)}, text));
    field->setWordWrap(true);
    // Keeps the width positive in an area narrower than its two margins.
    field->setWidth(std::max(area.width - 2 * scaled(40), 1.0));
    // The height is read only after the wrap and the width are set, since they decide how many
    // lines there are.
    field->setPosition(area.x + scaled(40), area.y + (area.height - field->height()) / 2);
    field->setTouchEnabled(false);
    return field;
}

std::shared_ptr<Sprite> addButton(Sprite& panel, Point centre, const std::string& label, Object& owner,
                                  std::function<void()> tapped) {
    auto button = panel.addChild(std::make_shared<Sprite>());
    const auto text = button->addChild(
        std::make_shared<TextField>(TextFormat{.size = scaled(30), .color = 0xFFFFFF, .bold = true}, label));
    // A short label still gets a button of 200 units: text 90 wide on a 720 stage would need only
    // 170.
    const double width = std::max(text->width() + 2 * scaled(40), scaled(200));
    const double height = text->height() + 2 * scaled(20);
    button->graphics().drawRoundRect({0, 0, width, height}, height / 2, SolidPaint{0x3A3F47});
    text->setPosition((width - text->width()) / 2, (height - text->height()) / 2);
    button->setTouchChildren(false);
    button->setPosition(centre.x - width / 2, centre.y - height / 2);
    owner.listen(*button, CLICK, [tapped = std::move(tapped)](const TouchEvent&) { tapped(); });
    return button;
}

void pressBackKey() {
    auto& takers = runtime().instanceOf<BackKeyTakers>().takers;
    // Cancelling does not take an entry off the list; it stays until this sweep at the next press.
    std::erase_if(takers, [](const Callback<>& taker) { return !taker.active(); });
    if (takers.empty()) return stage().dispatch(Stage::BACK_KEY);
    // Copied, because the callback may call takeBackKey, and the growing list could move the entry
    // while it runs.
    const Callback<> latest = takers.back();
    latest();
}

void takeBackKey(Callback<> pressed) {
    runtime().instanceOf<BackKeyTakers>().takers.push_back(std::move(pressed));
}

}  // namespace varnelt::inline platform::host_panel
