#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "gif/pixels.h"

namespace varnelt::gif {

using Palette = std::array<Rgb, 256>;

/// The colour quantiser: a chain of 256 neurons, each a colour, which training spreads over the colours of a picture.
/// It has no whole-run operation; the steps in `quantiser_steps.h` drive it, a slice at a time.
///
/// The palette depends on the rounding of every operation, so this module is built without fused multiply-add.
class NeuQuant {
public:
    static constexpr int NET_SIZE = 256;
    /// Colour components are held × 16 during learning.
    static constexpr int NET_BIAS_SHIFT = 4;
    /// The learning rate that moves a neuron all the way to the sample.
    static constexpr int INIT_ALPHA = 1024;
    /// The widest neighbourhood.
    static constexpr int INIT_RAD = NET_SIZE >> 3;

    /// Red, green and blue on the learning scale.
    using Sample = std::array<double, 3>;

    /// Starts from a grey ramp. One pixel in `sampleFactor` is learnt from. `picture` is read only while learning.
    NeuQuant(std::span<const Rgb> picture, int sampleFactor);

    std::span<const Rgb> picture() const { return picture_; }
    int sampleFactor() const { return sampleFactor_; }

    /// The position of the neuron that wins `sample`. A neuron that is often the nearest is handicapped, so that the
    /// others get their turn. Among equals the lowest position wins.
    int contest(const Sample& sample);

    /// Moves neuron `winner` toward `sample` by `alpha` / `INIT_ALPHA` of the way.
    void altersingle(int alpha, int winner, const Sample& sample);

    /// Sets the rates of `alterneigh`: they fall from `alpha` at the winner to nothing at the distance `rad`.
    void setNeighbourhood(int alpha, int rad);

    /// Moves the neurons that are less than `rad` from `winner` along the chain toward `sample`.
    void alterneigh(int rad, int winner, const Sample& sample);

    /// The palette index nearest to `colour` by the sum of absolute differences. Valid after the index build.
    std::uint8_t map(Rgb colour) const;

private:
    friend class NQUnbiasNet;
    friend class NQInxBuild;
    friend class NQColorMap;

    template <typename T>
    using PerNeuron = std::array<T, NET_SIZE>;

    /// A neuron that has finished learning. Its number is its old place in the chain, and its palette index.
    struct Entry {
        Rgb colour;
        std::uint8_t number = 0;
    };

    void moveToward(int neuron, const Sample& sample, double rate, double scale);

    std::span<const Rgb> picture_;
    int sampleFactor_;

    /// One array for each component, so that the compiler can vectorise `contest`.
    std::array<PerNeuron<double>, 3> network_;
    PerNeuron<int> freq_;
    PerNeuron<int> bias_{};
    std::array<int, INIT_RAD> radpower_{};

    /// Filled by unbiasing, and sorted by green by the index build.
    PerNeuron<Entry> entries_;
    /// For each green value, the position in `entries_` where a search starts.
    std::array<int, 256> netindex_{};
};

}  // namespace varnelt::gif
