/*
 * Holds the arithmetic of a self-organising colour network: picking a neuron for a sample, pulling
 * it and its neighbours toward that sample, and looking up the nearest finished colour. During
 * training, `contest` names the winner, then `altersingle` and `alterneigh` move the chain at
 * rates that `setNeighbourhood` prepared. `map` reads other data, `entries_` and `netindex_`,
 * which must have been filled from the trained network first.
 */
#include "gif/neu_quant.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace varnelt::gif {
namespace {

// Frequencies and biases are fixed-point numbers.
constexpr int INT_BIAS_SHIFT = 16;
constexpr int INT_BIAS = 1 << INT_BIAS_SHIFT;
constexpr int GAMMA_SHIFT = 10;
constexpr int BETA_SHIFT = 10;
constexpr int BETA = INT_BIAS >> BETA_SHIFT;
// Shifted down by 12 in `contest`, 65536 becomes 16, which is one colour level on the learning
// scale.
constexpr int BETA_GAMMA = INT_BIAS << (GAMMA_SHIFT - BETA_SHIFT);

// The neighbourhood's profile is held × 256, so its rates are held × 1024 × 256.
constexpr double RAD_BIAS = 256;
constexpr double ALPHA_RAD_BIAS = NeuQuant::INIT_ALPHA * RAD_BIAS;

/// Orders neurons by distance and then by position, which turns the search for a winner into a branchless minimum.
constexpr int rank(int distance, int position) {
    return distance * NeuQuant::NET_SIZE + position;
}

/// Biased distances can be negative, hence a mask and not a remainder.
constexpr int positionOf(int rank) {
    // For distance −3 and position 5 the rank is −763: the mask gives 5, a remainder would give
    // −251.
    return rank & (NeuQuant::NET_SIZE - 1);
}

int wholeDistance(double from, double to) {
    // Truncates each component by itself, so three differences of 0.9 add up to 0.
    return static_cast<int>(std::abs(from - to));
}

}  // namespace

NeuQuant::NeuQuant(std::span<const Rgb> picture, int sampleFactor) : picture_(picture), sampleFactor_(sampleFactor) {
    for (auto& component : network_) {
        for (int i = 0; i < NET_SIZE; ++i) component[i] = i << NET_BIAS_SHIFT;
    }
    freq_.fill(INT_BIAS / NET_SIZE);
}

int NeuQuant::contest(const Sample& sample) {
    const auto [red, green, blue] = sample;
    int nearest = std::numeric_limits<int>::max();
    int winner = nearest;
    for (int i = 0; i < NET_SIZE; ++i) {
        const int distance = wholeDistance(network_[0][i], red) + wholeDistance(network_[1][i], green) +
                             wholeDistance(network_[2][i], blue);
        nearest = std::min(nearest, rank(distance, i));
        // Uses the bias as earlier samples left it; the update for this neuron follows below.
        winner = std::min(winner, rank(distance - (bias_[i] >> (INT_BIAS_SHIFT - NET_BIAS_SHIFT)), i));

        const int betafreq = freq_[i] >> BETA_SHIFT;
        freq_[i] -= betafreq;
        bias_[i] += betafreq << GAMMA_SHIFT;
    }
    // The nearest neuron pays, even if another one wins: its bias falls by 65536, so it ranks 16
    // further away next time.
    freq_[positionOf(nearest)] += BETA;
    bias_[positionOf(nearest)] -= BETA_GAMMA;
    return positionOf(winner);
}

inline void NeuQuant::moveToward(int neuron, const Sample& sample, double rate, double scale) {
    for (std::size_t c = 0; c < sample.size(); ++c) {
        double& component = network_[c][neuron];
        // With rate 512 and scale 1024, a component of 100 moves halfway to a sample of 200, to
        // 150.
        component -= rate * (component - sample[c]) / scale;
    }
}

void NeuQuant::altersingle(int alpha, int winner, const Sample& sample) {
    moveToward(winner, sample, alpha, INIT_ALPHA);
}

void NeuQuant::setNeighbourhood(int alpha, int rad) {
    for (int m = 0; m < rad; ++m) {
        // `rad` must not exceed `INIT_RAD`, the size of the table. With `alpha` 1024 and `rad` 32,
        // distance 16 gets 1024 × 192 = 196608, three quarters of the full rate.
        radpower_[m] = static_cast<int>(alpha * ((rad * rad - m * m) * RAD_BIAS / (rad * rad)));
    }
}

void NeuQuant::alterneigh(int rad, int winner, const Sample& sample) {
    for (int m = 1; m < rad; ++m) {
        // `rad` must be the one last given to `setNeighbourhood`. Near an end of the chain only
        // the side that exists moves.
        if (winner + m < NET_SIZE) moveToward(winner + m, sample, radpower_[m], ALPHA_RAD_BIAS);
        if (winner - m >= 0) moveToward(winner - m, sample, radpower_[m], ALPHA_RAD_BIAS);
    }
}

std::uint8_t NeuQuant::map(Rgb colour) const {
    int best = std::numeric_limits<int>::max();
    std::uint8_t result = 0;

    // Returns false once green alone is too far off: the entries beyond this one are further still.
    const auto examine = [&](const Entry& entry, int greenAhead) {
        if (greenAhead >= best) return false;
        const int distance =
            std::abs(greenAhead) + std::abs(entry.colour.red - colour.red) + std::abs(entry.colour.blue - colour.blue);
        if (distance < best) {
            best = distance;
            result = entry.number;
        }
        return true;
    };

    // The two searches walk outward from here, each ending on its own. Above the highest green in
    // the table the upward one starts at a lower green, so `greenAhead` can be negative, hence the
    // `abs`.
    int up = netindex_[colour.green];
    int down = up - 1;
    while (up < NET_SIZE || down >= 0) {
        if (up < NET_SIZE) up = examine(entries_[up], entries_[up].colour.green - colour.green) ? up + 1 : NET_SIZE;
        if (down >= 0) down = examine(entries_[down], colour.green - entries_[down].colour.green) ? down - 1 : -1;
    }
    return result;
}

}  // namespace varnelt::gif
