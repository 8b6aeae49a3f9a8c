/*
 * Runs the training and the index build in slices, keeping all progress in members so that a pause
 * changes nothing in the result. `NQLearn` feeds spread-out pixels to the network while its rates
 * decay; `NQUnbiasNet` turns the neurons into byte colours; `NQInxBuild` sorts these by green;
 * `NQColorMap` puts them back in numbered order. Each step needs the finished output of the ones
 * before, and its `begin` before its first `process`.
 */
#include "gif/quantiser_steps.h"

#include <algorithm>

namespace varnelt::gif {
namespace {

/// Candidate distances between samples. A prime that does not divide the picture visits no pixel twice.
constexpr std::array<std::size_t, 4> PRIMES{499, 491, 487, 503};
/// A smaller picture is learnt from every pixel in turn.
constexpr std::size_t MIN_SAMPLED_PIXELS = PRIMES.back();

constexpr std::size_t CYCLES = 100;
constexpr int BASE_ALPHA_DEC = 30;
constexpr int RADIUS_BIAS_SHIFT = 6;
constexpr int RADIUS_DEC = 30;

constexpr std::size_t SAMPLES_PER_CLOCK_READING = 64;

std::size_t samplingStride(std::size_t pixels) {
    // 998 pixels are a multiple of 499, so the stride is 491. If the first three all divide the
    // count, 503 is taken untested.
    return *std::find_if(PRIMES.begin(), PRIMES.end() - 1, [=](std::size_t prime) { return pixels % prime != 0; });
}

int decayed(int value, double divisor) {
    // Truncation makes a positive value fall by at least 1: 1024 with divisor 30 gives 989.
    return static_cast<int>(value - value / divisor);
}

}  // namespace

void NQLearn::begin() {
    const std::size_t pixels = nq_.picture().size();
    const bool small = pixels < MIN_SAMPLED_PIXELS;
    const int sampleFactor = small ? 1 : nq_.sampleFactor();

    alphadec_ = BASE_ALPHA_DEC + (sampleFactor - 1) / 3;
    samples_ = pixels / static_cast<std::size_t>(sampleFactor);
    // 76800 pixels at factor 10 give 7680 samples and a decay after every 76. The minimum of 1
    // keeps the remainder in `process` from dividing by zero.
    delta_ = std::max<std::size_t>(samples_ / CYCLES, 1);
    stride_ = small ? 1 : samplingStride(pixels);
    pixel_ = 0;
    taken_ = 0;
    setRates(NeuQuant::INIT_ALPHA, NeuQuant::INIT_RAD << RADIUS_BIAS_SHIFT);
}

bool NQLearn::process(const TimeBudget& budget) {
    const auto picture = nq_.picture();
    return budget.run(taken_, samples_, SAMPLES_PER_CLOCK_READING, [&](std::size_t sample) {
        learn(picture[pixel_]);
        pixel_ = (pixel_ + stride_) % picture.size();
        // Decays `radius_` and not `rad_`, whose lost fraction would make the neighbourhood shrink
        // too fast.
        if ((sample + 1) % delta_ == 0) setRates(decayed(alpha_, alphadec_), decayed(radius_, RADIUS_DEC));
    });
}

void NQLearn::learn(Rgb colour) {
    constexpr double SCALE = 1 << NeuQuant::NET_BIAS_SHIFT;
    const NeuQuant::Sample sample{colour.red * SCALE, colour.green * SCALE, colour.blue * SCALE};
    // Call once for each sample, as `contest` also updates the frequencies and biases.
    const int winner = nq_.contest(sample);
    nq_.altersingle(alpha_, winner, sample);
    nq_.alterneigh(rad_, winner, sample);
}

void NQLearn::setRates(int alpha, int radius) {
    alpha_ = alpha;
    radius_ = radius;
    // 2048 gives 32 neurons; after one decay, 1979 gives 30. The rate table must be rebuilt with
    // it, because `alterneigh` reads both.
    rad_ = radius >> RADIUS_BIAS_SHIFT;
    nq_.setNeighbourhood(alpha_, rad_);
}

bool NQUnbiasNet::process(const TimeBudget& budget) {
    return budget.run(position_, NeuQuant::NET_SIZE, 1, [this](std::size_t i) {
        const auto component = [&](std::size_t c) {
            // Moves never carry a component past its sample, so it stays within 0..4080 and fits a
            // byte: 1607.9 becomes 1607, then 100.
            return static_cast<std::uint8_t>(static_cast<int>(nq_.network_[c][i]) >> NeuQuant::NET_BIAS_SHIFT);
        };
        nq_.entries_[i] = {{component(0), component(1), component(2)}, static_cast<std::uint8_t>(i)};
    });
}

void NQInxBuild::begin() {
    position_ = 0;
    previouscol_ = 0;
    startpos_ = 0;
}

bool NQInxBuild::process(const TimeBudget& budget) {
    // A selection sort: the order in which it leaves equal greens decides the ties of `NeuQuant::map`.
    const bool sorted = budget.run(position_, NeuQuant::NET_SIZE, 1, [this](std::size_t i) {
        const auto rest = std::span(nq_.entries_).subspan(i);
        std::swap(rest.front(), *std::ranges::min_element(rest, {}, [](auto entry) { return entry.colour.green; }));
        const int green = rest.front().colour.green;
        if (green != previouscol_) closeRun(static_cast<int>(i), green);
    });
    // Fills the index up to green 255. It leaves `previouscol_` at 256, past the table, so `begin`
    // must come before another run.
    if (sorted) closeRun(NeuQuant::NET_SIZE - 1, static_cast<int>(nq_.netindex_.size()));
    return sorted;
}

/// A search for the green of the run starts in the run's middle; one for a green that no neuron has, just after it.
void NQInxBuild::closeRun(int position, int nextGreen) {
    // For sorted greens starting 5, 5, 9, closing the run of 5 at position 2 sets index 5 to 1 and
    // indices 6 to 8 to 2.
    nq_.netindex_[previouscol_] = (startpos_ + position) >> 1;
    for (int green = previouscol_ + 1; green < nextGreen; ++green) nq_.netindex_[green] = position;
    previouscol_ = nextGreen;
    startpos_ = position;
}

bool NQColorMap::process(const TimeBudget& budget) {
    // Sorting moved the entries, so the stored number, not the position, must choose the palette
    // slot that `NeuQuant::map` refers to.
    return budget.run(position_, NeuQuant::NET_SIZE, 1,
                      [this](std::size_t i) { map_[nq_.entries_[i].number] = nq_.entries_[i].colour; });
}

}  // namespace varnelt::gif
