// Filling outlines by the area that their edges cover, against the painter's own filling.

#include "platform/render/area_painting.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPainter>
#include <QRawFont>

#include "platform/render/exact_coverage.h"
#include "support/test_runtime.h"

namespace varnelt::test {
namespace {

constexpr Color INK = 0x2A0A52;

/// The words of `text` in one outline, as a text picture fills them, in the font's pixels at `size`.
QPainterPath wordsIn(const char* fontFile, const QString& text, double size) {
    QFile file(QString("/usr/share/fonts/") + fontFile);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << fontFile;
    const QRawFont font(file.readAll(), size);
    const QList<quint32> glyphs = font.glyphIndexesForString(text);
    const QList<QPointF> advances = font.advancesForGlyphIndexes(glyphs);
    QPainterPath outline;
    outline.setFillRule(Qt::WindingFill);
    QPointF pen(3.3, size * 1.2);
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        outline.addPath(font.pathForGlyph(glyphs[i]).translated(pen));
        pen += advances[i];
    }
    return outline;
}

QImage painted(const QPainterPath& outline, const QTransform& transform, std::optional<QRect> clip, bool byArea,
               QRgb under, double density = 1) {
    QImage image(240, 90, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(density);
    image.fill(under);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    if (clip) painter.setClipRect(*clip);
    painter.setTransform(transform);
    if (byArea) {
        EXPECT_TRUE(render::fillByArea(painter, outline, INK));
    } else {
        painter.fillPath(outline, QColor::fromRgb(INK));
    }
    return image;
}

/// Of the red of all pixels together, in pixels.
double redOf(const QImage& image) {
    double red = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) red += qRed(image.pixel(x, y)) / 255.0;
    }
    return red;
}

/// The largest difference of a pixel's alpha from the share of it that the outline covers, in 255ths.
int largestError(const QImage& image, const QPainterPath& outline, const QTransform& transform,
                 std::optional<QRect> clip) {
    const std::vector<float> exact = render::coverageOf({&outline, 1}, transform, image.rect());
    int largest = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const int share = clip && !clip->contains(x, y) ? 0 : int(std::lround(exact[y * image.width() + x] * 255));
            largest = std::max(largest, std::abs(qAlpha(image.pixel(x, y)) - share));
        }
    }
    return largest;
}

/// Fonts need the app's runtime.
class AreaPainting : public testing::Test {
protected:
    TestRuntime run;
};

TEST_F(AreaPainting, CoversEachPixelByItsShareWhereverTheOutlineLies) {
    QPainterPath circle;
    circle.addEllipse(QPointF(60.3, 40.1), 30.6, 28.2);
    // Overlapping, one drawn the other way round, which by the winding rule leaves a hole.
    QPainterPath circles = circle;
    QPainterPath other;
    other.addEllipse(QPointF(80.7, 45.5), 25.1, 20.9);
    circles.addPath(other.toReversed());
    QPainterPath rectangles;
    rectangles.addRect(10.25, 10.5, 100.5, 30.25);
    rectangles.addRect(QRectF(40.75, 20.5, 120.5, 50.25));
    rectangles = rectangles.toReversed();
    rectangles.addRect(30.5, 5.5, 20.25, 70.75);
    for (QPainterPath* path : {&circle, &circles, &rectangles}) path->setFillRule(Qt::WindingFill);

    const struct {
        const char* what;
        QPainterPath outline;
        bool overlaps;
    } shapes[] = {
        {"latin", wordsIn("truetype/roboto/unhinted/RobotoTTF/Roboto-Regular.ttf", "Hamburgefonstiv WAVY", 30), false},
        {"small latin", wordsIn("truetype/open-sans/OpenSans-Regular.ttf", "Quick brown fox jumps", 9), false},
        {"a circle", circle, false},
        {"a joined script", wordsIn("opentype/lobster/lobster.otf", "Lobster gyroscope", 40), true},
        {"overlapping circles", circles, true},
        {"overlapping rectangles", rectangles, true},
    };
    const struct {
        const char* what;
        QTransform transform;
        std::optional<QRect> clip;
    } ways[] = {
        {"as it is", {}, {}},
        {"stretched and moved by a fraction", QTransform(1.37, 0, 0, 0.81, -0.4, 2.65), {}},
        {"half out of the image on the left and top", QTransform::fromTranslate(-41.3, -27.8), {}},
        {"past the image on the right", QTransform::fromTranslate(150.2, 0), {}},
        {"clipped", {}, QRect(25, 12, 61, 30)},
        {"mirrored", QTransform(-1, 0, 0, 1, 230, 0), {}},
    };
    for (const auto& [what, outline, overlaps] : shapes) {
        for (const auto& way : ways) {
            const std::string where = std::string(what) + ", " + way.what;
            // Where its parts overlap, the winding rule's sum is the painter's too, and the edges of the overlap are
            // off as much there: each pixel is held to the exact share only where nothing overlaps.
            if (!overlaps) {
                const QImage alone = painted(outline, way.transform, way.clip, true, 0);
                EXPECT_LE(largestError(alone, outline, way.transform, way.clip), 10) << where;
            }
            // Over a background, the ink laid down is the painter's, within a hair.
            const QRgb under = 0x40106080;
            EXPECT_NEAR(redOf(painted(outline, way.transform, way.clip, true, under)),
                        redOf(painted(outline, way.transform, way.clip, false, under)), 1.5)
                << where;
            // On an image of two pixels to a point, as a screen of high density has it.
            EXPECT_NEAR(redOf(painted(outline, way.transform, way.clip, true, under, 2)),
                        redOf(painted(outline, way.transform, way.clip, false, under, 2)), 1.5)
                << where << ", dense";
        }
    }
}

TEST_F(AreaPainting, LeavesToThePainterWhatItBlendsOrTurnsItsOwnWay) {
    QPainterPath square;
    square.addRect(10, 10, 20, 20);
    QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(0);
    const auto refused = [&](const auto& setUp, const QPainterPath& outline = {}) {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        setUp(painter);
        return !render::fillByArea(painter, outline.isEmpty() ? square : outline, INK);
    };
    EXPECT_TRUE(refused([](QPainter& painter) { painter.rotate(10); }));
    EXPECT_TRUE(
        refused([](QPainter& painter) { painter.setCompositionMode(QPainter::CompositionMode_DestinationOut); }));
    EXPECT_TRUE(refused([](QPainter& painter) { painter.setOpacity(0.5); }));
    EXPECT_TRUE(refused([](QPainter& painter) { painter.setRenderHint(QPainter::Antialiasing, false); }));
    EXPECT_TRUE(refused([](QPainter& painter) { painter.setClipRegion(QRegion(0, 0, 5, 5) + QRegion(20, 20, 5, 5)); }));
    QPainterPath holed = square;
    holed.setFillRule(Qt::OddEvenFill);
    EXPECT_TRUE(refused([](QPainter&) {}, holed));
    EXPECT_EQ(image, [] {
        QImage empty(40, 40, QImage::Format_ARGB32_Premultiplied);
        empty.fill(0);
        return empty;
    }()) << "what is refused paints nothing";

    QImage rgb(40, 40, QImage::Format_RGB32);
    QPainter onRgb(&rgb);
    onRgb.setRenderHint(QPainter::Antialiasing);
    EXPECT_FALSE(render::fillByArea(onRgb, square, INK));
}

}  // namespace
}  // namespace varnelt::test
