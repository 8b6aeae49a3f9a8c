#include "platform/movie/artwork.h"

#include <QPainter>
#include <QSvgRenderer>
#include <future>
#include <map>
#include <mutex>
#include <numeric>

#include "platform/core/account.h"
#include "platform/core/bounds.h"
#include "platform/movie/shape_recorder.h"
#include "platform/movie/svg_check.h"
#include "platform/render/qt_geometry.h"
#include "platform/render/vector_picture.h"

namespace varnelt::inline platform {
namespace {

constexpr double MAX_COORDINATE = bounds::ARTWORK_NUMBER;
constexpr double MAX_POINTS = bounds::ARTWORK_POINTS;
constexpr double MAX_DASHES = bounds::ARTWORK_DASHES;
/// Filling a shape takes time by the square of its edges' length, measured here in widths plus heights of the movie.
constexpr double MAX_EDGE_COST = bounds::ARTWORK_EDGE_COST;
/// The area of all shapes' bounds, in areas of the movie.
constexpr double MAX_OVERDRAW = bounds::ARTWORK_OVERDRAW;

/// What painting the shapes once goes through: the elements of their outlines and the stops of their gradients.
std::int64_t elementsOf(const std::vector<RecordedShape>& shapes) {
    std::int64_t elements = 0;
    for (const RecordedShape& shape : shapes) {
        elements += shape.path.elementCount() + 1;
        if (const QGradient* gradient = shape.brush.gradient()) elements += gradient->stops().size();
    }
    return elements;
}

/// What a shape holds beside its outline, and each element of an outline or stop of a gradient, in bytes.
constexpr std::int64_t SHAPE_BYTES = 256;
constexpr std::int64_t ELEMENT_BYTES = 24;

class ShapesPicture final : public VectorPicture {
public:
    ShapesPicture(std::vector<RecordedShape> shapes, const QRectF& ink, const QRectF& page)
        : elements_(elementsOf(shapes)),
          charge_(elements_ * ELEMENT_BYTES + std::int64_t(shapes.size()) * SHAPE_BYTES),
          shapes_(std::move(shapes)),
          ink_(ink),
          page_(page) {}

    Rect inkBounds() const override { return toRect(ink_ & page_); }

    void paint(QPainter& painter) const override {
        if (!page_.contains(ink_)) painter.setClipRect(page_, Qt::IntersectClip);
        const QTransform toDevice = painter.transform();
        chargeWork(elements_ * Account::Rates::OUTLINE);
        for (const RecordedShape& shape : shapes_) {
            painter.setTransform(shape.transform * toDevice);
            painter.setOpacity(shape.opacity);
            painter.setBrush(shape.brush);
            painter.setPen(shape.pen);
            painter.drawPath(shape.path);
        }
    }

private:
    std::int64_t elements_;
    /// The recorded shapes, to the account of the work that read them.
    Charge charge_;
    std::vector<RecordedShape> shapes_;
    QRectF ink_;
    QRectF page_;
};

/// Along the control points, so never less than the true length.
double lengthOf(const QPainterPath& path) {
    double length = 0;
    for (int i = 1; i < path.elementCount(); ++i) {
        if (!path.elementAt(i).isMoveTo()) length += QLineF(path.elementAt(i - 1), path.elementAt(i)).length();
    }
    return length;
}

bool withinReach(double coordinate) {
    return std::abs(coordinate) <= MAX_COORDINATE;
}

bool withinReach(const QRectF& box) {
    return withinReach(box.left()) && withinReach(box.top()) && withinReach(box.right()) && withinReach(box.bottom());
}

/// Adds up what the shapes of one movie cost to paint. Every comparison is written so that NaN fails it.
class PaintBudget {
public:
    explicit PaintBudget(const QRectF& page) : page_(page) {}

