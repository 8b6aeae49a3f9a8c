#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "gif/gif_encoder.h"
#include "platform/core/object.h"
#include "platform/image/bitmap_data.h"
#include "platform/time/timer.h"

namespace varnelt::inline platform {
class Stage;
}

namespace varnelt::gif {

struct GIFEvent {
    /// After each frame but the last.
    static constexpr Event<> WRITE_FRAME_COMPLETE{"WriteFrameComplete"};
    /// After the last frame and the trailer.
    static constexpr Event<> WRITE_COMPLETE{"GIFEventWriteComplete"};
    // Declared for reading GIFs, which nothing does.
    static constexpr Event<> READ_COMPLETE{"GIFEventComplete"};
    static constexpr Event<> READ_FRAME_COMPLETE{"GIFEventReadFrame"};
    /// What the encoder calls a frame that it has finished; `GIFEncoder::runSlice` answers it by returning true.
    static constexpr Event<> FRAME_ENCODE_COMPLETE{"GifEncoderFrameEncodeComplete"};
};

/// What `GIFAsyncWriter::writeFromDO` records.
struct Capture {
    int frames = 9;
    Duration delay = 100ms;
    /// A side of 0 means the object's own.
    Size size;
    /// The point of the object that lands on the top left corner.
    Point offset;
};

/// Turns bitmaps into one GIF that loops for ever. It works in slices on frame ticks, so the screen stays live, and
/// completes at most one frame in a tick. Hold it by `std::shared_ptr`; one writer makes one GIF.
///
/// Unless it is stopped or dropped, a write ends on a later tick in `GIFEvent::WRITE_COMPLETE`, or else in `ERROR`:
/// there were no frames, one was disposed before its turn, or memory ran out.
class GIFAsyncWriter : public Object {
public:
    /// Works for 30 ms in each tick.
    GIFAsyncWriter();
    /// Works for a little less than the stage's frame period in each tick.
    explicit GIFAsyncWriter(const Stage& stage);

    /// Each frame shows for `delay`. The frames, all of one size, stay shared with the caller.
    void encode(const std::vector<BitmapData>& frames, Duration delay);

    /// Takes a dithered snapshot of `source` after each delay, and then encodes them.
    void writeFromDO(std::shared_ptr<const DisplayObject> source, const Capture& capture = {});

    /// Ends the write with no further event, and disposes of the frames still queued. Harmless at any time.
    void stop();

    int framesComplete() const { return encoder_.frameComplete(); }
    /// The number of frames asked of `writeFromDO`.
    int framesCount() const { return framesCount_; }
    /// The whole GIF, from `GIFEvent::WRITE_COMPLETE` on.
    const Stream& stream() const { return encoder_.stream(); }

private:
    void takeSnapshot(const DisplayObject& source, const Capture& capture);
    void begin(Duration delay, int sampleFactor);
    void takeNextFrame();
    void tick();
    void completeFrame();
    void fail();
    void answerRunningOut();

    GIFEncoder encoder_;
    /// How long the encoder works in a tick.
    Duration slice_;
    std::deque<BitmapData> queue_;
    BitmapData current_;
    std::vector<Argb> currentPixels_;  ///< The encoder borrows them.
    FrameTicker ticker_;
    std::optional<Timer> snapshotTimer_;
    int framesCount_ = 0;
};

}  // namespace varnelt::gif
