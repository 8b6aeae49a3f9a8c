/*
 * Checks LZWEncoder against a few byte sequences known in advance, and otherwise by decoding its
 * output with decodeImageData() and comparing the indices. Lengths are chosen around the places
 * where the packing changes: a full sub-block, a wider code, a full table.
 */
#include "gif/lzw_encoder.h"

#include <gtest/gtest.h>

#include <numeric>
#include <random>

#include "decoder.h"

namespace varnelt::gif::test {
namespace {

Stream compress(std::span<const std::uint8_t> indices, int colorDepth = 8) {
    Stream stream;
    // The indices are passed as a picture one row high, so any length will do.
    LZWEncoder(static_cast<int>(indices.size()), 1, indices, colorDepth).encode(stream);
    return stream;
}

Octets noise(std::size_t count, unsigned values) {
    std::mt19937 random(7);
    Octets indices(count);
    // A fixed seed and a plain remainder give the same values with every standard library, which a
    // distribution would not promise.
    for (auto& index : indices) index = static_cast<std::uint8_t>(random() % values);
    return indices;
}

TEST(LZWEncoder, PacksShortInputsIntoKnownBytes) {
    // The first case is codes 256, 5 and 257 at 9 bits each, 27 bits in 4 bytes. The second sends
    // 258 for "0 0" just as that string is being defined.
    const std::pair<Octets, Octets> cases[] = {
        {{5}, {0x08, 0x04, 0x00, 0x0B, 0x04, 0x04, 0x00}},
        {{0, 0, 0, 0}, {0x08, 0x06, 0x00, 0x01, 0x08, 0x04, 0x10, 0x10, 0x00}},
        {{1, 2, 1, 2, 1, 2}, {0x08, 0x07, 0x00, 0x03, 0x08, 0x10, 0x28, 0x30, 0x20, 0x00}},
    };
    for (const auto& [indices, expected] : cases) EXPECT_EQ(toOctets(compress(indices)), expected);
}

TEST(LZWEncoder, SubBlocksHold254BytesAndAreNeverEmpty) {
    // Distinct indices take one 9-bit code each: with the clear and end codes, 223 of them fill 254 bytes.
    Octets indices(224);
    std::iota(indices.begin(), indices.end(), 0);

    const Octets exact = toOctets(compress(std::span(indices).first(223)));
    ASSERT_EQ(exact.size(), 1 + 255 + 1u);
    EXPECT_EQ(exact[1], 254);

    const Octets oneMore = toOctets(compress(indices));
    ASSERT_EQ(oneMore.size(), 1 + 255 + 2 + 1u);
    // 226 codes take 2034 bits, or 255 bytes, so a second sub-block holds the last byte. Index 256
    // is its length.
    EXPECT_EQ(oneMore[256], 1);
}

TEST(LZWEncoder, DataMayEndAtAChangeOfWidthOrAFullTable) {
    // Noise takes a little under one code for each index, so each range spans one such place.
    const Octets indices = noise(4100, 256);
    // With 258 entries taken at the start, the table reaches 512, 1024, 2048 and 4096 after about
    // 254, 766, 1790 and 3838 codes.
    for (const auto& [from, to] : {std::pair{250u, 265u}, {760u, 790u}, {1785u, 1845u}, {3900u, 4020u}}) {
        for (std::size_t length = from; length < to; ++length) {
            const auto part = std::span(indices).first(length);
            ASSERT_EQ(decodeImageData(compress(part)), Octets(part.begin(), part.end())) << length;
        }
    }
}

TEST(LZWEncoder, LongFramesSurviveManyClearsAtAnyDepth) {
    for (const int depth : {1, 4, 8}) {
        const Octets indices = noise(150'000, 1u << depth);
        EXPECT_EQ(decodeImageData(compress(indices, depth)), indices) << depth;
    }
}

}  // namespace
}  // namespace varnelt::gif::test
