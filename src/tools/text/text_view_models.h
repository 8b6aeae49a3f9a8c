#pragma once

#include <optional>
#include <string>

#include "context/view_model.h"
#include "platform/text/text_field.h"

namespace varnelt::document {
struct Fill;
}

namespace varnelt::tools {

/// A text's alignment, for a panel that shows it.
class TextJustifyModel : public context::ViewModel {
public:
    using ViewModel::ViewModel;

    std::optional<TextAlign> justify;
};

/// The header of a panel's section: a label and the position of its slider.
class AccordionHeaderModel : public context::ViewModel {
public:
    using ViewModel::ViewModel;

    document::Fill* fill = nullptr;
    double slidePostion = 0;
    std::string label = "alpha";
};

/// The builders that answer the text and callout panels from the selected text or callout: colours, sliders, the
/// header and the alignment. Any other selection gets the model's unset values.
void offerTextViewModels();

}  // namespace varnelt::tools
