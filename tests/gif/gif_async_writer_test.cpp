/*
 * Drives GIFAsyncWriter through a real Runtime whose clock the tests control, pumping the loop one
 * frame at a time. The fixture's listeners turn each event into a string with the number of frames
 * complete at that moment, so one comparison checks the kind, order and progress of events. With
 * the clock's step at 0 no time passes during work; a step of 1ms makes a frame spread over
 * several ticks.
 */
#include "gif/gif_async_writer.h"

#include <gtest/gtest.h>

#include <string>

#include "decoder.h"
#include "encoding.h"
#include "platform/core/account.h"
#include "platform/display/bitmap.h"
#include "platform/runtime.h"

namespace varnelt::gif::test {
namespace {

constexpr Color RED = 0xFF0000;

/// Moves on by `step` at each reading, as if work took time.
struct SteppingClock : Clock {
    // Reading the clock is what moves it, hence the mutable now in a const method.
    Duration elapsed() const override { return now += step; }
    std::int64_t epochMilliseconds() const override { return 0; }

    mutable Duration now{};
    Duration step{};
};

class GIFAsyncWriterTest : public testing::Test {
protected:
    using Events = std::vector<std::string>;

    GIFAsyncWriterTest() {
        record(GIFEvent::WRITE_FRAME_COMPLETE, "frame");
        record(GIFEvent::WRITE_COMPLETE, "done");
        record(ERROR, "error");
    }

    void record(const Event<>& event, const std::string& name) {
        // The count is read when the event fires, not when the listener is added, and needs writer
        // to be set then.
        writer->addEventListener(event, runtime.scope().pending([this, name] {
            events.push_back(name + " " + std::to_string(writer->framesComplete()));
        }));
    }

    static std::vector<BitmapData> redFrames(int count) {
        std::vector<BitmapData> frames;
        for (int i = 0; i < count; ++i) frames.push_back(*BitmapData::opaque(40, 30, RED));
        return frames;
    }

    static void runFrames(int count) {
        for (int i = 0; i < count; ++i) loop().runFrame();
    }

    // Declared before runtime, which takes it at construction. The constructor body in turn needs
    // both runtime and writer.
    std::shared_ptr<SteppingClock> clock = std::make_shared<SteppingClock>();
    Runtime runtime{{.clock = clock}};
    std::shared_ptr<GIFAsyncWriter> writer = std::make_shared<GIFAsyncWriter>();
    Events events;
};

TEST_F(GIFAsyncWriterTest, CompletesOneFrameInATickAndLeavesTheFramesToTheCaller) {
    auto frames = redFrames(3);
    // The first and last frames are made to differ from the middle one, so the stream comparison
    // also notices frames in the wrong order.
    frames[0].fillRect({0, 0, 40, 15}, 0xFF0000FF);
    frames[2].fillRect(frames[2].rect(), 0xFF0000FF);
    writer->encode(frames, 100ms);
    EXPECT_TRUE(events.empty());
    runFrames(1);
    EXPECT_EQ(events, Events{"frame 1"});
    runFrames(5);
    // The last frame is reported as "done 3" alone, without a "frame 3" before it.
    EXPECT_EQ(events, (Events{"frame 1", "frame 2", "done 3"}));
    EXPECT_FALSE(loop().wantsFrame());

    writer->stop();
    std::vector<Picture> pictures;
    for (const BitmapData& frame : frames) pictures.push_back({frame.width(), frame.height(), frame.pixels()});
    // Frames and stream are both read after stop(), so stopping a finished writer must leave them
    // intact.
    EXPECT_EQ(writer->stream(), encode(pictures));
}

TEST_F(GIFAsyncWriterTest, StopInMidFrameIsSilentAndDisposesOfTheQueue) {
    clock->step = 1ms;
    const auto frames = redFrames(3);
    writer->encode(frames, 100ms);
    runFrames(2);
    writer->stop();
    runFrames(200);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(loop().wantsFrame());
    EXPECT_TRUE(frames[0]);
    // Only the two frames still waiting are disposed of; the one being encoded stays valid.
    EXPECT_FALSE(frames[1] || frames[2]);
}

TEST_F(GIFAsyncWriterTest, AListenerMayDropTheWriter) {
    // Added after the fixture's recorder, which calls through writer and so has to run before this
    // reset.
    writer->addEventListener(GIFEvent::WRITE_FRAME_COMPLETE, runtime.scope().pending([this] { writer.reset(); }));
    writer->encode(redFrames(3), 100ms);
    runFrames(5);
    EXPECT_EQ(events, Events{"frame 1"});
}

TEST_F(GIFAsyncWriterTest, AnEmptyListEndsInOneErrorOnALaterTick) {
    writer->encode({}, 100ms);
    EXPECT_TRUE(events.empty());
    runFrames(3);
    EXPECT_EQ(events, Events{"error 0"});
}

TEST_F(GIFAsyncWriterTest, FramesDisposedUnderItEndInAnError) {
    clock->step = 1ms;
    auto frames = redFrames(2);
    writer->encode(frames, 100ms);
    runFrames(1);
    for (BitmapData& frame : frames) frame.dispose();
    runFrames(200);
    // The first frame is still unfinished when its bitmap is disposed, yet it completes; the error
    // comes with the second, so the count stays at 1.
    EXPECT_EQ(events, (Events{"frame 1", "error 1"}));
}

TEST_F(GIFAsyncWriterTest, ItsFramesAreTheWorkOfWhoeverAskedForTheGifWhoseSpentAllowanceEndsItInAnError) {
    clock->step = 1ms;
    const auto account = Account::make({.memory = 1 << 30, .work = 1, .what = "the save"});
    {
        // The scope closes before any tick runs, so the later work can reach this account only if
        // encode() took note of it.
        const Charging charging(account);
        writer->encode(redFrames(3), 100ms);
    }
    runFrames(10);
    EXPECT_EQ(events, Events{"error 0"});
    EXPECT_TRUE(account->refused());
}

TEST_F(GIFAsyncWriterTest, CapturesAnObjectOnATimerWithItsOffset) {
    BitmapData picture = *BitmapData::opaque(8, 4, 0x0000FF);
    picture.fillRect({4, 0, 4, 4}, 0xFFFF0101);  // Dithering takes it to pure red.
    // Without the offset the blue half would be captured. The height of 0 comes out as the
    // object's own 4 rows.
    writer->writeFromDO(std::make_shared<Bitmap>(picture), {.frames = 2, .size = {4, 0}, .offset = {4, 0}});
    for (int i = 0; i < 6; ++i) {
        // The step is 0 here, so time has to be moved by hand for the capture timer to come due.
        clock->now += 100ms;
        loop().runReady();
        runFrames(1);
    }
    EXPECT_EQ(events, (Events{"frame 1", "done 2"}));
    EXPECT_EQ(decode(writer->stream()).images.at(1).pixels, plain(4, 4, opaqueArgb(RED)).pixels);
}

}  // namespace
}  // namespace varnelt::gif::test
