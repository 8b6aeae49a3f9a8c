#pragma once

#include "platform/image/codecs.h"

namespace varnelt::inline platform {

/// Whether the file holds all of its first picture. Qt's JPEG and GIF decoders would fill in what is missing from a
/// broken-off download and report success. Private to the platform.
bool isComplete(ByteView file, ImageFormat format);

}  // namespace varnelt::inline platform
