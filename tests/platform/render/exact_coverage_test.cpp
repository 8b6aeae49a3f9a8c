// Anti-aliasing by area.

#include "platform/render/exact_coverage.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <numbers>
#include <numeric>

namespace varnelt::test {
namespace {

using render::coverageOf;

QPainterPath rectangle(double x, double y, double width, double height) {
    QPainterPath path;
    path.addRect(x, y, width, height);
    return path;
}

/// The overlap of a pixel with an upright rectangle.
double overlap(int x, int y, const QRectF& rect) {
    // The width of the common interval, which is negative when pixel and rectangle lie apart.
    const double width = std::min(x + 1.0, rect.right()) - std::max(double(x), rect.left());
    const double height = std::min(y + 1.0, rect.bottom()) - std::max(double(y), rect.top());
    // Each side is cut at 0 before multiplying; otherwise two negative sides, as at a pixel
    // diagonal to the rectangle, would make a positive area.
    return std::max(width, 0.0) * std::max(height, 0.0);
}

// Starting from 0.0 makes the sum run in double, so that rounding in float does not pile up over
// the area.
double total(const std::vector<float>& shares) {
    return std::accumulate(shares.begin(), shares.end(), 0.0);
}

TEST(ExactCoverage, APixelGetsTheShareOfItThatARectangleCovers) {
    // The rectangle spans x 1.25 to 3.5 and y 0.5 to 2.75, so pixel (1, 0) gets 0.75 × 0.5 =
    // 0.375.
    const QRectF rect(1.25, 0.5, 2.25, 2.25);
    const QRect area(0, 0, 5, 4);
    // Moved, turned a quarter and back, and drawn the other way round: the same shares.
    const QPainterPath reversed = rectangle(1.25, 0.5, 2.25, 2.25).toReversed();
    // Turns about (2.375, 1.625), the rectangle's centre. The path is turned by it and the inverse
    // handed over as the transform, so the two cancel out.
    const QTransform turned = QTransform::fromTranslate(2.375, 1.625).rotate(90).translate(-2.375, -1.625);
    for (const auto& [shape, toPixels] : {std::pair{rectangle(1.25, 0.5, 2.25, 2.25), QTransform()},
                                          std::pair{rectangle(0.25, -1.5, 2.25, 2.25), QTransform::fromTranslate(1, 2)},
                                          std::pair{reversed, QTransform()},
                                          std::pair{turned.map(rectangle(1.25, 0.5, 2.25, 2.25)), turned.inverted()}}) {
        const std::vector<float> shares = coverageOf({&shape, 1}, toPixels, area);
        ASSERT_EQ(shares.size(), 20u);
        for (int y = 0; y < area.height(); ++y) {
            // Shares come row by row, so with a width of 5 pixel (2, 1) is at index 7.
            for (int x = 0; x < area.width(); ++x) EXPECT_NEAR(shares[y * 5 + x], overlap(x, y, rect), 1e-5) << x << y;
        }
    }
}

TEST(ExactCoverage, OverlappingShapesCoverAPixelOnceWhateverTheirWindings) {
    const QRect area(0, 0, 6, 6);
    const QPainterPath big = rectangle(0.5, 0.5, 4.25, 4.25);
    const std::vector<float> alone = coverageOf({&big, 1}, {}, area);

    // Were their windings added up, the first would cover twice and the others would have a hole.
    const QPainterPath inside = rectangle(1.3, 0.7, 2.1, 3.9);
    for (const auto& shapes :
         {std::vector{big, big}, std::vector{big, inside.toReversed()}, std::vector{inside, big.toReversed()}}) {
        const std::vector<float> shares = coverageOf(shapes, {}, area);
        for (std::size_t i = 0; i < shares.size(); ++i) EXPECT_NEAR(shares[i], alone[i], 1e-5) << i;
    }

    // Within one shape its fill rule holds: the inner square is a hole when odd and even alternate.
    QPainterPath framed = big;
    framed.addPath(inside);
    framed.setFillRule(Qt::OddEvenFill);
    // The hole takes 2.1 × 3.9 = 8.19 from 18.0625, which leaves 9.8725.
    EXPECT_NEAR(total(coverageOf({&framed, 1}, {}, area)), 4.25 * 4.25 - 2.1 * 3.9, 1e-4);
    // Both squares run the same way round, so by winding the inner one is filled as well.
    framed.setFillRule(Qt::WindingFill);
    EXPECT_NEAR(total(coverageOf({&framed, 1}, {}, area)), 4.25 * 4.25, 1e-4);
}

TEST(ExactCoverage, CurvesAndCrossingEdgesCoverTheirArea) {
    const QRect area(0, 0, 16, 16);
    QPainterPath circle;
    circle.addEllipse(QPointF(7.3, 8.1), 5.6, 5.6);
    // The circle's area is about 98.5 pixels. The check allows its circumference times 1/32, about
    // 1.1, for curves being followed by straight lines.
    const std::vector<float> round = coverageOf({&circle, 1}, {}, area);
    // Its lines stray inward by 1/32 of a pixel at most.
    EXPECT_NEAR(total(round), std::numbers::pi * 5.6 * 5.6, 2 * std::numbers::pi * 5.6 / 32);
    // Pixel (7, 8) holds the centre and must be exactly full, and the corner pixel exactly empty.
    EXPECT_FLOAT_EQ(round[8 * 16 + 7], 1);
    EXPECT_FLOAT_EQ(round[0], 0);

    // A bow tie: two triangles of 6 × 4 / 2 that meet where its edges cross.
    QPainterPath bowTie;
    bowTie.moveTo(1, 1);
    bowTie.lineTo(9, 7);
    bowTie.lineTo(9, 1);
    bowTie.lineTo(1, 7);
    bowTie.closeSubpath();
    // The two triangles run in opposite directions, so a plain signed sum would cancel to 0
    // instead of giving 24.
    EXPECT_NEAR(total(coverageOf({&bowTie, 1}, {}, area)), 2 * (6 * 4 / 2.0), 2e-3);
}

TEST(ExactCoverage, ShapesReachingBeyondTheAreaCoverWhatLiesInside) {
    const QRect area(10, 20, 4, 3);
    // Of the area's pixels it covers x 10 to 11.5 and y 20 to 21.5. Its left edge lies far
    // outside, yet has to count, or the first column would be empty. Index 0 is the area's own
    // corner, pixel (10, 20).
    const QPainterPath wide = rectangle(-100, 19.5, 111.5, 2);
    const std::vector<float> shares = coverageOf({&wide, 1}, {}, area);
    const std::vector<float> expected{1, 0.5, 0, 0, 0.5, 0.25, 0, 0, 0, 0, 0, 0};
    ASSERT_EQ(shares.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(shares[i], expected[i], 1e-5) << i;
}

TEST(ExactCoverage, FillsThroughThePaintersTransformClipAndOpacity) {
    QImage image(8, 4, QImage::Format_ARGB32_Premultiplied);
    image.fill(0);
    QPainter painter(&image);
    painter.translate(2, 0);
    painter.setClipRect(0, 0, 3, 4);
    painter.setOpacity(0.5);
    // Moved by 2, the shape spans x 2.5 to 6.5 and the clip x 2 to 5. Pixel (2, 1) is half covered
    // at half opacity, which gives 255 / 4, about 64; pixel (4, 2) is fully covered and gets 128.
    const QPainterPath shape = rectangle(0.5, 1, 4, 2);
    render::fillExactly(painter, {&shape, 1}, QColor(0xFF, 0, 0));
    painter.end();
    EXPECT_EQ(qAlpha(image.pixel(1, 1)), 0);
    EXPECT_NEAR(qAlpha(image.pixel(2, 1)), 64, 1);
    EXPECT_NEAR(qAlpha(image.pixel(4, 2)), 128, 1);
    EXPECT_EQ(qAlpha(image.pixel(5, 2)), 0);  // clipped
    EXPECT_EQ(qAlpha(image.pixel(4, 0)), 0);
}

}  // namespace
}  // namespace varnelt::test
