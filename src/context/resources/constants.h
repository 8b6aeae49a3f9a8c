#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/result.h"

namespace varnelt::context {

/// The named values that ship with the interface, such as "serverDomain".
class Constants {
public:
    /// Reads the root's `<item name value>` children. Of two with one name, the later counts.
    static Result<Constants> parse(std::string_view xml);

    std::optional<std::string> getString(std::string_view name) const;
    /// None also for a value that is not a number.
    std::optional<double> getNumber(std::string_view name) const;

private:
    std::map<std::string, std::string, std::less<>> values_;
};

/// None unless all of `text` is a decimal number.
std::optional<double> parseNumber(std::string_view text);

}  // namespace varnelt::context
