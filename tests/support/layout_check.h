#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/image/bitmap_data.h"
#include "support/screen.h"

namespace varnelt::test {

/// Something on screen that a user would see as badly laid out.
struct LayoutFault {
    enum class Kind {
        TextOverText,     ///< Two texts lie on one another.
        TextOverControl,  ///< A text lies on a control that it does not belong to.
        OutsideStage,     ///< A view is cut off by the stage's edge.
        OutsideHolder,    ///< A view reaches beyond the panel or pop-up that holds it.
        ScaledPicture,    ///< An interface picture is drawn at another size than its own.
    };

    Kind kind;
    Sighting view;
    /// The other text, the control, or the panel or pop-up; none for the stage and for a picture.
    std::optional<Sighting> other;
    /// The panel's or pop-up's box, or the picture's own size, on the stage.
    Rect box;

    std::string describe() const;
};

/// A fault that the design itself makes, which the check lets pass.
struct LayoutAllowance {
    std::string name;
    std::string reason;
    std::function<bool(const LayoutFault&)> covers;
};

/// What the check needs to know about the app's views. The app's own test support fills it in.
struct LayoutRules {
    /// Whether a view is something that a user works: a button, a slider, a field.
    std::function<bool(const DisplayObject&)> isControl;
    /// The box of a panel or pop-up, in its own coordinates; none for any other view.
    std::function<std::optional<Rect>(const DisplayObject&)> frameOf;
    /// The size of one of the interface's pictures, found by name; none for any other picture.
    std::function<std::optional<Size>(const BitmapData&)> ownSizeOf;
    std::vector<LayoutAllowance> allowances;
};

/// For every check from now on.
void setLayoutRules(LayoutRules rules);
const LayoutRules& layoutRules();

/// Everything on screen now that the rules find, allowed or not.
std::vector<LayoutFault> findLayoutFaults(const LayoutRules& rules = layoutRules());
/// The faults that no allowance covers.
std::vector<LayoutFault> unallowedLayoutFaults(const LayoutRules& rules = layoutRules());

}  // namespace varnelt::test
