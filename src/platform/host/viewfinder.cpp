/*
 * Runs one camera capture at a time on a panel laid over the stage and reports its outcome through
 * a single callback. The constructor builds the panel, opens the source and starts it; frames then
 * arrive in `show()`, and `shoot()` encodes the latest one and writes it to a file. A photo, a
 * cancel and an acknowledged failure all end in `answer()`, while `fail()` first puts the error on
 * the panel. `done_` doubles as the state: once `answer()` has taken it, later outcomes are
 * dropped. The camera object at the end keeps the latest viewfinder and cancels it before making
 * another.
 */
#include "platform/host/viewfinder.h"

#include <algorithm>

#include "platform/core/trace.h"
#include "platform/display/bitmap.h"
#include "platform/display/stage.h"
#include "platform/host/host_panel.h"
#include "platform/image/codecs.h"
#include "platform/runtime.h"
#include "platform/storage/file_system.h"
#include "platform/text/text_field.h"
#include "platform/time/event_loop.h"

namespace varnelt::inline platform {
namespace {

constexpr Color BACKDROP = 0x000000;
constexpr Color TEXT_COLOR = 0xFFFFFF;
constexpr double BAR_HEIGHT = 200;  ///< In the host panel's units.
constexpr int PHOTO_QUALITY = 90;
/// A camera that sends nothing for this long counts as failed.
constexpr Duration FIRST_FRAME_PATIENCE = 10s;

constexpr const char* STARTING = "Starting the camera...";
constexpr const char* SILENT = "The camera sends no picture.";

/// One capture, from the viewfinder's appearance to its answer.
class Viewfinder final : public Object {
public:
    Viewfinder(FrameSourceOpener& open, Path photo, Callback<Picked> done)
        : photo_(std::move(photo)), done_(std::move(done)) {
        area_ = {0, 0, static_cast<double>(stage().stageWidth()), static_cast<double>(stage().stageHeight())};
        // Claimed before the source is opened, so that the key also dismisses the message shown
        // when opening fails.
        host_panel::takeBackKey(backKey_.pending([this] { backKey(); }));
        panel_ = stage().addChild(host_panel::make(area_, BACKDROP));
        auto source = open();
        if (!source) {
            fail(source.error());
            return;
        }
        source_ = std::move(*source);
        showLive();
        // Both listeners are in place before `start()`, so that a frame or failure sent at once is
        // not missed.
        listen(*source_, FrameSource::FRAME, [this](const BitmapData& frame) { show(frame); });
        listen(*source_, FrameSource::FAILED, [this](const Error& error) { fail(error); });
        loop().after(FIRST_FRAME_PATIENCE, firstFrame_.pending([this] { fail({ErrorCode::Unavailable, SILENT}); }));
        source_->start();
    }

    ~Viewfinder() override { close(); }

    /// The user gave up, or another capture took the camera.
    void cancel() { answer(std::optional<Path>()); }

private:
    void showLive() {
        const Rect picture = pictureArea();
        status_ = host_panel::addMessage(*panel_, picture, STARTING, TEXT_COLOR);
        const double bar = picture.bottom() + host_panel::scaled(BAR_HEIGHT) / 2;
        host_panel::addButton(*panel_, {area_.width / 4, bar}, "Cancel", *this, [this] { cancel(); });
        host_panel::addButton(*panel_, {area_.width * 3 / 4, bar}, "Take photo", *this, [this] { shoot(); });
    }

    // All of the area above the button bar. With an area 960 high and a bar of 200, the picture
    // gets 760 and the buttons are centred at 760 + 100 = 860.
    Rect pictureArea() const { return {0, 0, area_.width, area_.height - host_panel::scaled(BAR_HEIGHT)}; }

