/*
 * Captures painting as data: a device with its own paint engine stands in for a raster, and each
 * path or polygon that it records is stored with the painter's state at that moment. The engine
 * writes straight into the list of `recordShapes`, which must therefore outlive the device.
 */
#include "platform/movie/shape_recorder.h"

#include <QPaintEngine>
#include <QPainter>

namespace varnelt::inline platform {
namespace {

/// Qt hands rectangles and ellipses to `drawPath`, and lines to `drawPolygon`.
class RecordingEngine final : public QPaintEngine {
public:
    explicit RecordingEngine(std::vector<RecordedShape>& shapes) : QPaintEngine(AllFeatures), shapes_(shapes) {}

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return User; }
    // Nothing to track here, as `record` asks the painter for its state with each shape.
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}

    void drawPath(const QPainterPath& path) override { record(path, painter()->brush()); }

    using QPaintEngine::drawPolygon;
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override {
        QPainterPath path;
        path.addPolygon(QPolygonF(QList<QPointF>(points, points + count)));
        // An open line has no inside to fill, so it is kept without a brush and not closed.
        if (mode == PolylineMode) return record(path, Qt::NoBrush);
        path.closeSubpath();
        path.setFillRule(mode == OddEvenMode ? Qt::OddEvenFill : Qt::WindingFill);
        drawPath(path);
    }

private:
    void record(const QPainterPath& path, const QBrush& brush) {
        const QPen& pen = painter()->pen();
        // Qt paints a pen of width 0 as a hairline, so such a pen is replaced by none.
        const bool stroked = pen.style() != Qt::NoPen && pen.brush().style() != Qt::NoBrush && pen.widthF() > 0;
        if (path.isEmpty() || (!stroked && brush.style() == Qt::NoBrush)) return;
        shapes_.push_back({path, painter()->transform(), brush, stroked ? pen : Qt::NoPen, painter()->opacity()});
    }

    std::vector<RecordedShape>& shapes_;
};

class RecordingDevice final : public QPaintDevice {
public:
    explicit RecordingDevice(std::vector<RecordedShape>& shapes) : engine_(shapes) {}

    QPaintEngine* paintEngine() const override { return &engine_; }

protected:
    /// Nothing depends on the device's size or density, as long as it has one.
    int metric(PaintDeviceMetric metric) const override {
        // Qt divides this metric by its fixed scale, so returning the scale itself means a ratio
        // of 1, while a plain 1 would come out near zero.
        return metric == PdmDevicePixelRatioScaled ? int(devicePixelRatioFScale()) : 1;
    }

private:
    mutable RecordingEngine engine_;
};

}  // namespace

std::vector<RecordedShape> recordShapes(const std::function<void(QPainter&)>& draw) {
    std::vector<RecordedShape> shapes;
    RecordingDevice device(shapes);
    QPainter painter(&device);
    draw(painter);
    painter.end();
    return shapes;
}

}  // namespace varnelt::inline platform
