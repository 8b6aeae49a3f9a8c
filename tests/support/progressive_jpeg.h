#pragma once

#include <string>

namespace varnelt::test {

/// A progressive JPEG of `width` × `height` flat grey pixels in three components, each at every pixel, written in
/// `scans` scans: the first of the three components' lowest coefficients, then one coefficient of one component at a
/// time; or, with `repeatFirst`, the first scan again and again. Each block is one bit of the first scan, and the other
/// scans are runs of empty blocks, so that even a very large one packs into a few kilobytes. At most 190 scans are
/// distinct.
std::string progressiveJpeg(int width, int height, int scans, bool repeatFirst = false);

}  // namespace varnelt::test
