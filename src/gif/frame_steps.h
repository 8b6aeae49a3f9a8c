#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "gif/quantiser_steps.h"

// The steps that every frame goes through. As with the quantiser's steps, `process` returns true when the step is
// done, and false when the budget ran out first.

namespace varnelt::gif {

/// Copies a frame's colours.
class GetImagePixels {
public:
    /// The copy is `width` × `height` whatever the frame's size: a larger frame is cut, a smaller one padded with
    /// white.
    void begin(const Frame& image, int width, int height);
    bool process(const TimeBudget& budget);

    std::span<const Rgb> pixels() const { return pixels_; }
    void release() { pixels_ = std::vector<Rgb>(); }

private:
    Frame image_;
    std::size_t width_ = 0;
    std::size_t height_ = 0;
    std::size_t row_ = 0;
    std::vector<Rgb> pixels_;
};

/// Holds the quantiser of a whole animation, and turns each frame's colours into palette indices with it.
class AnalyzlePixels {
public:
    /// The four quantiser steps must be run, while `firstFrame` lives, before the first `process`.
    AnalyzlePixels(std::span<const Rgb> firstFrame, int sampleFactor) : nq_(firstFrame, sampleFactor) {}
    AnalyzlePixels(const AnalyzlePixels&) = delete;
    AnalyzlePixels& operator=(const AnalyzlePixels&) = delete;

    NQLearn& learn() { return learn_; }
    NQUnbiasNet& unbiasNet() { return unbiasNet_; }
    NQInxBuild& inxBuild() { return inxBuild_; }
    NQColorMap& colorMap() { return colorMap_; }

    void begin(std::span<const Rgb> pixels);
    bool process(const TimeBudget& budget);

    std::span<const std::uint8_t> indexedPixels() const { return indexedPixels_; }

    /// Whether a pixel of any frame so far was given this palette index.
    bool usedEntry(std::size_t index) const { return usedEntry_[index]; }

private:
    struct Answer {
        Rgb colour;
        std::uint8_t index = 0;
    };

    NeuQuant nq_;
    NQLearn learn_{nq_};
    NQUnbiasNet unbiasNet_{nq_};
    NQInxBuild inxBuild_{nq_};
    NQColorMap colorMap_{nq_};

    /// Answers of `NeuQuant::map`, kept because the frames of an animation share most of their colours.
    std::vector<Answer> answers_;
    std::array<bool, NeuQuant::NET_SIZE> usedEntry_{};
    std::span<const Rgb> pixels_;
    std::vector<std::uint8_t> indexedPixels_;
    std::size_t position_ = 0;
};

}  // namespace varnelt::gif
