#pragma once

#include <limits>
#include <optional>
#include <vector>

#include "context/view_model.h"
#include "document/style/fill.h"

namespace varnelt::tools {

/// The starting values of a colour panel: the paint of a text's face, outline or shadow, or of a callout's text. The
/// lists are copies of what the fill had when the model was built; `fill` is the layer's own, which the panels edit
/// in place. With no layer of the builder's kind selected, everything stays unset.
class ColorComplexModel : public context::ViewModel {
public:
    using ViewModel::ViewModel;

    std::optional<Color> color;
    std::optional<GradientType> gradientType;
    /// Degrees; not a number while unset.
    double angle = std::numeric_limits<double>::quiet_NaN();
    std::vector<double> ratios;
    std::vector<Color> colors;
    std::vector<double> alphas;
    std::optional<document::FillType> fillType;
    /// Set for a pattern fill only.
    int patternId = 0;
    document::Fill* fill = nullptr;

    /// Takes the fill's values as its editor shows them, an inverted gradient turned round. A fill without colours
    /// gives the panels the default three to start from, and stays as it is.
    void readFill(document::Fill& source, bool withPattern);
};

}  // namespace varnelt::tools
