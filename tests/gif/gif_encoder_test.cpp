/*
 * Feeds small pictures to GIFEncoder and mostly judges the result by decoding the stream again,
 * comparing pixels, palettes and delays. Where the exact bytes matter, it compares whole streams,
 * or their size and hash. The clocks passed to the encoder decide where its slices end, which lets
 * the tests separate timing from output.
 */
#include "gif/gif_encoder.h"

#include <gtest/gtest.h>

#include <set>

#include "decoder.h"
#include "encoding.h"

namespace varnelt::gif::test {
namespace {

std::uint32_t fnv1a(const Stream& stream) {
    // Unsigned arithmetic wraps at 32 bits, which the hash depends on. The order of the bytes
    // counts as well as their values.
    std::uint32_t hash = 2166136261;
    for (const std::byte byte : stream) hash = (hash ^ std::to_integer<std::uint32_t>(byte)) * 16777619;
    return hash;
}

// Ranges from 0 to 765, that is 3 * 255, for channels of 8 bits.
int distance(Rgb a, Rgb b) {
    return std::abs(a.red - b.red) + std::abs(a.green - b.green) + std::abs(a.blue - b.blue);
}

TEST(GIFEncoder, FlatPicturesKeepTheirExactColourWhateverTheirAlpha) {
    for (const int side : {1, 9, 64}) {
        const DecodedGif gif = decode(encode({plain(side, side, 0x40C81E5A)}));
        EXPECT_EQ(gif.images.at(0).pixels, plain(side, side, 0xFFC81E5A).pixels) << side;
    }
    // 6 bytes of signature, 7 of screen, 768 of palette, 19 of looping extension, 8 of control
    // block, 10 of image descriptor, 7 of image data and 1 of trailer make 826.
    EXPECT_EQ(encode({plain(1, 1, 0)}).size(), 826u);
}

TEST(GIFEncoder, EveryFrameGetsTheNearestColoursOfTheFirstFramesPalette) {
    // The last two colours are absent from the first frame, and compete for one remembered answer.
    const std::vector pictures{gradients(60, 40, 1), gradients(60, 40, 2), plain(60, 40, 0xFF8080C0),
                               plain(60, 40, 0xFF000000)};
    const DecodedGif gif = decode(encode(pictures));
    ASSERT_EQ(gif.images.size(), pictures.size());
    EXPECT_EQ(gif.repeat, 0);
    EXPECT_EQ(gif.palette, decode(encode({pictures[0]})).palette);

    for (std::size_t k = 0; k < pictures.size(); ++k) {
        // The first image relies on the global palette; each later one carries a local copy of it.
        EXPECT_EQ(gif.images[k].localPalette, k == 0 ? Octets() : gif.palette);
        for (std::size_t i = 0; i < pictures[k].pixels.size(); ++i) {
            const Rgb wanted = Rgb::fromArgb(pictures[k].pixels[i]);
            // Above the largest possible distance, so the first palette entry always replaces it.
            int nearest = 1000;
            for (std::size_t p = 0; p < gif.palette.size(); p += 3) {
                nearest = std::min(nearest, distance(wanted, {gif.palette[p], gif.palette[p + 1], gif.palette[p + 2]}));
            }
            // Distances are compared rather than colours, so either of two equally near entries
            // passes. The assertion stops at the first wrong pixel instead of reporting thousands.
            ASSERT_EQ(distance(wanted, Rgb::fromArgb(gif.images[k].pixels[i])), nearest) << k << ", " << i;
        }
    }
}

// The figures come from a plain, unoptimised model of the same arithmetic. They pin the layout, the training and the
// ties, and fail if an optimisation or a compiler flag changes a rounding.
TEST(GIFEncoder, BytesAreStableAtEachSamplingStride) {
    // The sizes sit on the edges of the choice of stride. 499 by 6 is a multiple of 499 and moves
    // on to 491; 998 by 491 is a multiple of both and moves on to 487.
    const struct {
        int width, height;
        std::size_t size;
        std::uint32_t hash;
    } cases[] = {
        {502, 1, 2384, 0xC0628EB5},      // every pixel
        {503, 1, 2368, 0xB66E99C9},      // stride 499, under 100 samples
        {160, 120, 23917, 0x20C55CDC},   // stride 499
        {499, 6, 5664, 0x119B52A1},      // stride 491
        {998, 491, 397344, 0x32C9076A},  // stride 487
    };
    for (const auto& [width, height, size, hash] : cases) {
        const Stream stream = encode({gradients(width, height, 1), gradients(width, height, 2)});
        EXPECT_EQ(stream.size(), size) << width;
        EXPECT_EQ(fnv1a(stream), hash) << width;
    }
}

TEST(GIFEncoder, BytesDoNotDependOnWhereSlicesFall) {
    const std::vector pictures{gradients(90, 70, 1), gradients(90, 70, 2)};
    for (const auto step : {1ms, 7ms, 31ms}) {
        // The reference uses a clock that stands still, so its slices never run out of time. At
        // 31ms a single further reading is already past the budget.
        EXPECT_EQ(encode(pictures, GIFEncoder(ticking(step))), encode(pictures)) << step.count();
    }
}

TEST(GIFEncoder, EveryWorkingStepYieldsOnceMoreThanTheBudgetHasPassed) {
    const auto statesResumed = [](std::chrono::milliseconds elapsed) {
        int readings = 0;
        // The first reading in a slice gives 0 and the later ones give elapsed, so a step sees its
        // time as spent at its first check.
        GIFEncoder encoder([&] { return readings++ == 0 ? 0ms : elapsed; });
        const Picture picture = gradients(90, 70, 1);
        encoder.start();
        encoder.addFrame(picture.frame());
        std::set<ProcessState> resumed;
        for (ProcessState before = encoder.state(); !encoder.runSlice(); before = encoder.state()) {
            // An unchanged state means that the step stopped partway and will be resumed. A
            // changed one means that it ran to its end.
            if (encoder.state() == before) resumed.insert(before);
            readings = 0;
        }
        return resumed;
    };
    using enum ProcessState;
    EXPECT_TRUE(statesResumed(30ms).empty());
    EXPECT_EQ(statesResumed(31ms), (std::set{GET_PIXELS_PROCESS, NQ_LEARN_PROCESS, NQ_UNBIASNET_PROCESS,
                                             NQ_INXBUILD_PROCESS, NQ_COLORMAP_PROCESS, ANALYZE_PIXELS_PROCESS}));
}

TEST(GIFEncoder, DelayRoundsHalvesUpAndLoopingIsOptional) {
    GIFEncoder encoder(ticking(0ms));
    encoder.setRepeat(-1);
    encoder.start();
    for (const auto delay : {104ms, 105ms, 3000ms}) {
        // The delay is set anew before each frame and belongs to that frame. It is stored in
        // hundredths of a second, so 104ms gives 10 and 105ms gives 11.
        encoder.setDelay(delay);
        encodeFrame(encoder, plain(1, 1, 0));
    }
    encoder.finish();

    const DecodedGif gif = decode(encoder.stream());
    EXPECT_EQ(gif.repeat, -1);
    EXPECT_EQ(gif.images.at(0).delay, 10);
    EXPECT_EQ(gif.images.at(1).delay, 11);
    EXPECT_EQ(gif.images.at(2).delay, 300);
}

TEST(GIFEncoder, FramesOfAnotherSizeAreCutOrPaddedWithWhite) {
    constexpr std::uint32_t K = 0xFF000000, W = 0xFFFFFFFF;
    // The first picture fixes the screen at 2 by 2. The second loses its third column and gains a
    // white row; the third loses its third row and gains a white column.
    const DecodedGif gif = decode(encode({{2, 2, {K, W, W, K}}, {3, 1, {W, K, K}}, {1, 3, {K, K, K}}}));
    EXPECT_EQ(gif.images.at(1).pixels, (std::vector{W, K, W, W}));
    EXPECT_EQ(gif.images.at(2).pixels, (std::vector{K, W, K, W}));
}

TEST(GIFEncoder, RefusesCallsOutOfOrderAndStartsAfreshAfterAStop) {
    const Picture picture = gradients(90, 70, 1);
    GIFEncoder encoder(ticking(1ms));
    EXPECT_THROW(encoder.addFrame(picture.frame()), std::logic_error);
    EXPECT_FALSE(encoder.finish());
    EXPECT_TRUE(encoder.stream().empty());

    encoder.start();
    EXPECT_THROW(encoder.addFrame({}), std::logic_error);
    encodeFrame(encoder, plain(90, 70, 0xFF123456));
    encoder.addFrame(picture.frame());
    // Makes sure that the frame is still in progress, since otherwise the next addFrame() would be
    // in order.
    ASSERT_FALSE(encoder.runSlice());
    EXPECT_THROW(encoder.addFrame(picture.frame()), std::logic_error);

    encoder.stop();
    // False is also the answer when there is nothing to do, so a loop that waits for true must not
    // run on a stopped encoder.
    EXPECT_FALSE(encoder.runSlice());
    // The same encoder is used again, so anything left from the earlier palette or the abandoned
    // frame would show up in the bytes.
    EXPECT_EQ(encode({picture}, std::move(encoder)), encode({picture}));
}

TEST(GIFEncoder, FindClosestConsidersOnlyEntriesInUse) {
    GIFEncoder encoder(ticking(0ms));
    encoder.start();
    EXPECT_EQ(encoder.findClosest({}), std::nullopt);
    encodeFrame(encoder, {2, 1, {0xFF202020, 0xFFE0E0E0}});
    encoder.finish();

    const Octets palette = decode(encoder.stream()).palette;
    const auto redOfClosest = [&](Rgb colour) {
        return palette.at(3 * static_cast<std::size_t>(encoder.findClosest(colour).value()));
    };
    // In each channel 0x70 is 80 away from 0x20 and 112 from 0xE0; 0x90 is the mirror case. The
    // other palette entries, used by no pixel, must not win even if they are nearer.
    EXPECT_EQ(redOfClosest({0x70, 0x70, 0x70}), 0x20);
    EXPECT_EQ(redOfClosest({0x90, 0x90, 0x90}), 0xE0);
}

}  // namespace
}  // namespace varnelt::gif::test
