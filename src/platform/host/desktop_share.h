#pragma once

#include <string>

#include "platform/core/result.h"
#include "platform/storage/path.h"

namespace varnelt::inline platform {

/// What a desktop has in place of a phone's share sheet. Private to the platform.
namespace desktop_share {

/// "jpeg", "png" or "gif", by what the file holds; empty for anything else.
std::string pictureFormat(const Path& file);

/// Puts the picture in `file` on the desktop's clipboard, both as image data for programs that paste pictures and as
/// the file for file managers and chat programs. Fails when the picture cannot be read or no clipboard can be had.
Result<void> copyPicture(const Path& file);

/// Puts `text` on the desktop's clipboard. Fails when no clipboard can be had.
Result<void> copyText(const std::string& text);

/// Shows `summary` through the desktop's notification service. Fails when no such service runs.
Result<void> notify(const std::string& summary);

}  // namespace desktop_share
}  // namespace varnelt::inline platform
