/*
 * Takes frames one at a time through a state machine that reads the pixels, reduces them to
 * palette indices and appends the compressed image to a byte stream. `addFrame` only sets the
 * machine going; `runSlice` repeats `step` until the frame is done or the budget is spent, and
 * `state_` lets the next call resume there. The first frame trains the palette, and once
 * `colorTab_` is set, later frames skip the training. `start` must come before the frames and
 * `finish` after the last one.
 */
#include "gif/gif_encoder.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <utility>

#include "gif/blocks.h"
#include "gif/lzw_encoder.h"

namespace varnelt::gif {
namespace {

constexpr int FALLBACK_WIDTH = 320;
constexpr int FALLBACK_HEIGHT = 240;

int squaredDistance(Rgb a, Rgb b) {
    const auto square = [](int value) { return value * value; };
    return square(a.red - b.red) + square(a.green - b.green) + square(a.blue - b.blue);
}

bool hasPixels(const Frame& frame) {
    // Dividing avoids an overflow of width × height, and testing the width first rules out a
    // division by zero. For a 3 × 2 frame, 5 pixels make 5 / 3 = 1 whole row and are refused.
    return frame.width > 0 && frame.height > 0 && std::ssize(frame.pixels) / frame.width >= frame.height;
}

}  // namespace

GIFEncoder::GIFEncoder(ReadClock clock, std::chrono::milliseconds budget) : clock_(std::move(clock)), budget_(budget) {}

void GIFEncoder::setDelay(std::chrono::milliseconds delay) {
    // Adding 5 rounds to the nearest hundredth: 44 ms gives 4, 45 ms gives 5.
    delay_ = static_cast<int>((delay.count() + 5) / 10);
}

void GIFEncoder::setRepeat(int count) {
    if (count >= 0) repeat_ = count;
}

void GIFEncoder::setQuality(int sampleFactor) {
    sample_ = std::max(sampleFactor, 1);
}

void GIFEncoder::setSize(int width, int height) {
    // From `GET_PIXELS_BEGIN` on, the pixels and blocks are made for this size, so it must hold
    // for the rest of the stream.
    if (started_ && (frameComplete_ > 0 || state_ > ProcessState::FRAME_BEGIN)) return;
    // Each side falls back on its own: 0 × 50 becomes 320 × 50.
    size_ = {width < 1 ? FALLBACK_WIDTH : width, height < 1 ? FALLBACK_HEIGHT : height};
}

void GIFEncoder::start() {
    stop();
    frameComplete_ = 0;
    out_.clear();
    writeHeader(out_);
    started_ = true;
}

void GIFEncoder::addFrame(const Frame& frame) {
    if (!started_ || !hasPixels(frame)) throw std::logic_error("Please call start method before calling addFrame");
    if (state_ != ProcessState::IDLE) throw std::logic_error("The previous frame is not complete");
    image_ = frame;
    // `start` leaves `size_` alone, so a second stream keeps the size of the one before unless
    // `setSize` changes it.
    if (!size_) setSize(frame.width, frame.height);
    state_ = ProcessState::FRAME_BEGIN;
}

bool GIFEncoder::runSlice() {
    if (state_ == ProcessState::IDLE) return false;
    const TimeBudget budget(clock_, budget_);
    // The budget is tested last, so a call with a frame under way runs at least one step.
    do {
        state_ = step(budget);
    } while (state_ != ProcessState::IDLE && !budget.spent());
    return state_ == ProcessState::IDLE;
}

/// Runs the step of the current state and returns the next state.
ProcessState GIFEncoder::step(const TimeBudget& budget) {
    using enum ProcessState;
    // An unfinished task leaves the state unchanged, so the next step calls `process` again
    // without a new `begin`.
    const auto work = [&](auto& task, ProcessState end) { return task.process(budget) ? end : state_; };

    switch (state_) {
        case IDLE: break;
        case FRAME_BEGIN: return GET_PIXELS_BEGIN;

        case GET_PIXELS_BEGIN: getPixels_.begin(image_, size_->width, size_->height); return GET_PIXELS_PROCESS;
        case GET_PIXELS_PROCESS: return work(getPixels_, GET_PIXELS_END);
        case GET_PIXELS_END: return ANALYZE_PIXELS_BEGIN;

        case ANALYZE_PIXELS_BEGIN:
            // The analyser is kept from frame to frame, because its trained network serves the
            // later frames too.
            if (!colorTab_) analyze_ = std::make_unique<AnalyzlePixels>(getPixels_.pixels(), sample_);
            analyze_->begin(getPixels_.pixels());
            return colorTab_ ? ANALYZE_PIXELS_PROCESS : NQ_LEARN_BEGIN;

        case NQ_LEARN_BEGIN: analyze_->learn().begin(); return NQ_LEARN_PROCESS;
        case NQ_LEARN_PROCESS: return work(analyze_->learn(), NQ_LEARN_END);
        case NQ_LEARN_END: return NQ_UNBIASNET_BEGIN;

        case NQ_UNBIASNET_BEGIN: analyze_->unbiasNet().begin(); return NQ_UNBIASNET_PROCESS;
        case NQ_UNBIASNET_PROCESS: return work(analyze_->unbiasNet(), NQ_UNBIASNET_END);
        case NQ_UNBIASNET_END: return NQ_INXBUILD_BEGIN;

        case NQ_INXBUILD_BEGIN: analyze_->inxBuild().begin(); return NQ_INXBUILD_PROCESS;
        case NQ_INXBUILD_PROCESS: return work(analyze_->inxBuild(), NQ_INXBUILD_END);
        case NQ_INXBUILD_END: return NQ_COLORMAP_BEGIN;

        case NQ_COLORMAP_BEGIN: analyze_->colorMap().begin(); return NQ_COLORMAP_PROCESS;
        case NQ_COLORMAP_PROCESS: return work(analyze_->colorMap(), NQ_COLORMAP_END);
        case NQ_COLORMAP_END: return ANALYZE_PIXELS_PROCESS;

        case ANALYZE_PIXELS_PROCESS: return work(*analyze_, ANALYZE_PIXELS_END);
        // The analyser was given these pixels to work on, so they are released only after its last
        // step.
        case ANALYZE_PIXELS_END: getPixels_.release(); return AFTER_ANALYZE;

        case AFTER_ANALYZE: writeFrameBlocks(); return WRITE_PIXELS_BEGIN;
        case WRITE_PIXELS_BEGIN:
            WritePixels(size_->width, size_->height, analyze_->indexedPixels(), COLOR_DEPTH).encode(out_);
            return LZW_COMPRESS_END;
        case LZW_COMPRESS_END: ++frameComplete_; break;
    }
    return IDLE;
}

void GIFEncoder::writeFrameBlocks() {
    // Must be read before `colorTab_` is filled below. The first frame hands the palette to
    // `writeScreen`, later ones to `writeImageDescriptor`.
    const bool firstFrame = !colorTab_;
    if (firstFrame) {
        colorTab_ = analyze_->colorMap().map();
        writeScreen(out_, size_->width, size_->height, *colorTab_);
        // Tests whether a count was set, not its value, so a count of 0 still writes the
        // extension.
        if (repeat_) writeLoopExtension(out_, *repeat_);
    }
    writeGraphicControl(out_, delay_);
    writeImageDescriptor(out_, size_->width, size_->height, firstFrame ? nullptr : &*colorTab_);
}

bool GIFEncoder::finish() {
    // Clearing the flag makes a second call return false, so each `start` gets at most one
    // trailer.
    if (!std::exchange(started_, false)) return false;
    writeTrailer(out_);
    return true;
}

void GIFEncoder::stop() {
    started_ = false;
    state_ = ProcessState::IDLE;
    getPixels_.release();
    // The analyser and the palette go together, since `findClosest` relies on `analyze_` whenever
    // `colorTab_` is set.
    analyze_.reset();
    colorTab_.reset();
}

std::optional<int> GIFEncoder::findClosest(Rgb colour) const {
    if (!colorTab_) return std::nullopt;
    int closest = 0;
    int best = std::numeric_limits<int>::max();
    for (std::size_t i = 0; i < colorTab_->size(); ++i) {
        const int distance = squaredDistance((*colorTab_)[i], colour);
        // The strict comparison keeps the lowest index among equals. If no entry counts as used,
        // the result is 0.
        if (analyze_->usedEntry(i) && distance < best) {
            best = distance;
            closest = static_cast<int>(i);
        }
    }
    return closest;
}

}  // namespace varnelt::gif
