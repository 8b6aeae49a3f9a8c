/*
 * Covers the stage with a centred column of title, reason and exit button when start-up fails.
 * Registering the mediator traces the error, builds the column from top to bottom through two
 * local helpers, and ties the button and the back key to one exit handler. The stage's size is
 * read once, at that moment.
 */
#include "app/startup/startup_failure.h"

#include <cstdlib>

#include "context/drawing/draw.h"
#include "context/errors.h"
#include "platform/core/trace.h"
#include "platform/runtime.h"
#include "ui/buttons/labelled_buttons.h"
#include "ui/layout/placement.h"
#include "ui/view/text_view.h"

namespace varnelt::app {
namespace {

constexpr Color BACKGROUND = 0x1E1E1E;
constexpr Color REASON_COLOR = 0xB0B0B0;
constexpr double TITLE_SIZE = 34;
constexpr double TEXT_SIZE = 24;
constexpr double MARGIN = 50;
constexpr double GAP = 30;
constexpr Size BUTTON{160, 60};
constexpr double BUTTON_RADIUS = 5;

class ExitButton : public ui::SimpleButton {
protected:
    void onBuild() override {
        const Rect face{0, 0, dp(BUTTON.width), dp(BUTTON.height)};
        graphics().drawRoundRect(face, dp(BUTTON_RADIUS), SolidPaint{ui::ACTIVE_GREEN});
        const auto label = addView(ui::make<ui::TextView>("Exit", ui::TextStyle{.size = dp(TEXT_SIZE)}));
        label->draw();
        ui::centerIn(*label, face);
    }
};

}  // namespace

void StartupFailureMediator::onRegister() {
    trace("Start-up failed: " + error_.message);
    const double width = stage().stageWidth();
    const double height = stage().stageHeight();
    const auto cover = stage().addChild(context::DrawSprite::drawRect({0, 0, width, height}, BACKGROUND, 1));
    const auto column = cover->addChild(std::make_shared<Sprite>());

    // The y of the next item within the column. Each append moves it down by the item's height and
    // one gap, so the order of the calls is the order on the screen.
    double top = 0;
    const auto append = [&](const std::shared_ptr<ui::View>& view) {
        view->attachTo(*column);
        view->setPosition(halve(width - view->width()), toInt(top));
        top += view->height() + dp(GAP);
    };
    const auto appendText = [&](std::string_view text, double size, Color color, bool bold) {
        const auto view = ui::make<ui::TextView>(
            std::string(text), ui::TextStyle{.size = dp(size), .color = color, .bold = bold, .center = true});
        // The width must be set before append(), which reads the measured size to place the view.
        // If dp() leaves 50 as it is, an 800 wide stage gives a text 700 wide, put at x = 50.
        view->setBounds(width - 2 * dp(MARGIN), ui::View::MEASURED);
        append(view);
    };
    appendText("Varnelt could not start.", TITLE_SIZE, 0xFFFFFF, true);
    if (error_.code == ErrorCode::NoSpace) {
        appendText(context::ErrorTable::NOT_ENOUGH_FREE_SPACE.text, TEXT_SIZE, 0xFFFFFF, false);
    }
    appendText(error_.message, TEXT_SIZE, REASON_COLOR, false);
    const auto button = ui::make<ExitButton>();
    append(button);
    // This has to follow the last append: only then does the column have its full height to be
    // centred by.
    column->setY(halve(height - column->height()));

    const auto exit = [] { runtime().exit(EXIT_FAILURE); };
    listen(*button, ui::InteractiveViewEvent::CLICK, exit);
    listen(stage(), Stage::BACK_KEY, exit);
}

}  // namespace varnelt::app
