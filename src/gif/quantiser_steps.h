#pragma once

#include <cstddef>

#include "gif/neu_quant.h"
#include "gif/time_budget.h"

// The four steps that turn a new `NeuQuant` into a palette, in the order in which they must run. Each `process` works
// until the step is done (true) or the budget is spent (false); the next call goes on from the same place, so the
// result does not depend on where the slices fall.

namespace varnelt::gif {

/// Trains the network on samples of the picture, at rates that decay a hundred times over the run.
class NQLearn {
public:
    explicit NQLearn(NeuQuant& nq) : nq_(nq) {}

    void begin();
    bool process(const TimeBudget& budget);

private:
    void learn(Rgb colour);
    void setRates(int alpha, int radius);

    NeuQuant& nq_;
    std::size_t samples_ = 0;
    std::size_t taken_ = 0;
    std::size_t delta_ = 1;  ///< Samples between two decays.
    std::size_t stride_ = 1;
    std::size_t pixel_ = 0;
    int alphadec_ = 0;
    int alpha_ = 0;
    int radius_ = 0;  ///< The neighbourhood with its fraction.
    int rad_ = 0;     ///< The neighbourhood in whole neurons.
};

/// Brings the trained neurons back to components of 0..255, and numbers them.
class NQUnbiasNet {
public:
    explicit NQUnbiasNet(NeuQuant& nq) : nq_(nq) {}

    void begin() { position_ = 0; }
    bool process(const TimeBudget& budget);

private:
    NeuQuant& nq_;
    std::size_t position_ = 0;
};

/// Sorts the neurons by green and builds the index from which `NeuQuant::map` starts its searches.
class NQInxBuild {
public:
    explicit NQInxBuild(NeuQuant& nq) : nq_(nq) {}

    void begin();
    bool process(const TimeBudget& budget);

private:
    void closeRun(int position, int nextGreen);

    NeuQuant& nq_;
    std::size_t position_ = 0;
    int previouscol_ = 0;  ///< The green of the current run of equal greens.
    int startpos_ = 0;     ///< Where that run starts.
};

/// Collects the palette, in the order of the neurons' numbers.
class NQColorMap {
public:
    explicit NQColorMap(const NeuQuant& nq) : nq_(nq) {}

    void begin() { position_ = 0; }
    bool process(const TimeBudget& budget);

    /// Complete once `process` has returned true.
    const Palette& map() const { return map_; }

private:
    const NeuQuant& nq_;
    std::size_t position_ = 0;
    Palette map_;
};

}  // namespace varnelt::gif
