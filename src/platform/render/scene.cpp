#include "platform/render/scene.h"

#include <QPainter>
#include <QThreadPool>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <span>

#include "platform/image/image_planes.h"
#include "platform/image/pixels/channels.h"
#include "platform/image/pixels/warp.h"
#include "platform/image/qt_images.h"
#include "platform/image/whole_pixels.h"
#include "platform/render/device_space.h"
#include "platform/render/exact_coverage.h"
#include "platform/render/vector_picture.h"

namespace varnelt::inline platform::render {
namespace {

/// Low enough that a band stays in the cache and that the threads finish together.
constexpr int BAND_HEIGHT = 64;
/// Below this, waking other threads costs more than it saves.
constexpr int MIN_BANDED_PIXELS = 256 * 256;

/// Paints the part of a scene that lies in `window` into an image of that size.
class Player {
public:
    Player(QImage& image, const QRect& window, Blend blend, Coverage coverage)
        : pixels_(targetOf(image)), painter_(image), window_(window), coverage_(coverage) {
        if (blend == Blend::Erase) painter_.setCompositionMode(QPainter::CompositionMode_DestinationOut);
    }

    void play(const Scene& scene) {
        for (const Step& step : withoutHidden(scene)) {
            area_ = step.area & window_;
            if (area_.isEmpty()) continue;
            painter_.setTransform(QTransform::fromTranslate(-window_.x(), -window_.y()));
            painter_.setClipRect(area_);
            painter_.setOpacity(step.alpha);
            std::visit([this](const auto& content) { paint(content); }, step.content);
        }
    }

private:
    /// Nothing shows from under a step that covers the whole window.
    std::span<const Step> withoutHidden(const Scene& scene) const {
        const auto cover = std::find_if(scene.rbegin(), scene.rend(), [this](const Step& step) {
            return step.solid && step.alpha == 1 && step.area.contains(window_);
        });
        return {cover == scene.rend() ? scene.begin() : std::prev(cover.base()), scene.end()};
    }

    void paint(const ImageStep& step) {
        const bool turned = step.matrix.b != 0 || step.matrix.c != 0;
        if (turned && step.smooth && step.source == wholePixels(step.source)) return paintTurned(step);
        // Without anti-aliasing Qt takes faster paths, which are exact only for an image that is neither turned nor
        // mirrored.
        painter_.setRenderHint(QPainter::Antialiasing, turned || step.matrix.a < 0 || step.matrix.d < 0);
        painter_.setRenderHint(QPainter::SmoothPixmapTransform, step.smooth);
        painter_.setTransform(toQt(step.matrix), true);
        painter_.drawImage(toQt(step.source), step.image, toQt(step.source));
    }

    /// Turned layers are most of the cost of an editor's frame, and our own loop is much faster at them than Qt's.
    void paintTurned(const ImageStep& step) {
        const Matrix matrix =
            Matrix{}.translate(step.source.x, step.source.y).concat(step.matrix).translate(-area_.x(), -area_.y());
        pixels::warp(pixels_.part(toRect(area_.translated(-window_.topLeft()))), sourceOf(step.image).part(step.source),
                     matrix, painter_.opacity());
    }

    void paint(const FillStep& step) {
        painter_.setRenderHint(QPainter::Antialiasing, step.path.has_value());
        painter_.setRenderHint(QPainter::SmoothPixmapTransform, step.smooth);
        if (!step.path) return painter_.fillRect(area_, step.brush);
        if (coverage_ == Coverage::Exact) return fillExactly(painter_, {&*step.path, 1}, step.brush);
        // Painting a path writes to caches inside it, so each thread needs a path of its own.
        QPainterPath path;
        path.setFillRule(step.path->fillRule());
        path.addPath(*step.path);
        painter_.fillPath(path, step.brush);
    }

    void paint(const VectorStep& step) {
        painter_.setTransform(toQt(step.matrix), true);
        if (coverage_ == Coverage::Painter) return paintVector(painter_, *step.picture);
        painter_.save();
        painter_.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        step.picture->paintExactly(painter_, [this](std::span<const QPainterPath> shapes, const QBrush& brush) {
            fillExactly(painter_, shapes, brush);
        });
        painter_.restore();
    }

