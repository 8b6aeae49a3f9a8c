/*
 * Lays full-screen help pictures over the gallery. `PicturePages` builds pager, dots and close
 * button when it is drawn, and places the button and starts the zoom once it is added. Closing
 * runs in a ring: the button raises `CLOSE`, the mediator removes itself, and its removal calls
 * `hide`, which logs the time and leaves. The template chooser's single picture needs no mediator
 * and closes itself, by its button or by the back key.
 */
#include "gallery/help/help_view.h"

#include <algorithm>
#include <array>

#include "context/analytics.h"
#include "context/back_key_handler.h"
#include "context/drawing/draw.h"
#include "gallery/my_stuff/my_stuff.h"
#include "platform/core/arithmetic.h"
#include "ui/buttons/simple_image_button.h"
#include "ui/view/image_view.h"

namespace varnelt::gallery {
namespace {

constexpr Color HELP_GREY = 0x484848;
constexpr double CLOSE_MARGIN = 20;
constexpr double CLOSE_HIT = 2.5;
// The strip kept free below the pictures. The dots' centres lie 20 above the bottom edge, in the
// middle of these 40.
constexpr double HELP_DOTS_ROOM = 40;
constexpr double HELP_DOTS_FROM_BOTTOM = 20;

constexpr std::array<std::string_view, 11> HELP_PAGES{
    "pick_meme_style", "adding-assets-in-editor", "creating-cutout",       "frame-attributes",
    "layer-bar",       "live-galleries",          "mask-image-adjustment", "object-manipulation",
    "pan-zoom",        "working-with-text_a",     "working-with-text_b"};

std::shared_ptr<ui::SimpleImageButton> closeButton(ui::View& host) {
    return host.addView(ui::make<ui::SimpleImageButton>("gallery/close_help_button", "gallery/close_help_button"));
}

/// Once drawn: in the top right corner, with room to hit it.
void placeClose(ui::SimpleImageButton& close, double width) {
    // The width is read before the touch area grows, so the margin is measured from the button as
    // drawn.
    close.setPosition(toInt(width - close.width() - dp(CLOSE_MARGIN)), toInt(dp(CLOSE_MARGIN)));
    close.extendHitArea(CLOSE_HIT, CLOSE_HIT);
}

/// Smoothed, fitted into the room, and centred across.
std::shared_ptr<ui::ImageView> fittedPicture(std::string_view name, double width, double height) {
    auto picture = ui::make<ui::ImageView>(name);
    picture->setSmoothing(true);
    const BitmapData pixels = picture->bitmapData();
    // The smaller ratio lets both sides fit: a picture of 800 by 1200 in a room of 400 by 400
    // takes min(0.5, 0.33) and becomes about 267 by 400. Without pixels there is nothing to divide
    // by, and the scale stays 1.
    const double scale = pixels ? std::min(width / pixels.width(), height / pixels.height()) : 1;
    picture->setScale(scale);
    return picture;
}

}  // namespace

PageDots::PageDots(int count, const Look& look) : look_(look) {
    for (int index = 0; index < count; ++index) {
        auto dot = context::DrawShape::drawCircle(look.radius, look.off, look.offAlpha);
        // A circle is placed by its centre, so the first one's left edge falls on x = 0. With
        // radius 7 and pitch 20 the centres are at 7, 27, 47.
        dot->setPosition(look.radius + index * look.pitch, 0);
        addChild(dot);
        dots_.push_back(dot);
    }
    select(0);
}

// Redraws the whole row, so the dot lit before needs no remembering. The lit dot is opaque
// whatever `offAlpha` says. An index outside the row leaves no dot lit.
void PageDots::select(int index) {
    for (int each = 0; each < int(dots_.size()); ++each) {
        const bool on = each == index;
        context::DrawShape::redrawCircle(*dots_[each], look_.radius, on ? look_.on : look_.off,
                                         on ? 1 : look_.offAlpha);
    }
}

double PageDots::rowWidth() const {
    // Eleven dots of radius 7 and pitch 20 take 10 * 20 + 14 = 214. The empty row is caught first,
    // as the formula would give it a wrong width.
    return dots_.empty() ? 0 : (double(dots_.size()) - 1) * look_.pitch + 2 * look_.radius;
}

PicturePages::PicturePages(std::vector<Page> pages, double bottomRoom, PageDots::Look dots, double dotsFromBottom)
    : ZoomingPanel(stage().stageWidth(), stage().stageHeight(), OVERLAY_ZOOM),
      pages_(std::move(pages)),
      bottomRoom_(bottomRoom),
      dotsLook_(dots),
      dotsFromBottom_(dotsFromBottom) {}

void PicturePages::onDraw(bool propagate) {
    // The start of the time that `hide` reports.
    drawnAt_ = loop().now();
    const double width = panelWidth();
    const double height = panelHeight();
    pager_ = addView(ui::make<ui::SwipePager>(width, height));
    for (const Page& page : pages_) {
        auto view = ui::make<ui::View>();
        view->addChild(context::DrawSprite::drawRect({0, 0, width, height}, page.color, 1));
        auto picture = view->addView(fittedPicture("help/" + page.picture, width, height - bottomRoom_));
        // Drawn at once, because the picture's size is needed on the next lines to centre it.
        view->draw();
        picture->setX(halve(width - picture->width()));
        if (centresPictures()) picture->setY(halve(height - picture->height()));
        pager_->addPage(view);
    }
    listen(*pager_, ui::SwipePager::CURRENT, [this] {
        // Swaps in the new page and keeps the old one for `onPage`. If the pager reports the page
        // that already shows, both are equal and `onPage` is not called.
        const int previous = std::exchange(shown_, pager_->currentIndex());
        dots_->select(shown_);
        if (previous != shown_) onPage(previous);
    });
    // The listener above uses `dots_`, so the pager must not report a page before this line has
    // run.
    dots_ = std::make_shared<PageDots>(pageCount(), dotsLook_);
    dots_->setPosition(halve(width - dots_->rowWidth()), toInt(height - dotsFromBottom_));
    addChild(dots_);
    close_ = closeButton(*this);
    listen(*close_, ui::InteractiveViewEvent::CLICK, [this] { dispatch(CLOSE); });
    // Comes after the dots and the close button, so a subclass can rely on both, and before the
    // base draws.
    addControls();
    ZoomingPanel::onDraw(propagate);
}

void PicturePages::onAdded() {
    ZoomingPanel::onAdded();
    // The button is placed here rather than in `onDraw` because its width counts, and it is drawn
    // by now.
    placeClose(*close_, panelWidth());
    zoomIn();
}

void PicturePages::hide() {
    context::TA::time("time in help", loop().now() - drawnAt_);
    // Last, since the base's `leave` closes and so destroys the pages.
    leave();
}

// The list is built by a lambda called on the spot, because the base class needs it before this
// constructor's body could run.
HelpView::HelpView()
    : PicturePages(
          [] {
              std::vector<Page> pages;
              pages.reserve(HELP_PAGES.size());
              for (const std::string_view name : HELP_PAGES) pages.push_back({std::string(name), HELP_GREY});
              return pages;
          }(),
          dp(HELP_DOTS_ROOM), {.radius = dp(7), .pitch = dp(20), .off = 0x353535, .on = 0x3CA7F0},
          dp(HELP_DOTS_FROM_BOTTOM)) {}

void HelpMediator::onRegister() {
    listen(view(), PicturePages::CLOSE, [this] { facade().removeMediator(NAME); });
}

// Hiding the pages here, not in the `CLOSE` listener, makes them go whoever removes the mediator.
// The view logged is the one the user returns to, told by whether the other mediator is
// registered.
void HelpMediator::onRemove() {
    context::TA::view(facade().hasMediator(VaRidevoMediator::NAME) ? "gallery-myzumbos" : "gallery-home");
    view().hide();
}

SelectTemplateHelpView::SelectTemplateHelpView()
    : ZoomingPanel(stage().stageWidth(), stage().stageHeight(), OVERLAY_ZOOM) {}

void SelectTemplateHelpView::onDraw(bool propagate) {
    const double width = panelWidth();
    const double height = panelHeight();
    addChild(context::DrawSprite::drawRect({0, 0, width, height}, HELP_GREY, 1));
    auto picture = addView(fittedPicture("help/pick_meme_style", width, height));
    auto close = closeButton(*this);
    listen(*close, ui::InteractiveViewEvent::CLICK, [this] { zoomOutAndClose(); });
    ZoomingPanel::onDraw(propagate);
    // Only after the base has drawn do the picture and the button have the sizes these lines need.
    picture->setPosition(halve(width - picture->width()), halve(height - picture->height()));
    placeClose(*close, width);
}

void openHelp(mvc::Facade& facade) {
    openScreen<HelpMediator>(facade, ui::make<HelpView>());
}

std::shared_ptr<ui::View> showTemplateHelp(ui::View& host) {
    auto help = host.addView(ui::make<SelectTemplateHelpView>());
    help->zoomIn();
    // Closing destroys it, and that ends the back key's hold.
    context::BackKeyPopUps::add(help, help->pending([weak = std::weak_ptr(help)] {
        if (const auto shown = weak.lock()) shown->zoomOutAndClose();
    }));
    return help;
}

}  // namespace varnelt::gallery
