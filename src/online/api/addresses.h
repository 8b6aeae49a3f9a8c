#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/core/bytes.h"

/// How text from the service becomes an address or a file name without taking it anywhere else.
namespace varnelt::online {

/// A short name of letters, digits, ".", "_" and "-" that does not start with ".": safe as a file name as it is.
bool isOrdinaryName(std::string_view name);

/// Whether an online cutout's id may become the gid of the user's cutout: at most 64 letters and digits, so that its
/// two files can name no other cutout's ("7_t" is the icon of "7"). The listing keeps only such entries, and the
/// import asks the same, so that nothing is offered that cannot be taken.
bool isCutoutId(std::string_view id);

/// `root` (an origin alone) followed by `path`, when `path` is an absolute path that keeps the origin: it starts with
/// one "/", and holds no "\", space or control character. None otherwise.
std::optional<std::string> onOrigin(std::string_view root, std::string_view path);

/// Whether `relative`, put after the API base, stays under it: no "/" at the start, no segment that means "." or ".."
/// (also percent-encoded), no scheme, "\", fragment, space or control character.
bool staysUnderBase(std::string_view relative);

/// The file extension of a downloaded picture: what follows the last "." of `name` (the whole name when it has
/// none), when that is short and only letters and digits; otherwise the one of the picture's format, judged by
/// `bytes`, or "jpg" when it has none that is known. It ends up in file names, so nothing else gets through.
std::string pictureExtension(std::string_view name, ByteView bytes);

}  // namespace varnelt::online
