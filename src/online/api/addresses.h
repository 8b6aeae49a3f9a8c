#pragma once

#include <optional>
#include <string>
#include <string_view>

/// How text from the service becomes an address or a file name without taking it anywhere else.
namespace varnelt::online {

/// A short name of letters, digits, ".", "_" and "-" that does not start with ".": safe as a file name as it is.
bool isOrdinaryName(std::string_view name);

/// `root` (an origin alone) followed by `path`, when `path` is an absolute path that keeps the origin: it starts with
/// one "/", and holds no "\", space or control character. None otherwise.
std::optional<std::string> onOrigin(std::string_view root, std::string_view path);

/// Whether `relative`, put after the API base, stays under it: no "/" at the start, no segment that means "." or ".."
/// (also percent-encoded), no scheme, "\", fragment, space or control character.
bool staysUnderBase(std::string_view relative);

}  // namespace varnelt::online
