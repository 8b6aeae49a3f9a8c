/*
 * Plays a user for a test: it turns calls into touches, keys and host events, then lets the app
 * react. A gesture gets its point from aimAt, which first cancels an open host dialog, and goes
 * through touchDown, touchMove and touchUp to the touch router. finger_ remembers where the first
 * finger is between those calls, so a press must come before a move or a release, and a new press
 * needs a release first. Gestures end in finishAction, which settles the app or, with autoSettle_
 * off, advances the clock by nothing.
 */
#include "support/driver.h"

#include <fstream>

#include "platform/core/arithmetic.h"
#include "platform/host/host_panel.h"
#include "platform/image/codecs.h"
#include "platform/input/touch_router.h"
#include "platform/render/renderer.h"
#include "platform/text/text_input.h"
#include "platform/text/text_overlay.h"
#include "support/layout_check.h"

namespace varnelt::test {
namespace {

constexpr int FIRST_FINGER = 0;
constexpr int SECOND_FINGER = 1;
constexpr Duration TAP_TIME = 2 * FRAME_PERIOD;
constexpr int PINCH_FRAMES = 18;
/// From the centre to each finger, at the start.
constexpr double PINCH_RADIUS_INCHES = 0.125;

template <class T>
T orFail(Result<T> result) {
    if (!result) throw DriverError(result.error().message);
    return std::move(*result);
}

/// How many bytes the first character of UTF-8 text takes.
std::size_t firstCharacterSize(std::string_view text) {
    // Starting at 1 keeps type() moving forward even on a stray continuation byte. For "é!" the
    // bytes are C3 A9 21: A9 masks to 0x80 and is taken in, 21 does not, so the size is 2.
    std::size_t size = 1;
    while (size < text.size() && (text[size] & 0xC0) == 0x80) ++size;
    return size;
}

}  // namespace

void Driver::tap(const Target& target) {
    hold(target, TAP_TIME);
}

void Driver::doubleTap(const Target& target) {
    // Aimed once, so the second tap lands on the same spot even if the first has moved or removed
    // the target.
    const Point position = aimAt(target);
    for (int taps = 0; taps < 2; ++taps) {
        touchDown(position);
        run_.advance(TAP_TIME);
        touchUp();
        run_.advance(TAP_TIME);
    }
    finishAction();
}

void Driver::hold(const Target& target, Duration duration) {
    touchDown(aimAt(target));
    run_.advance(duration);
    release();
}

void Driver::drag(const Target& from, Point to, Duration duration) {
    const Point start = aimAt(from);
    // At least one frame, so a drag of zero time still moves to its end before it lifts.
    const int frames = std::max(1, roundHalfUp(duration / FRAME_PERIOD));
    touchDown(start);
    for (int frame = 1; frame <= frames; ++frame) {
        // With 4 frames the finger goes a quarter, a half and three quarters of the way; the last
        // step takes `to` itself, so rounding cannot miss it.
        touchMove(frame == frames ? to : start + (to - start) * (double(frame) / frames));
        run_.nextFrame();
    }
    release();
}

void Driver::press(const Target& target) {
    touchDown(aimAt(target));
    finishAction();
}

void Driver::move(Point to) {
    touchMove(to);
    finishAction();
}

void Driver::release() {
    touchUp();
    finishAction();
}

void Driver::pinch(Point center, double scale, double degrees) {
    if (!(scale > 0)) throw DriverError("a pinch needs a scale above 0");
    const auto armAt = [&](double progress) {
        // The scale grows by an equal factor each frame, not an equal amount: for a scale of 4,
        // frame 9 of 18 has pow(4, 0.5) = 2. Fractional powers need a positive base, hence the
        // check above.
        const Matrix turn = Matrix{}.scale(std::pow(scale, progress)).rotate(toRadians(degrees * progress));
        return turn.mapVector({PINCH_RADIUS_INCHES * device().dpi, 0});
    };
    center = aimAt(center);
    touchDown(center - armAt(0));
    touchRouter().press({SECOND_FINGER, center + armAt(0)});
    for (int frame = 1; frame <= PINCH_FRAMES; ++frame) {
        const Point arm = armAt(double(frame) / PINCH_FRAMES);
        // release() lifts the first finger at finger_, so it has to follow this move, which does
        // not go through touchMove.
        finger_ = center - arm;
        touchRouter().move({{FIRST_FINGER, center - arm}, {SECOND_FINGER, center + arm}});
        run_.nextFrame();
    }
    touchRouter().release({SECOND_FINGER, center + armAt(1)});
    release();
}

void Driver::wheel(const Target& target, Point drag, double scale) {
    touchRouter().turnWheel(aimAt(target), drag, scale, 0);
    finishAction();
}

void Driver::type(std::string_view text) {
    while (!text.empty()) {
        const std::size_t size = firstCharacterSize(text);
        if (!textOverlay().type(text.substr(0, size))) failOnScreen("there is no text input to type into");
        text.remove_prefix(size);
        run_.advance({});
    }
    finishAction();
}

void Driver::back() {
    if (run_.fakes().picker->open()) return pick({});
    host_panel::pressBackKey();
    finishAction();
}

void Driver::backCloses(const Target& shown, const Target& beneath) {
    // Without this, a target that never showed would pass for one that the back key closed.
    see(shown);
    back();
    absent(shown);
    absent(beneath);
}

void Driver::closeWindow() {
    runtime().requestQuit(QuitReason::WindowClosed);
    finishAction();
}

void Driver::pick(const Path& file) {
    run_.fakes().picker->answer(file.empty() ? std::nullopt : std::optional(std::filesystem::absolute(file)));
    finishAction();
}

void Driver::wait(Duration duration) {
    run_.advance(duration);
    if (autoSettle_) run_.settle();
}

void Driver::settle() {
    run_.nextFrame();  // For whoever watches the pointer from frame to frame.
    run_.settle();
}

void Driver::see(const Target& target) const {
    sight(target);
}

void Driver::absent(const Target& target) const {
    if (sees(target)) failOnScreen(target.describe() + " is on screen");
}

void Driver::check() const {
    const std::vector<LayoutFault> faults = unallowedLayoutFaults();
    if (faults.empty()) return;
    std::string list = std::to_string(faults.size()) + (faults.size() == 1 ? " fault" : " faults") + " of layout:";
    for (const LayoutFault& fault : faults) list += "\n  " + fault.describe();
    failOnScreen(list);
}

bool Driver::canReach(const Target& target) const {
    const auto sighting = target.find();
    return sighting && reachable(*sighting);
}

BitmapData Driver::picture() const {
    BitmapData picture = orFail(Renderer().snapshot(stage()));
    for (const TextInput* input : textOverlay().showing()) {
        const BitmapData text = input->snapshot().orEmpty();
        picture.copyPixels(text, text.rect(), input->viewport().topLeft(), CopyMode::Merge);
    }
    return picture;
}

void Driver::shot(const Path& file) const {
    // Not through `files()`, whose steps a test may be counting.
    const Bytes png = orFail(encodePng(picture()));
    // The flush brings a failed write to light here; left to the destructor, it would pass
    // unnoticed. A file that did not open fails the same test.
    if (!(std::ofstream(file, std::ios::binary) << asText(png) << std::flush)) {
        throw DriverError("cannot write " + file.string());
    }
}

void Driver::failOnScreen(const std::string& problem) {
    throw DriverError(problem + "\nOn screen:\n" + describeScreen());
}

Sighting Driver::sight(const Target& target) const {
    const auto sighting = target.find();
    if (!sighting) failOnScreen(target.describe() + " is not on screen");
    return *sighting;
}

Point Driver::aimAt(const Target& target) {
    // The host's dialogs are modal: a user who touches the app again has dismissed it.
    if (run_.fakes().picker->open()) pick({});
    // Looked up after the dialog is gone, since dismissing it may change what is on screen.
    return sight(target).rect.center();
}

void Driver::touchDown(Point position) {
    if (finger_) throw DriverError("the finger is down already");
    finger_ = position;
    // The text overlay gets the first chance, and the router sees the press only if the overlay
    // declines. finger_ is set either way, so touchUp is accepted after both.
    if (!textOverlay().tap(position)) touchRouter().press({FIRST_FINGER, position});
}

void Driver::touchMove(Point position) {
    if (!finger_) throw DriverError("the finger is not down");
    finger_ = position;
    touchRouter().move({{FIRST_FINGER, position}});
}

void Driver::touchUp() {
    if (!finger_) throw DriverError("the finger is not down");
    // Emptied before the router is called, so the finger counts as up even if the release throws.
    touchRouter().release({FIRST_FINGER, *std::exchange(finger_, {})});
}

void Driver::finishAction() {
    if (autoSettle_) return settle();
    run_.advance({});
}

}  // namespace varnelt::test
