/*
 * Lays out a message, optional extras and a row of buttons on a band, and slides the band in.
 * Opening sets the text, lays everything out, then animates a snapshot in place of the live band.
 * Settling removes the snapshot and brings the live band back. Hiding undoes all of it and can
 * interrupt the intro. Taps and the back key leave the box as the same event, carrying the
 * button's label.
 */
#include "ui/dialogs/modal_box.h"

#include <algorithm>
#include <new>

#include "context/drawing/stween.h"
#include "context/drawing/textfield_factory.h"
#include "platform/core/arithmetic.h"
#include "platform/time/tween.h"
#include "ui/buttons/labelled_buttons.h"

namespace varnelt::ui {
namespace {

constexpr SolidPaint COVER{0x000000, 0.4};
/// Opaque: through a band of 0.86 the texts and buttons of a dark screen under it still show, around the message,
/// while the band itself cannot be told from the dimmed screen.
constexpr SolidPaint BAND{0x1E1E1E, 1};

constexpr double MESSAGE_SIZE = 26;
constexpr double MESSAGE_MAX_WIDTH = 650;
constexpr double MESSAGE_MARGIN = 50;
/// Above the buttons, and below them.
constexpr double BUTTON_MARGIN = 30;

constexpr Duration INTRO_DURATION = 200ms;
constexpr double INTRO_ALPHA = 0.2;
/// Pixels by which each of the band's edges starts nearer to its middle.
constexpr double INTRO_INSET = 60;

}  // namespace

ModalBox::ModalBox()
    : band_(addChild(std::make_shared<Sprite>())),
      message_(band_->addChild(
          context::TextfieldFactory::createDevice({.size = dp(MESSAGE_SIZE), .font = context::FontSelector::MYRIAD}))),
      buttonRow_(band_->addChild(std::make_shared<Sprite>())) {
    acceptOneListenerPerEvent();
    setVisible(false);
    message_->setWordWrap(true);
    // A new stage size makes a running intro's snapshot stale, so the box is laid out again and
    // settles at once.
    listen(stage(), Stage::RESIZE, [this] {
        if (!visible()) return;
        layOut();
        settle();
    });
}

const std::string& ModalBox::info() const {
    return message_->text();
}

void ModalBox::setInfo(std::string info) {
    message_->setText(std::move(info));
    // Centred by the width of the text, not of the field, which is usually wider than the words in
    // it.
    message_->setX(halve(stage().stageWidth() - message_->textWidth()));
}

void ModalBox::setMessageSize(double size) {
    TextFormat format = message_->format();
    format.size = size;
    message_->setFormat(format);
}

double ModalBox::buttonHeight() const {
    return buttons_.empty() ? 0 : buttons_.front()->getHeight();
}

void ModalBox::setButtons(const ButtonSpecs& specs, double gap, bool allowGrey) {
    // The list is emptied before the first button closes, so anything that runs during closing
    // finds no half-closed row.
    for (const auto& button : std::exchange(buttons_, {})) button->close();
    labels_.clear();
    for (const std::string& spec : specs) {
        const std::string label = labelOf(spec);
        labels_.push_back(label);
        // "OK:g" is grey where that is allowed; "OK:b" and "OK:gx" are regular buttons, and their
        // suffix has no effect.
        const bool isGrey = allowGrey && spec == label + ":g";
        const auto button = isGrey ? make<RegularGreyButton>(label) : make<RegularButton>(label);
        listen(*button, InteractiveViewEvent::CLICK, [=, this] { dispatch(ModalDialogEvent::BUTTON_CLICK, label); });
        // The row's width so far is the right edge of the last button: with buttons 128 wide and a
        // gap of 38, they start at 0, 166 and 332.
        button->setX(buttons_.empty() ? 0 : toInt(buttonRow_->width() + gap));
        button->attachTo(*buttonRow_);
        buttons_.push_back(button);
    }
}

bool ModalBox::pressFirstButton() {
    if (labels_.empty()) return false;
    // A copy, since a listener may hide the box, which empties the list of labels during the
    // dispatch.
    const std::string label = labels_.front();
    dispatch(ModalDialogEvent::BUTTON_CLICK, label);
    return true;
}

void ModalBox::open(std::string info) {
    setVisible(true);
    message_->setText(std::move(info));
    layOut();
    startIntro();
}

void ModalBox::layOut() {
    const double width = stage().stageWidth();
    const double height = stage().stageHeight();
    graphics().clear();
    graphics().drawRect({0, 0, width, height}, COVER);

    message_->setWidth(std::min(width - 2 * dp(MESSAGE_MARGIN), dp(MESSAGE_MAX_WIDTH)));
    message_->setY(toInt(dp(MESSAGE_MARGIN)));
    // Sets the same text again to centre it, which has to follow the new field width because
    // wrapping changes the text's width.
    setInfo(info());

    // Take one pixel per dp, a stage 800 high, a message of 60, no extras and buttons of 60.
    // Extras and row both start at 50 + 60 + 30 = 140, the band is 140 + 60 + 30 = 230 high, and
    // it lies at 285.
    const double extrasTop = dp(MESSAGE_MARGIN) + message_->height() + dp(BUTTON_MARGIN);
    const double rowTop = extrasTop + layOutExtras(width, extrasTop);
    buttonRow_->setPosition(halve(width - buttonRow_->width()), toInt(rowTop));

    const double rowHeight = buttonHeight();
    const double bandHeight = toInt(rowTop + rowHeight + dp(BUTTON_MARGIN));
    band_->graphics().clear();
    band_->graphics().drawRect({0, 0, width, bandHeight}, BAND);
    band_->setY(halve(height - bandHeight));
}

void ModalBox::startIntro() {
    // Opening a box that is still sliding in must not leave a second snapshot behind.
    endIntro();
    const Rect rest{0, band_->y(), double(stage().stageWidth()), band_->height()};
    BitmapData pixels = BitmapData::transparent(rest.width, rest.height).orEmpty();
    try {
        pixels.draw(*band_);
    } catch (const std::bad_alloc&) {
        // The box is shown all the same, without its intro: it may be the very message that memory ran out.
        pixels.dispose();
        return settle();
    }
    // The snapshot stands in for the band from here on, which is why the buttons take no taps
    // until the box settles.
    band_->setVisible(false);

    snapshot_ = addChild(std::make_shared<Bitmap>(pixels, true));
    snapshot_->setAlpha(INTRO_ALPHA);
    snapshot_->setY(rest.y + INTRO_INSET);
    // A band 230 high starts at 110, squeezed towards its middle. One of 100 would come out at
    // -20, so the height never goes below one pixel.
    snapshot_->setHeight(std::max(rest.height - 2 * INTRO_INSET, 1.0));
    context::STween::go(*snapshot_, INTRO_DURATION, {.y = rest.y, .scaleY = 1, .alpha = 1},
                        {.ease = Ease::QuintOut, .onComplete = pending([this] { settle(); })});
}

void ModalBox::endIntro() {
    // Clearing the member first makes a second call do nothing. The tween is then cancelled before
    // the pixels it moves are disposed of.
    const auto snapshot = std::exchange(snapshot_, nullptr);
    if (!snapshot) return;
    Tween::cancel(*snapshot);
    snapshot->bitmapData().dispose();
    snapshot->removeFromParent();
}

// The common end of the tween, a resize and an intro that ran out of memory, so it must also work
// when there is no snapshot.
void ModalBox::settle() {
    endIntro();
    band_->setVisible(true);
    onSettled();
}

void ModalBox::hide() {
    setVisible(false);
    // Without this, the end of the tween would settle a box that is already hidden, and start the
    // loading spinner again.
    endIntro();
    setButtons({}, 0, false);
    removeAllEventListeners();
}

}  // namespace varnelt::ui