    void show(const BitmapData& frame) {
        if (!frame || frame.width() <= 0 || frame.height() <= 0 || !source_) return;
        // Only the wait for the first usable frame is timed; the timer is not set again for later
        // gaps.
        firstFrame_.cancel();
        frame_ = frame;
        if (status_) std::exchange(status_, nullptr)->setVisible(false);
        // Index 0 puts the picture beneath the message and buttons that `showLive()` added
        // earlier.
        if (!picture_) panel_->addChildAt(picture_ = std::make_shared<Bitmap>(BitmapData(), true), 0);
        picture_->setBitmapData(frame);
        const Rect room = pictureArea();
        // The smaller ratio keeps the whole frame visible, and the rest is split evenly. A 640 ×
        // 480 frame in a room of 540 × 760 gets min(0.84375, 1.583) = 0.84375, so it is 540 × 405
        // and stands at (0, 177.5).
        const double scale = std::min(room.width / frame.width(), room.height / frame.height());
        picture_->setScale(scale);
        picture_->setPosition((room.width - frame.width() * scale) / 2, (room.height - frame.height() * scale) / 2);
    }

    void shoot() {
        if (!frame_ || shooting_) return;
        auto photo = encodeJpeg(frame_, PHOTO_QUALITY);
        if (!photo) return fail(photo.error());
        // Never cleared: a successful write closes the viewfinder and a failed one replaces the
        // buttons, so further presses during the write are ignored. Cancelling meanwhile is still
        // possible, and `answer()` then drops the later result.
        shooting_ = true;
        files().writeAtomically(
            photo_, std::move(*photo), pending([this](const Result<void>& written) {
                if (!written)
                    return fail({written.error().code, "The photo cannot be kept: " + written.error().message});
                answer(std::optional<Path>(photo_));
            }));
    }

    /// As the cancel button, or as OK on a message.
    void backKey() {
        if (failure_) return answer(*failure_);
        cancel();
    }

    /// Tells the user, and answers the error when they have read it.
    void fail(const Error& error) {
        trace("The camera failed: " + error.message);
        if (!done_.active()) return;
        firstFrame_.cancel();
        // The camera is released as soon as it fails, not when the user has read the message. With
        // `source_` null, `show()` ignores any further frame.
        source_.reset();
        failure_ = error;
        panel_->removeChildren();
        host_panel::addMessage(*panel_, pictureArea(), error.message, TEXT_COLOR);
        const double bar = pictureArea().bottom() + host_panel::scaled(BAR_HEIGHT) / 2;
        host_panel::addButton(*panel_, {area_.width / 2, bar}, "OK", *this, [this, error] { answer(error); });
    }

    void answer(Picked picked) {
        if (!done_.active()) return;
        // Everything is torn down before the callback is posted, so the caller finds the camera
        // released and may start another capture from it. Posting also keeps the callback out of
        // the button or key handler that led here.
        close();
        loop().post(std::exchange(done_, {}), std::move(picked));
    }

    // Runs from `answer()` and again from the destructor, so each step must tolerate having been
    // done already.
    void close() {
        source_.reset();
        firstFrame_.cancel();
        backKey_.cancel();
        if (panel_ && panel_->parent()) panel_->parent()->removeChild(*panel_);
        panel_.reset();
        picture_.reset();
        frame_ = {};
    }

    Path photo_;
    Callback<Picked> done_;
    Rect area_;
    std::shared_ptr<Sprite> panel_;
    std::shared_ptr<TextField> status_;
    std::shared_ptr<Bitmap> picture_;
    std::shared_ptr<FrameSource> source_;
    BitmapData frame_;
    // Scopes of their own let the timer be cancelled at the first frame while the back key and a
    // pending write stay in force.
    Scope firstFrame_{scope()};
    Scope backKey_{scope()};
    std::optional<Error> failure_;
    bool shooting_ = false;
};

class ViewfinderCamera final : public Camera {
public:
    ViewfinderCamera(FrameSourceOpener open, std::function<Path()> photo)
        : open_(std::move(open)), photo_(std::move(photo)) {}

    void capture(Callback<Picked> done) override {
        // The earlier capture answers with no file and lets go of its source before the new one
        // opens. If it has answered already, this does nothing.
        if (viewfinder_) viewfinder_->cancel();
        viewfinder_ = std::make_shared<Viewfinder>(open_, photo_(), std::move(done));
    }

private:
    FrameSourceOpener open_;
    std::function<Path()> photo_;
    std::shared_ptr<Viewfinder> viewfinder_;
};

}  // namespace

std::shared_ptr<Camera> makeViewfinderCamera(FrameSourceOpener open, std::function<Path()> photo) {
    return std::make_shared<ViewfinderCamera>(std::move(open), std::move(photo));
}

}  // namespace varnelt::inline platform
