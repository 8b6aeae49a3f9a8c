/*
 * Shows the news pages once for each raised news version. `showWhatsNewOnce` compares the stored
 * version with the configured one, stores the new one and lays the pages over the gallery root.
 * The view adds skip, next and OK to the swiped pictures of `PicturePages`; reaching the last page
 * slides OK in for the other two, and stepping back reverses that. Skip, OK and the back key all
 * end in `CLOSE`, whose listener hides the pages.
 */
#include "gallery/help/whats_new.h"

#include "context/back_key_handler.h"
#include "context/config.h"
#include "context/drawing/draw.h"
#include "context/stores/shared_storage.h"
#include "platform/core/arithmetic.h"
#include "platform/time/tween.h"
#include "ui/view/text_view.h"

namespace varnelt::gallery {
namespace {

// Holds the news version last shown; a missing entry reads as 0.
constexpr std::string_view LEVEL_KEY = "whatsNewVersion";
// The strip below the pictures that holds dots and buttons. `DOTS_FROM_BOTTOM` is half of it, so
// the dots run along its middle, the line on which `bandY` centres the buttons.
constexpr double BAND = 90;
constexpr double LABEL_SIZE = 36;
constexpr double TABLET_LABEL_SIZE = 42;
constexpr double DOT_PITCH = 36;
constexpr double DOT_RADIUS = 11;
constexpr double DOTS_FROM_BOTTOM = 45;
constexpr Duration SLIDE_TIME = std::chrono::milliseconds(300);
constexpr Duration SLIDE_DELAY = std::chrono::milliseconds(200);

std::vector<PicturePages::Page> newsPages() {
    constexpr std::array<Color, 6> COLORS{0x84ADC1, 0xBDCBD4, 0x9CA09F, 0x759C99, 0x8E97B6, 0xB8A273};
    std::vector<PicturePages::Page> pages;
    pages.reserve(COLORS.size());
    for (int index = 0; index < int(COLORS.size()); ++index) {
        // Index 0 gives a name ending in 01, index 5 one ending in 06. The fixed zero suits up to
        // nine pages.
        pages.push_back({"new_what's_new_0" + std::to_string(index + 1), COLORS[index]});
    }
    return pages;
}

}  // namespace

void WhatsNewButton::onDraw(bool propagate) {
    const double size = context().isTablet() ? TABLET_LABEL_SIZE : LABEL_SIZE;
    addView(ui::make<ui::TextView>(label_, ui::TextStyle{.size = dp(size), .bold = false}))->rasterize();
    SimpleButton::onDraw(propagate);
}

// Both dot colours are white, so only the alpha tells them apart: half for the others, full for
// the page in view.
WhatsNewView::WhatsNewView()
    : PicturePages(newsPages(), dp(BAND),
                   {.radius = dp(DOT_RADIUS), .pitch = dp(DOT_PITCH), .off = 0xFFFFFF, .on = 0xFFFFFF, .offAlpha = 0.5},
                   dp(DOTS_FROM_BOTTOM)) {}

void WhatsNewView::onDraw(bool propagate) {
    // Under the pages, so that a drag beyond the first or the last shows no screen beneath.
    addChild(context::DrawSprite::drawRect({0, 0, panelWidth(), panelHeight()}, 0xFFFFFF, 1));
    PicturePages::onDraw(propagate);
}

void WhatsNewView::addControls() {
    skip_ = addView(ui::make<WhatsNewButton>("skip"));
    next_ = addView(ui::make<WhatsNewButton>("next"));
    ok_ = addView(ui::make<WhatsNewButton>("OK GOT IT..."));
    // OK shares next's place to the right of the dots, so it stays hidden until the last page.
    ok_->setShown(false);
    listen(*skip_, ui::InteractiveViewEvent::CLICK, [this] { dispatch(CLOSE); });
    listen(*ok_, ui::InteractiveViewEvent::CLICK, [this] { dispatch(CLOSE); });
    listen(*next_, ui::InteractiveViewEvent::CLICK, [this] { next(); });
}

double WhatsNewView::bandY(const ui::View& button) const {
    // On a panel 960 high with a band of 90, a button 40 high gets 870 + 25 = 895.
    return toInt(panelHeight() - dp(BAND) + halve(dp(BAND) - button.height()));
}

void WhatsNewView::onAdded() {
    const double width = panelWidth();
    // The free width on either side of the centred dots. Six dots of radius 11 and pitch 36 take
    // 202, which leaves 219 on each side of a width of 640. A button 79 wide then stands at 70 on
    // the left, or at 421 + 70 = 491 on the right.
    const double room = halve(width - dots().rowWidth());
    const double dotsRight = dots().x() + dots().rowWidth();
    // Measured before their touch areas grow, which would move them off the dots' line.
    skipY_ = bandY(*skip_);
    nextY_ = bandY(*next_);
    okY_ = bandY(*ok_);
    skip_->setPosition(halve(room - skip_->width()), skipY_);
    next_->setPosition(toInt(dotsRight + halve(room - next_->width())), nextY_);
    ok_->setPosition(toInt(dotsRight + halve(room - ok_->width())), okY_);
    // The base starts the zoom, so the buttons are put in place before it and their touch areas
    // grow after it.
    PicturePages::onAdded();
    next_->extendHitArea(1.5, 1);
    skip_->extendHitArea(1.5, 1);
    ok_->extendHitArea(0.2, 1);
}

void WhatsNewView::next() {
    // The button can still be tapped while it slides away on the last page, where there is no page
    // to jump to.
    if (currentIndex() >= pageCount() - 1) return;
    pager().jumpToNext();
}

// With six pages, reaching index 5 brings OK in, and going back to 4 brings the other two back.
// Moving from 3 to 4 starts nothing, because OK is not visible then.
void WhatsNewView::onPage(int) {
    const int last = pageCount() - 1;
    if (currentIndex() == last && !ok_->visible()) return showLastButtons(true);
    if (currentIndex() == last - 1 && ok_->visible()) showLastButtons(false);
}

void WhatsNewView::showLastButtons(bool last) {
    for (ui::View* button : {static_cast<ui::View*>(skip_.get()), static_cast<ui::View*>(next_.get()),
                             static_cast<ui::View*>(ok_.get())}) {
        // Stops a slide still running from a quick swipe, so that two of them do not pull one
        // button in different directions.
        Tween::cancel(*button);
    }
    // With its top edge at the panel's height, a button lies just below the screen.
    const double gone = panelHeight();
    if (last) {
        Tween::to(*skip_, SLIDE_TIME, {.y = gone}, {.ease = Ease::QuintOut});
        Tween::to(*next_, SLIDE_TIME, {.y = gone}, {.ease = Ease::QuintOut});
        // OK is put below the edge before it is shown, so it does not flash in its final place.
        // Its delay of 200 ms lets the others go most of their 300 ms way first.
        ok_->setY(gone);
        ok_->setShown(true);
        Tween::to(*ok_, SLIDE_TIME, {.y = okY_}, {.ease = Ease::QuintOut, .delay = SLIDE_DELAY});
        return;
    }
    Tween::to(*skip_, SLIDE_TIME, {.y = skipY_}, {.ease = Ease::QuintOut, .delay = SLIDE_DELAY});
    Tween::to(*next_, SLIDE_TIME, {.y = nextY_}, {.ease = Ease::QuintOut, .delay = SLIDE_DELAY});
    // Hidden only when the slide has ended, so that it is seen leaving.
    Tween::to(*ok_, SLIDE_TIME, {.y = gone},
              {.ease = Ease::QuintOut, .onComplete = pending([this] { ok_->setShown(false); })});
}

void showWhatsNewOnce(mvc::Facade& facade) {
    auto& settings = context::Context::instance().storage();
    // A stored version equal to or above the configured one means there is nothing new to show.
    if (settings.readInt(LEVEL_KEY, 0) >= context::Config::WHATS_NEW_VERSION) return;
    auto news = ui::make<WhatsNewView>();
    // Stored now, so that the news do not come again even if the app is left while they show.
    settings.put(LEVEL_KEY, context::Config::WHATS_NEW_VERSION);
    const std::weak_ptr<WhatsNewView> weak = news;
    // The back key skips them, as long as they show.
    const Callback<> back = news->pending([weak] {
        if (const auto shown = weak.lock()) shown->dispatch(PicturePages::CLOSE);
    });
    news->addEventListener(PicturePages::CLOSE, news->pending([weak, back] {
        // Cancelled first, so the back key does not raise `CLOSE` again while the pages are
        // leaving.
        back.cancel();
        if (const auto shown = weak.lock()) shown->hide();
    }));
    context::BackKeyPopUps::add(news, back);
    galleryRoot(facade).addView(news);
}

}  // namespace varnelt::gallery
