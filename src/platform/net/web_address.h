#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace varnelt::inline platform {

/// What decides where a request goes, and so what it may carry.
struct Origin {
    std::string scheme;  ///< "http" or "https".
    std::string host;    ///< Lower case.
    int port = 0;

    bool operator==(const Origin&) const = default;
};

/// The origin of an "http" or "https" address with a host and no user name; none for anything else.
std::optional<Origin> originOf(std::string_view url);

/// Whether `url` is an origin alone, such as "https://host" or "http://127.0.0.1:8080": no path, query or fragment.
bool isOriginOnly(std::string_view url);

}  // namespace varnelt::inline platform
