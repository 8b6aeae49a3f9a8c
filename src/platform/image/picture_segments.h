#pragma once

#include "platform/core/bytes.h"

namespace varnelt::inline platform {

/// A JPEG or a PNG with only what showing it needs: its pixels, and what says how to show them. A JPEG keeps every
/// segment that decoding reads (its tables, frames and scans) and, of its application segments, the first EXIF
/// (which turns it upright), each part of one colour profile, the first JFIF and the first Adobe segment (which
/// says how its colours were stored); comments, every other application segment and whatever follows its end are
/// left out. A PNG keeps its critical chunks and the first of each chunk that says how its pixels look
/// (transparency, gamma, chromaticities, sRGB, colour profile, EXIF), and leaves out private and other chunks and
/// whatever follows its end. The lengths that segments and chunks claim are never read past the bytes: a walk that
/// would pass the end stops there, with the picture closed. Anything else comes back as it is.
///
/// The work is in the segments and chunks, and in the bytes of a JPEG's scans, which are kept as they are.
Bytes pictureAsShown(ByteView bytes);

}  // namespace varnelt::inline platform
