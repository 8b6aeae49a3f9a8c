#pragma once

#include <chrono>
#include <memory>
#include <optional>

#include "gif/frame_steps.h"
#include "gif/pixels.h"
#include "gif/time_budget.h"

namespace varnelt::gif {

/// Where the encoder is within a frame, in the order of passing. Only the first frame passes the `NQ_` states.
enum class ProcessState {
    IDLE = -1,
    FRAME_BEGIN = 1,
    GET_PIXELS_BEGIN = 4,
    GET_PIXELS_PROCESS = 5,
    GET_PIXELS_END = 6,
    ANALYZE_PIXELS_BEGIN = 7,
    NQ_LEARN_BEGIN = 13,
    NQ_LEARN_PROCESS = 14,
    NQ_LEARN_END = 15,
    NQ_UNBIASNET_BEGIN = 25,
    NQ_UNBIASNET_PROCESS = 26,
    NQ_UNBIASNET_END = 27,
    NQ_INXBUILD_BEGIN = 16,
    NQ_INXBUILD_PROCESS = 17,
    NQ_INXBUILD_END = 18,
    NQ_COLORMAP_BEGIN = 28,
    NQ_COLORMAP_PROCESS = 29,
    NQ_COLORMAP_END = 30,
    ANALYZE_PIXELS_PROCESS = 8,
    ANALYZE_PIXELS_END = 9,
    AFTER_ANALYZE = 31,
    WRITE_PIXELS_BEGIN = 10,
    LZW_COMPRESS_END = 24,
};

/// Encodes frames into one GIF89a stream, a slice of work at a time, and knows nothing of the platform:
///
///     encoder.start();
///     for (const Frame& frame : frames) {
///         encoder.addFrame(frame);
///         while (!encoder.runSlice()) letOthersRun();
///     }
///     encoder.finish();
///
/// The palette is learnt from the first frame alone. The bytes never depend on the clock or on the budget.
class GIFEncoder {
public:
    static constexpr std::chrono::milliseconds DEFAULT_BUDGET{30};

    explicit GIFEncoder(ReadClock clock, std::chrono::milliseconds budget = DEFAULT_BUDGET);

    /// How long each frame shows; rounded to hundredths of a second.
    void setDelay(std::chrono::milliseconds delay);

    /// The loop count, 0 meaning for ever; a negative one is ignored. Without one, the animation plays once.
    void setRepeat(int count);

    /// The palette is learnt from one pixel in `sampleFactor`.
    void setQuality(int sampleFactor);

    /// The size of every image, which is otherwise the first frame's. Ignored once work on a frame has begun.
    void setSize(int width, int height);

    /// Begins a new stream with the header. The settings stay.
    void start();

    /// Hands over the next frame, whose pixels must stay in place until it is complete. Throws `std::logic_error` if
    /// the frame is missing, the encoder has not been started, or the previous frame is not complete.
    void addFrame(const Frame& frame);

    /// Works on the current frame until the budget is spent, and returns true if that completed it. Compressing is
    /// never interrupted, so a slice can overrun by the time that takes.
    bool runSlice();

    /// Writes the trailer. Returns false, and writes nothing, if the encoder is not started.
    bool finish();

    /// Abandons any frame under way and frees the working memory. The stream stays as far as it got.
    void stop();

    const Stream& stream() const { return out_; }
    int frameComplete() const { return frameComplete_; }
    ProcessState state() const { return state_; }

    /// The palette entry in use that is nearest to `colour` by squared differences, the lowest among equals. None
    /// until there is a palette.
    std::optional<int> findClosest(Rgb colour) const;

private:
    struct Size {
        int width;
        int height;
    };

    ProcessState step(const TimeBudget& budget);
    void writeFrameBlocks();

    ReadClock clock_;
    std::chrono::milliseconds budget_;

    std::optional<Size> size_;
    std::optional<int> repeat_;
    int delay_ = 0;  ///< In hundredths of a second.
    int sample_ = 10;

    bool started_ = false;
    ProcessState state_ = ProcessState::IDLE;
    int frameComplete_ = 0;
    Frame image_;
    GetImagePixels getPixels_;
    std::unique_ptr<AnalyzlePixels> analyze_;
    std::optional<Palette> colorTab_;  ///< None until the first frame's blocks have been written.
    Stream out_;
};

}  // namespace varnelt::gif
