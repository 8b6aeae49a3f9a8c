#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/geometry.h"
#include "platform/core/result.h"

namespace varnelt::context {

/// The description of a view: where it lies, how large it is and what data it starts with.
struct ViewProps {
    struct Item {
        std::string value;
        std::string type = "string";  ///< Or "number" or "int".
    };
    using Items = std::map<std::string, Item>;

    Point position;
    std::optional<double> width;
    std::optional<double> height;
    Items data;
};

/// View descriptions by id.
using ViewList = std::map<std::string, ViewProps, std::less<>>;

/// Reads the root's `<view id parent x y width height><data><item name value type>` children.
/// A view takes the sides and items that it lacks from its `parent`.
Result<ViewList> parseViewList(std::string_view xml);

}  // namespace varnelt::context
