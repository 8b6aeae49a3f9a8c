#include "gif/dither.h"

#include <gtest/gtest.h>

#include <vector>

namespace varnelt::gif::test {
namespace {

TEST(Dither, SpreadsEachChannelsErrorRightAndDownAndKeepsAlpha) {
    // Blue 10 falls to 0 and lifts the 8 on its right to 12, hence 21; red 250 rises to 255 and pulls 245 down to 233.
    std::vector<std::uint32_t> pixels{0x80FA000A, 0xFFF50008, 0x00000009, 0xFF00FF0C};
    Dither(12).apply(pixels, 2);
    EXPECT_EQ(pixels, (std::vector<std::uint32_t>{0x80FF0000, 0xFFE90015, 0x00000000, 0xFF00FF15}));
}

}  // namespace
}  // namespace varnelt::gif::test
