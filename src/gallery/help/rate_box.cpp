/*
 * Asks for a rating and carries out the answer. `showRateBoxWhenDue` opens the box if the counter
 * says so; a tapped button raises `ANSWER`, and the mediator passes it to `carryOutRateAnswer` and
 * then removes itself. The back key takes the same road with LATER. `carryOutRateAnswer` depends
 * on neither view nor mediator, so it can serve a question asked elsewhere, logged under its own
 * category.
 */
#include "gallery/help/rate_box.h"

#include "catalog/rate_box_proxy.h"
#include "context/analytics.h"
#include "context/drawing/draw.h"
#include "context/stores/shared_storage.h"
#include "online/settings/service_settings.h"
#include "platform/core/arithmetic.h"
#include "platform/core/trace.h"
#include "platform/host/services.h"
#include "platform/runtime.h"
#include "platform/time/tween.h"
#include "ui/buttons/labelled_buttons.h"
#include "ui/dialogs/error_display.h"
#include "ui/view/image_view.h"

namespace varnelt::gallery {
namespace {

using context::TA;

constexpr double COVER_ALPHA = 0.9;
constexpr double BUTTON_GAP = 30;
constexpr double ROW_DROP = 30;
constexpr Duration FADE_DELAY = std::chrono::milliseconds(500);
constexpr Duration FADE_TIME = std::chrono::seconds(1);

}  // namespace

void RateBoxView::onDraw(bool propagate) {
    const double width = stage().stageWidth();
    const double height = stage().stageHeight();
    addChild(context::DrawSprite::drawRect({0, 0, width, height}, 0x000000, COVER_ALPHA));
    auto picture = addView(ui::make<ui::ImageView>("gallery/ratebox-image"));
    // Scaled by the same factor as the screen's other measures, and smoothed only where it is
    // scaled at all.
    if (context().dpMul() != 1) {
        picture->setSmoothing(true);
        picture->setScale(context().dpMul());
    }
    struct Choice {
        std::string label;
        RateAnswer answer;
        bool grey;
    };
    const std::array<Choice, 3> choices{
        {{"LATER", RateAnswer::LATER, true}, {"NEVER", RateAnswer::NEVER, true}, {"RATE IT", RateAnswer::RATE, false}}};
    std::vector<std::shared_ptr<ui::RegularButton>> buttons;
    for (const Choice& choice : choices) {
        auto button = choice.grey
                          ? std::static_pointer_cast<ui::RegularButton>(ui::make<ui::RegularGreyButton>(choice.label))
                          : ui::make<ui::RegularButton>(choice.label);
        addView(button);
        // The answer is copied into the listener, because `choices` is gone by the time a button
        // is tapped.
        listen(*button, ui::InteractiveViewEvent::CLICK, [this, answer = choice.answer] { dispatch(ANSWER, answer); });
        buttons.push_back(button);
    }
    // Draws the children first: the layout below reads the sizes of the picture and the buttons.
    View::onDraw(propagate);
    setBounds(width, height);

    // A view's size already holds its scale.
    picture->setPosition(halve(width - picture->width()), halve(height - picture->height()));
    // The row is centred by the first button's width, taken for all three. Buttons of 200 with
    // gaps of 30 make 660, so on a width of 960 the row starts at 150.
    const double row = 3 * buttons[0]->width() + 2 * dp(BUTTON_GAP);
    double x = halve(width - row);
    const double top = toInt(picture->y() + picture->height() + dp(ROW_DROP));
    for (const auto& button : buttons) {
        button->setPosition(toInt(x), top);
        x += button->width() + dp(BUTTON_GAP);
    }
}

// Fades in a snapshot instead of the box itself. The snapshot starts transparent, waits half a
// second and takes one second to appear; then the live box, with buttons that can be tapped, is
// put back in its place.
void RateBoxView::onAdded() {
    View::onAdded();
    const std::shared_ptr<Bitmap> picture = cloneInSnapshot();
    picture->setAlpha(0);
    // Held weakly, so that the fade does not keep a box alive that the back key has already
    // answered.
    const std::weak_ptr<RateBoxView> box = shared<RateBoxView>();
    Tween::to(*picture, FADE_TIME, {.alpha = 1},
              {.ease = Ease::QuintOut, .delay = FADE_DELAY, .onComplete = picture->pending([box, picture] {
                   if (const auto shown = box.lock(); shown && !shown->isDestroyed())
                       return shown->restoreFromSnapshot();
                   // The box went before the fade ended, so the callback takes the snapshot off
                   // the screen and frees its pixels itself.
                   picture->removeFromParent();
                   picture->bitmapData().dispose();
               })});
}

void RateBoxMediator::onRegister() {
    listen(view(), RateBoxView::ANSWER, [this](RateAnswer answer) { answered(answer); });
}

// The answer is carried out while the mediator is still registered. The removal must stay last,
// since nothing here may be used after it.
void RateBoxMediator::answered(RateAnswer answer) {
    carryOutRateAnswer(facade(), answer, "ratebox 1");
    facade().removeMediator(NAME);
}

void carryOutRateAnswer(mvc::Facade& facade, RateAnswer answer, const std::string& category) {
    switch (answer) {
        case RateAnswer::LATER: TA::event(category, "button Later"); break;
        case RateAnswer::NEVER:
            TA::event(category, "button Never");
            // Without the proxy, the answer is logged but silences nothing.
            if (const auto counter = facade.retrieveProxy<catalog::RateBoxProxy>()) counter->setNever(true);
            break;
        case RateAnswer::RATE: {
            TA::event(category, "button Rate it");
            // Three ways out: no address set, no launcher on this device, or a launcher whose
            // failure is reported later through the callback.
            const std::string& page = online::ServiceSettings::instance().storeAddress;
            // The box has gone by now; what keeps the store page from opening is said over the screen beneath.
            if (page.empty()) {
                trace("No store address is set in services.ini");
                ui::ErrorDisplay::showMisc(std::string(NO_STORE_PAGE));
            } else if (!host().launcher) {
                ui::ErrorDisplay::showMisc(std::string(NO_BROWSER));
            } else {
                // Tied to the runtime's scope and not to the box, which may be gone when the
                // result arrives.
                host().launcher->openLink(page, runtime().scope().pending([](const Result<void>& opened) {
                    if (!opened) ui::ErrorDisplay::showMisc(opened.error().message + ".");
                }));
            }
            break;
        }
    }
}

void showRateBoxWhenDue(mvc::Facade& facade) {
    const auto counter = facade.retrieveProxy<catalog::RateBoxProxy>();
    // `showBox` is asked before the check for an open box, so a call reaches the counter even
    // while a box is up.
    if (!counter || !counter->showBox()) return;
    // One box at a time: a second could never be answered.
    if (facade.hasMediator(RateBoxMediator::NAME)) return;
    TA::event("ratebox 1", "show");
    openScreen<RateBoxMediator>(facade, ui::make<RateBoxView>());
}

}  // namespace varnelt::gallery