    /// What the shape covers; none when it is more than the budget has left.
    std::optional<QRectF> admit(const RecordedShape& shape) {
        points_ += shape.path.elementCount();
        const auto bounds = admitEdges(shape.transform.map(shape.path), shape.brush.style() != Qt::NoBrush);
        if (!bounds || shape.pen.style() == Qt::NoPen) return bounds;
        if (!admitDashes(shape)) return std::nullopt;

        const QPainterPathStroker stroker(shape.pen);
        const auto stroke = admitEdges(shape.transform.map(stroker.createStroke(shape.path)), true);
        return stroke ? std::optional(*bounds | *stroke) : std::nullopt;
    }

    /// In areas of the page, of all the shapes admitted.
    double painted() const { return overdraw_; }

private:
    /// An outline that `paints` fills what it holds; one that does not is only the place of a stroke.
    std::optional<QRectF> admitEdges(const QPainterPath& edges, bool paints) {
        if (!(points_ <= MAX_POINTS) || !withinReach(edges.controlPointRect())) return std::nullopt;
        const QRectF bounds = edges.boundingRect();
        const QRectF shown = bounds & page_;
        edgeCost_ += std::pow(lengthOf(edges) / (page_.width() + page_.height()), 2);
        if (paints) overdraw_ += shown.width() * shown.height() / (page_.width() * page_.height());
        return edgeCost_ <= MAX_EDGE_COST && overdraw_ <= MAX_OVERDRAW ? std::optional(bounds) : std::nullopt;
    }

    bool admitDashes(const RecordedShape& shape) {
        const QList<qreal> pattern = shape.pen.dashPattern();  // in widths of the pen
        if (pattern.isEmpty()) return true;
        const auto sensible = [](double dash) { return dash >= 0 && withinReach(dash); };
        if (!std::ranges::all_of(pattern, sensible) || !withinReach(shape.pen.dashOffset())) return false;
        const double period = std::accumulate(pattern.begin(), pattern.end(), 0.0) * shape.pen.widthF();
        dashes_ += lengthOf(shape.path) / period * double(pattern.size()) / 2;
        return dashes_ <= MAX_DASHES;
    }

    QRectF page_;
    double points_ = 0;
    double dashes_ = 0;
    double edgeCost_ = 0;
    double overdraw_ = 0;
};

}  // namespace

Result<Artwork> readArtwork(ByteView svg) {
    const auto checked = checkSvg(svg);
    if (!checked) return checked.error();
    chargeWork(std::int64_t(svg.size()) * Account::Rates::BYTE_READ);
    QSvgRenderer renderer(QByteArray::fromStdString(checked->document));
    if (!renderer.isValid() && !checked->parts.empty()) return movieRefused("it is damaged");

    const QRectF page(0, 0, checked->size.width, checked->size.height);
    const QTransform view = toQt(checked->viewMatrix);
    const Error tooCostly = movieRefused("it would take too long to paint", ErrorCode::TooLarge);
    PaintBudget budget(page);
    Artwork artwork{checked->size};
    // Elements without a name are found by nobody, so a run of them that paints is one part: every layer that shows
    // the artwork holds one child for them, rather than one for each of thousands of shapes.
    std::vector<RecordedShape> unnamed;
    QRectF unnamedInk;
    const auto endUnnamed = [&] {
        if (unnamed.empty()) return;
        artwork.parts.push_back(
            {"", toRect(unnamedInk), std::make_shared<ShapesPicture>(std::move(unnamed), unnamedInk, page)});
        unnamed.clear();
        unnamedInk = {};
    };
    for (const CheckedSvg::Part& part : checked->parts) {
        const QString id = QString::fromStdString(part.id);
        const QRectF box = renderer.boundsOnElement(id);
        if (!withinReach(view.mapRect(box))) return tooCostly;
        // Drawn into its own box, an element stays where it is.
        auto shapes = recordShapes([&](QPainter& painter) {
            painter.setTransform(view);
            if (!box.isEmpty()) renderer.render(&painter, id, box);
        });
        artwork.elements += elementsOf(shapes);
        chargeWork(elementsOf(shapes) * Account::Rates::OUTLINE);
        if (shapes.empty()) {
            // What paints nothing may stand anywhere among what paints.
            if (!part.name.empty()) endUnnamed();
            artwork.parts.push_back(
                {part.name, box.isNull() ? std::nullopt : std::optional(toRect(view.mapRect(box)))});
            continue;
        }
        QRectF ink;
        for (const RecordedShape& shape : shapes) {
            const auto covered = budget.admit(shape);
            if (!covered) return tooCostly;
            ink |= *covered;
        }
        if (part.name.empty()) {
            std::ranges::move(shapes, std::back_inserter(unnamed));
            unnamedInk |= ink;
            continue;
        }
        endUnnamed();
        artwork.parts.push_back(
            {part.name, toRect(ink), std::make_shared<ShapesPicture>(std::move(shapes), ink, page)});
    }
    endUnnamed();
    artwork.painted = budget.painted();
    return artwork;
}

namespace {

using SharedArtwork = Result<std::shared_ptr<const Artwork>>;

/// The artwork that is held somewhere, found by its bytes: a hash picks the candidates, whose bytes are then
/// compared. It keeps nothing alive, so it is the process's rather than a run's, and workers reach it.
class ArtworkInUse {
public:
    static ArtworkInUse& instance() {
        static ArtworkInUse artwork;
        return artwork;
    }

