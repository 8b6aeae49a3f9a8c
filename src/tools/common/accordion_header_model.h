#pragma once

#include <string>

#include "context/view_model.h"

namespace varnelt::document {
struct Fill;
}

namespace varnelt::tools {

/// The header of a panel's collapsible section: its caption, the fill it shows and the position of its slider.
class AccordionHeaderModel : public context::ViewModel {
public:
    using ViewModel::ViewModel;

    /// The layer's own fill; null by default.
    document::Fill* fill = nullptr;
    double slidePostion = 0;
    std::string label = "alpha";
};

}  // namespace varnelt::tools