    void paint(const LayerStep& step) {
        QImage layer = paintApart(step.content);
        if (!step.colorTransform.isIdentity()) pixels::transformColors(targetOf(layer), step.colorTransform);
        if (step.mask) {
            const QImage mask = paintApart(*step.mask);
            pixels::multiplyAlpha(targetOf(layer), sourceOf(mask));
        }
        painter_.drawImage(area_.topLeft(), layer);
    }

    QImage paintApart(const Scene& scene) const {
        QImage image = newImage(area_.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(0);
        Player(image, area_, Blend::Normal, coverage_).play(scene);
        return image;
    }

    pixels::Target pixels_;
    ImagePainter painter_;
    QRect window_;
    Coverage coverage_;
    QRect area_;  ///< Of the step that is being painted.
};

bool needsAppThread(const Scene& scene) {
    return std::ranges::any_of(scene, [](const Step& step) {
        const auto* layer = std::get_if<LayerStep>(&step.content);
        if (!layer) return std::holds_alternative<VectorStep>(step.content);
        return needsAppThread(layer->content) || (layer->mask && needsAppThread(*layer->mask));
    });
}

/// Uses Qt's global pool: on any other thread, QPainter would hand parts of each band to that pool and wait for it.
/// Runs `job` for each index, on this thread and on as many of Qt's pool as are free. This thread takes indices too,
/// so all are done even when no helper ever starts (a task that Qt's pool loses); it then waits only for the helpers
/// that are running, and one that starts later finds the work closed and touches nothing of it. What a job throws, on
/// any thread, is thrown here once all have stopped.
void inParallel(int count, const std::function<void(int)>& job) {
    struct Shared {
        std::atomic<int> next = 0;
        std::mutex mutex;
        std::condition_variable idle;
        int running = 0;
        bool closed = false;
        std::exception_ptr failure;
    };
    const auto shared = std::make_shared<Shared>();
    const auto work = [&job, count](Shared& state) {
        try {
            for (int index = state.next++; index < count; index = state.next++) job(index);
        } catch (...) {
            state.next = count;
            const std::lock_guard lock(state.mutex);
            if (!state.failure) state.failure = std::current_exception();
        }
    };
    QThreadPool* pool = QThreadPool::globalInstance();
    const int helpers = pool ? std::min(count, pool->maxThreadCount()) - 1 : 0;
    for (int i = 0; i < helpers; ++i) {
        pool->start([shared, work] {
            {
                const std::lock_guard lock(shared->mutex);
                if (shared->closed) return;
                ++shared->running;
            }
            work(*shared);
            const std::lock_guard lock(shared->mutex);
            --shared->running;
            shared->idle.notify_all();
        });
    }
    work(*shared);
    std::unique_lock lock(shared->mutex);
    shared->closed = true;
    shared->idle.wait(lock, [&] { return shared->running == 0; });
    if (shared->failure) std::rethrow_exception(shared->failure);
}

}  // namespace

QRect areaOf(const Scene& scene) {
    QRect area;
    for (const Step& step : scene) area |= step.area;
    return area;
}

void play(const Scene& scene, QImage& target, Blend blend, Coverage coverage) {
    const QRect area = areaOf(scene) & target.rect();
    if (area.isEmpty()) return;

    const pixels::Target all = targetOf(target);
    const auto playPart = [&](const QRect& part) {
        QImage view(reinterpret_cast<uchar*>(all.row(part.y()) + part.x()), part.width(), part.height(),
                    target.bytesPerLine(), target.format());
        Player(view, part, blend, coverage).play(scene);
    };
    if (area.width() * area.height() < MIN_BANDED_PIXELS || needsAppThread(scene)) return playPart(area);
    inParallel((area.height() + BAND_HEIGHT - 1) / BAND_HEIGHT, [&](int band) {
        playPart(QRect(area.x(), area.y() + band * BAND_HEIGHT, area.width(), BAND_HEIGHT) & area);
    });
}

void paintVector(QPainter& painter, const VectorPicture& picture) {
    painter.save();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    picture.paint(painter);
    painter.restore();
}

}  // namespace varnelt::inline platform::render