    SharedArtwork of(ByteView svg) {
        const std::size_t hash = std::hash<std::string_view>{}(asText(svg));
        std::unique_lock lock(mutex_);
        const auto [first, last] = entries_.equal_range(hash);
        for (auto it = first; it != last; ++it) {
            if (auto held = it->second.held.lock(); held && std::ranges::equal(held->svg, svg)) {
                return std::shared_ptr<const Artwork>(held, &held->artwork);
            }
            if (it->second.underWay.valid() && std::ranges::equal(it->second.svg, svg)) {
                const std::shared_future<SharedArtwork> underWay = it->second.underWay;
                lock.unlock();
                return underWay.get();
            }
        }
        std::promise<SharedArtwork> promise;
        // Nobody else erases an entry that is under way, so it stays where it is.
        const auto entry =
            entries_.emplace(hash, Entry{Bytes(svg.begin(), svg.end()), {}, promise.get_future().share()});
        lock.unlock();

        SharedArtwork shared = Error{ErrorCode::Invalid, ""};
        std::shared_ptr<const Held> held;
        try {
            Result<Artwork> read = readArtwork(svg);
            if (read) {
                held = std::make_shared<const Held>(std::move(*read), Bytes(svg.begin(), svg.end()));
                shared = std::shared_ptr<const Artwork>(held, &held->artwork);
            } else {
                shared = read.error();
            }
        } catch (...) {
            // Those who wait hear what this caller hears, and the next caller reads it afresh.
            lock.lock();
            entries_.erase(entry);
            lock.unlock();
            promise.set_exception(std::current_exception());
            throw;
        }
        lock.lock();
        if (held) {
            entry->second = {.held = held};
        } else {
            entries_.erase(entry);
        }
        forgetUnheld();
        lock.unlock();
        promise.set_value(shared);
        return shared;
    }

private:
    /// The artwork with the bytes that it was read from, which are compared with those of later calls.
    struct Held {
        Held(Artwork read, Bytes bytes)
            : artwork(std::move(read)), svg(std::move(bytes)), charge(std::int64_t(svg.size())) {}
        Artwork artwork;
        Bytes svg;
        Charge charge;
    };

    struct Entry {
        /// While the first caller reads it, for those who come meanwhile; then the artwork holds them.
        Bytes svg;
        std::weak_ptr<const Held> held;
        std::shared_future<SharedArtwork> underWay;
    };

    void forgetUnheld() {
        std::erase_if(entries_,
                      [](const auto& entry) { return !entry.second.underWay.valid() && entry.second.held.expired(); });
    }

    std::mutex mutex_;
    std::multimap<std::size_t, Entry> entries_;
};

}  // namespace

SharedArtwork sharedArtwork(ByteView svg) {
    return ArtworkInUse::instance().of(svg);
}

}  // namespace varnelt::inline platform
