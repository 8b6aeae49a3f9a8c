/*
 * Writes an animated GIF piece by piece on the event loop. Frames come ready-made through
 * `encode`, or from a timer's snapshots through `writeFromDO`; both ways fill `queue_` and then
 * call `begin`, which starts the encoder and the ticker. Each tick hands over a frame if the
 * encoder is idle and runs one slice, until the queue is used up. The end is told by
 * `WRITE_COMPLETE` or, through `fail`, by `ERROR`.
 */
#include "gif/gif_async_writer.h"

#include <new>
#include <utility>

#include "gif/dither.h"
#include "platform/core/account.h"
#include "platform/display/display_object.h"
#include "platform/time/event_loop.h"

namespace varnelt::gif {
namespace {

constexpr int ENCODE_SAMPLE_FACTOR = 6;
constexpr int CAPTURE_SAMPLE_FACTOR = 1;
constexpr int CAPTURE_DITHER_LEVELS = 12;
constexpr int LOOP_FOR_EVER = 0;
// Leaves a twentieth of the period to other work: a period of 40 ms would give slices of 38 ms.
constexpr double SHARE_OF_FRAME_PERIOD = 0.95;

std::chrono::milliseconds wholeMilliseconds(Duration duration) {
    return std::chrono::floor<std::chrono::milliseconds>(duration);
}

std::chrono::milliseconds readLoopClock() {
    return wholeMilliseconds(loop().workTime());
}

// Works on a copy of the pixels and writes it back row by row, the order in which `Dither` reads
// them.
void dither(BitmapData& bitmap) {
    std::vector<Argb> pixels = bitmap.pixels();
    Dither(CAPTURE_DITHER_LEVELS).apply(pixels, bitmap.width());
    auto pixel = pixels.begin();
    for (int y = 0; y < bitmap.height(); ++y) {
        for (int x = 0; x < bitmap.width(); ++x) bitmap.setPixel(x, y, *pixel++);
    }
}

}  // namespace

GIFAsyncWriter::GIFAsyncWriter() : encoder_(readLoopClock), slice_(GIFEncoder::DEFAULT_BUDGET) {
    answerRunningOut();
}

// The encoder and `slice_` get the same budget, so `tick` weighs the reading of pixels against the
// true length of a slice.
GIFAsyncWriter::GIFAsyncWriter(const Stage&)
    : encoder_(readLoopClock, wholeMilliseconds(FRAME_PERIOD * SHARE_OF_FRAME_PERIOD)),
      slice_(wholeMilliseconds(FRAME_PERIOD * SHARE_OF_FRAME_PERIOD)) {
    answerRunningOut();
}

void GIFAsyncWriter::answerRunningOut() {
    // A frame, a slice or a snapshot that finds no memory ends the write in `ERROR`.
    scope().whenMemoryRunsOut([this] { fail(); });
}

void GIFAsyncWriter::encode(const std::vector<BitmapData>& frames, Duration delay) {
    queue_.assign(frames.begin(), frames.end());
    begin(delay, ENCODE_SAMPLE_FACTOR);
}

// An earlier write is stopped first, because `takeSnapshot` counts the queue to know when it has
// enough frames. The timer's callback shares ownership of `source`, which keeps it alive between
// snapshots.
void GIFAsyncWriter::writeFromDO(std::shared_ptr<const DisplayObject> source, const Capture& capture) {
    stop();
    framesCount_ = capture.frames;
    snapshotTimer_.emplace(capture.delay);
    snapshotTimer_->start(pending([this, source = std::move(source), capture] { takeSnapshot(*source, capture); }));
}

void GIFAsyncWriter::takeSnapshot(const DisplayObject& source, const Capture& capture) {
    // A width or height of 0 means the source's own, read anew for each snapshot.
    auto snapshot = BitmapData::transparent(capture.size.width > 0 ? capture.size.width : source.width(),
                                            capture.size.height > 0 ? capture.size.height : source.height());
    if (!snapshot) return fail();
    // An offset of (10, 20) brings the source's point (10, 20) to the snapshot's top left corner.
    snapshot->draw(source, {.matrix = Matrix{}.translate(-capture.offset.x, -capture.offset.y)});
    dither(*snapshot);
    queue_.push_back(*snapshot);

    // Encoding starts only after the last snapshot: with 3 frames, the first two calls return
    // here.
    if (std::ssize(queue_) < capture.frames) return;
    snapshotTimer_->stop();
    begin(capture.delay, CAPTURE_SAMPLE_FACTOR);
}

// Ends snapshots and encoding alike and may be called when neither runs. The encoder stops before
// `currentPixels_` is freed, since its frame refers to those pixels.
void GIFAsyncWriter::stop() {
    if (snapshotTimer_) snapshotTimer_->stop();
    ticker_.stop();
    encoder_.stop();
    for (BitmapData& frame : queue_) frame.dispose();
    queue_.clear();
    current_ = {};
    currentPixels_ = std::vector<Argb>();
}

void GIFAsyncWriter::begin(Duration delay, int sampleFactor) {
    encoder_.setDelay(wholeMilliseconds(delay));
    encoder_.setQuality(sampleFactor);
    encoder_.setRepeat(LOOP_FOR_EVER);
    encoder_.start();
    if (!queue_.empty()) takeNextFrame();
    // The frames are the work of whoever asked for the GIF (a save's, of its picture), not of the picture on the stage.
    ticker_.start(pending([this, account = Charging::current()] {
        const ChargedTurn turn(account);
        tick();
    }));
}

void GIFAsyncWriter::takeNextFrame() {
    current_ = std::move(queue_.front());
    queue_.pop_front();
}

void GIFAsyncWriter::tick() {
    try {
        if (encoder_.state() == ProcessState::IDLE) {
            // Still no frame here means that `begin` found the queue empty, so encoding an empty
            // list ends in `ERROR` on a tick, not within the call.
            if (!current_) return fail();
            const Duration taking = loop().workTime();
            // Held in a member because the encoder reads these pixels over several ticks.
            currentPixels_ = current_.pixels();
            encoder_.addFrame({current_.width(), current_.height(), currentPixels_});
            // Reading a large frame's pixels takes a good part of a tick; its first slice then waits for the next.
            if (loop().workTime() - taking > slice_ / 2) return;
        }
        const Duration slicing = loop().workTime();
        const bool done = encoder_.runSlice();
        // The slice is its time's work, so that the account looks at its time here, and may stop the write.
        chargeWork(std::chrono::duration_cast<std::chrono::nanoseconds>(loop().workTime() - slicing).count() *
                   (Account::Allowance::SECOND / 1'000'000'000));
        // The encoder is then no longer idle, so the next tick goes straight to another slice of
        // the same frame.
        if (!done) return;
    } catch (const std::bad_alloc&) {
        return fail();
    }
    completeFrame();
}

void GIFAsyncWriter::completeFrame() {
    if (queue_.empty()) {
        encoder_.finish();
        // Everything is cleared before the event goes out, so a listener may start a new write
        // from its handler without having it stopped here.
        stop();
        dispatch(GIFEvent::WRITE_COMPLETE);
    } else {
        // Taken before the event for the same reason: if a listener stops the write, nothing is
        // put back afterwards.
        takeNextFrame();
        dispatch(GIFEvent::WRITE_FRAME_COMPLETE);
    }
}

void GIFAsyncWriter::fail() {
    stop();
    dispatch(ERROR);
}

}  // namespace varnelt::gif
