/*
 * Copies a frame's colours to a fixed size, then turns them into palette indices, both in slices.
 * For each step, `begin` sets the input and goes back to the start, and `process` is repeated
 * until it returns true, carrying on from the stored position. The second step only views its
 * input, which must therefore outlive it.
 */
#include "gif/frame_steps.h"

#include <algorithm>

namespace varnelt::gif {
namespace {

constexpr Rgb WHITE{0xFF, 0xFF, 0xFF};
constexpr std::size_t PIXELS_PER_CLOCK_READING = 1024;
constexpr std::size_t ANSWER_SLOTS = 1 << 20;

/// Made of the components' low bits, so that similar colours never push each other out.
constexpr std::size_t answerSlot(Rgb colour) {
    // Bits 7 + 7 + 6 make a 20-bit slot number. Blue 10 and blue 74 share a slot if red and green
    // are equal.
    return static_cast<std::size_t>((colour.red & 0x7F) << 13 | (colour.green & 0x7F) << 6 | (colour.blue & 0x3F));
}
static_assert(answerSlot(WHITE) == ANSWER_SLOTS - 1);

}  // namespace

void GetImagePixels::begin(const Frame& image, int width, int height) {
    image_ = image;
    width_ = static_cast<std::size_t>(width);
    height_ = static_cast<std::size_t>(height);
    row_ = 0;
    pixels_.clear();
    pixels_.reserve(width_ * height_);
}

bool GetImagePixels::process(const TimeBudget& budget) {
    const auto imageWidth = static_cast<std::size_t>(image_.width);
    return budget.run(row_, height_, 1, [&](std::size_t y) {
        // The new row starts out white, so whatever the image doesn't cover stays white.
        pixels_.resize((y + 1) * width_, WHITE);
        if (y >= static_cast<std::size_t>(image_.height)) return;
        const auto row = image_.pixels.subspan(y * imageWidth, std::min(width_, imageWidth));
        std::ranges::transform(row, &pixels_[y * width_], [](std::uint32_t argb) { return Rgb::fromArgb(argb); });
    });
}

void AnalyzlePixels::begin(std::span<const Rgb> pixels) {
    pixels_ = pixels;
    indexedPixels_.resize(pixels.size());
    position_ = 0;
}

// The table is filled here, not in the constructor, because `map` needs the quantiser steps done
// first; it then serves all later frames.
bool AnalyzlePixels::process(const TimeBudget& budget) {
    // Every slot starts with the true answer for black, so none needs an "empty" mark.
    if (answers_.empty()) answers_.assign(ANSWER_SLOTS, {Rgb{}, nq_.map(Rgb{})});

    return budget.run(position_, pixels_.size(), PIXELS_PER_CLOCK_READING, [this](std::size_t i) {
        const Rgb colour = pixels_[i];
        Answer& answer = answers_[answerSlot(colour)];
        // The whole colour is compared, so a clash costs a new search but never gives a wrong
        // index.
        if (answer.colour != colour) answer = {colour, nq_.map(colour)};
        // Marked per pixel, so the black that fills the table doesn't count as used.
        usedEntry_[answer.index] = true;
        indexedPixels_[i] = answer.index;
    });
}

}  // namespace varnelt::gif
