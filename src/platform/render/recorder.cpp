/*
 * Turns display objects into the steps of a scene. An object passes through its mask, then its
 * scroll window, then its content, whose `paint` calls back into the drawing methods here; a
 * container's children follow by the same route. Each stage narrows the clip or moves the content
 * into a layer of its own, so what is out of sight is dropped early. The methods that narrow
 * `clip_` change their own recorder, which is why children and layers are recorded by copies.
 */
#include "platform/render/recorder.h"

#include "platform/core/arithmetic.h"
#include "platform/display/sprite.h"
#include "platform/image/bitmap_access.h"
#include "platform/image/qt_images.h"
#include "platform/render/device_space.h"
#include "platform/render/figures.h"
#include "platform/render/picture_cache.h"
#include "platform/render/vector_picture.h"

namespace varnelt::inline platform::render {
namespace {

/// Room for anti-aliasing, snapping and hairlines, in pixels.
constexpr double FRINGE = 2;
/// Below this scale, filtering between four pixels starts to miss detail.
constexpr double RESAMPLE_BELOW = 0.75;

/// Generous, because glyphs may overhang the bounds of their field.
Rect inkOf(const DisplayObject& object) {
    // A field of 200 by 20 grows by 20 on each side.
    const Rect bounds = object.boundsInParent();
    const double overhang = std::min(bounds.width, bounds.height);
    return bounds.inflated(overhang, overhang);
}

/// For an upright matrix that maps whole pixels onto whole pixels, but for the error of its arithmetic.
Matrix exact(const Matrix& matrix) {
    return {snapped(matrix.a), snapped(matrix.b),  snapped(matrix.c),
            snapped(matrix.d), snapped(matrix.tx), snapped(matrix.ty)};
}

bool isUnscaled(const Matrix& matrix) {
    return std::abs(matrix.scaleX() - 1) < 1e-9 && std::abs(matrix.scaleY() - 1) < 1e-9;
}

/// Puts `image` in the place of the step's own; `source` is the part of it that shows the same.
void substitute(ImageStep& step, QImage image, const Rect& source) {
    // Leads from the new pixels through the old ones to the target, so the image stays in place:
    // if 50 pixels replace 100, a scale of 0.4 becomes 0.8.
    step.matrix = stretch(source, step.source).then(step.matrix);
    step.image = std::move(image);
    step.source = source;
}

}  // namespace

void Recorder::drawObject(const DisplayObject& object) {
    Recorder content = *this;
    // Puts the scroll window's corner at the origin: with `window->x` at 30, content at 30 lands
    // where 0 would.
    if (const auto& window = object.scrollRect())
        content.matrix_ = Matrix{}.translate(-window->x, -window->y).concat(matrix_);
    content.drawMasked(object);
}

void Recorder::drawChild(const DisplayObject& child) const {
    if (!child.visible() || child.alpha() <= 0 || child.isMask()) return;
    // The ink is in the parent's coordinates, so it goes through `matrix_` before the child's own
    // matrix is added.
    if (pixelsOf(matrix_.map(inkOf(child)).inflated(FRINGE, FRINGE), clip_).isEmpty()) return;

    Recorder content = *this;
    content.matrix_ = child.contentMatrix().then(matrix_);
    content.alpha_ *= child.alpha();
    if (child.colorTransform().isIdentity()) return content.drawMasked(child);

    // The child's alpha is already in the steps of the content, so the layer itself is added at
    // full alpha and the colours are transformed after fading.
    LayerStep layer{.colorTransform = child.colorTransform()};
    content.into(layer.content).drawMasked(child);
    addLayer(std::move(layer));
}

void Recorder::drawMasked(const DisplayObject& object) {
    const auto& mask = object.mask();
    if (!mask) return drawClipped(object);

    LayerStep layer{.mask = Scene()};
    Recorder stencil = into(*layer.mask);
    stencil.matrix_ = object.maskMatrix().then(matrix_);
    // Starts from the mask's own alpha, not the inherited one: the content carries that already
    // and would fade twice.
    stencil.alpha_ = mask->alpha();
    stencil.drawClipped(*mask);

    clip_ &= areaOf(*layer.mask);
    // One opaque step that fills its area hides nothing within it, so the narrowed clip does the
    // mask's work without a layer. An empty mask leaves an empty clip, and nothing is drawn.
    const bool onlyClips = layer.mask->size() == 1 && layer.mask->front().solid && layer.mask->front().alpha == 1;
    if (onlyClips) return drawClipped(object);
    into(layer.content).drawClipped(object);
    addLayer(std::move(layer));
}

void Recorder::drawClipped(const DisplayObject& object) {
    if (clip_.isEmpty() || !isDrawable(matrix_)) return;
    const auto& window = object.scrollRect();
    if (!window) return drawContent(object);
    if (window->empty()) return;
    // A window that stays upright is a plain rectangle of pixels and can be a clip; a turned one
    // needs the mask layer below.
    if (keepsAxes(matrix_)) {
        clip_ = pixelsOf(snapped(matrix_.map(*window)), clip_);
        if (!clip_.isEmpty()) drawContent(object);
        return;
    }

    LayerStep layer{.mask = Scene()};
    Recorder stencil = into(*layer.mask);
    stencil.alpha_ = 1;
    stencil.drawFigure({.box = *window, .paint = SolidPaint{}});
    clip_ &= areaOf(*layer.mask);
    into(layer.content).drawContent(object);
    addLayer(std::move(layer));
}

void Recorder::drawContent(const DisplayObject& object) {
    // The object's own drawing comes first, so it lies beneath its children.
    object.paint(*this);
    if (const auto* container = dynamic_cast<const Sprite*>(&object)) {
        for (const auto& child : container->displayChildren()) drawChild(*child);
    }
}

void Recorder::drawBitmap(const BitmapData& pixels, const Rect& source, const Rect& target, bool smoothing) {
    if (!pixels || source.empty() || target.empty()) return;
    Matrix matrix = stretch(source, target).then(matrix_);
    if (!isDrawable(matrix)) return;

    // Upright bitmaps lie on whole pixels: unscaled ones stay crisp, and the slices of one picture leave no seam.
    Rect box = matrix.map(source);
    const bool upright = keepsAxes(matrix);
    if (upright) {
        const Rect placed = snapped(box);
        matrix.concat(stretch(box, placed));
        box = placed;
    }
    const QRect area = pixelsOf(box, clip_);
    if (area.isEmpty()) return;

    // True only if both directions shrink: 0.5 by 1 does not count.
    const bool reduced = std::max(matrix.scaleX(), matrix.scaleY()) < 1;
    ImageStep step{BitmapAccess::read(pixels), source, matrix, smoothing || (screen_ && (screen_->scaled || reduced))};
    if (step.smooth) reduce(step, pixels);
    // Tested after `reduce`, which may have resampled the image to its final size. A bitmap 100
    // wide at a scale of 0.4 is then 40 wide at a scale of 1, and is copied without a second
    // filtering.
    if (upright && isUnscaled(step.matrix)) {
        step.matrix = exact(step.matrix);
        step.smooth = false;
    }
    // A turned bitmap does not fill its bounding area, so it is never solid, even without alpha.
    scene_->push_back({area, alpha_, upright && !pixels.hasAlpha(), std::move(step)});
}

/// Qt's filter reads four pixels for each one that it writes, which aliases beyond a reduction by two.
void Recorder::reduce(ImageStep& step, const BitmapData& pixels) const {
    const double scaleX = step.matrix.scaleX(), scaleY = step.matrix.scaleY();
    if (screen_) {
        // The larger scale decides, so that neither direction loses detail it still shows: 0.25 by
        // 0.5 gives level 1, not 2. A scale of 1 or more keeps the full image.
        const int level = toInt(-std::log2(std::max(scaleX, scaleY)));
        if (level <= 0) return;
        const QImage mip = BitmapAccess::mipLevel(pixels, level);
        // The source is converted to the mip's pixels: in one a quarter as wide, 40 becomes 10.
        substitute(step, mip, stretch(pixels.rect(), toRect(mip.rect())).map(step.source));
    } else if (std::min(scaleX, scaleY) < RESAMPLE_BELOW) {
        const auto side = [](double length, double scale) {
            // An enlarged direction keeps its length, and no side falls to zero: 100 at 0.5 gives
            // 50, 3 at 0.1 gives 1.
            return std::max(1, roundHalfUp(length * std::min(scale, 1.0)));
        };
        const QSize size(side(step.source.width, scaleX), side(step.source.height, scaleY));
        const QImage part =
            step.source == pixels.rect() ? step.image : checked(step.image.copy(toQt(step.source).toRect()));
        substitute(step, checked(part.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)),
                   {0, 0, double(size.width()), double(size.height())});
    }
}

void Recorder::drawFigure(const Figure& figure) {
    const QBrush brush = brushOf(figure.paint, matrix_);
    const bool filled = brush.style() != Qt::NoBrush && !figure.box.empty();
    // An empty box rules out the fill only; its stroke may still show.
    if (!filled && !figure.stroke) return;

    const PlacedFigure placed(figure, matrix_);
    if (filled) {
        const auto* tiles = std::get_if<BitmapPaint>(&figure.paint);
        const bool smooth = tiles && (tiles->smoothing || (screen_ && screen_->scaled));
        if (!placed.block()) {
            addFill(placed.inside(), brush, smooth);
        } else if (const QRect area = pixelsOf(*placed.block(), clip_); !area.isEmpty()) {
            // Without a path the fill covers exactly `area`, so an opaque brush makes the step
            // solid and lets it hide what lies below.
            scene_->push_back({area, alpha_, brush.isOpaque(), FillStep{std::nullopt, brush, smooth}});
        }
    }
    if (const auto& stroke = figure.stroke)
        addFill(placed.outline(), brushOf(SolidPaint{stroke->color, stroke->alpha}, matrix_), false);
}

void Recorder::drawVector(const std::shared_ptr<const VectorPicture>& picture) {
    if (!picture) return;
    const Rect ink = picture->inkBounds();
    // Tested before the cache is asked, so a picture out of sight is neither painted nor kept for
    // the next frame.
    const QRect area = pixelsOf(matrix_.map(ink).inflated(FRINGE, FRINGE), clip_);
    if (ink.empty() || area.isEmpty()) return;

    if (const auto* raster = screen_ ? screen_->pictures.rasterOf(picture, matrix_) : nullptr) {
        const Rect all = toRect(raster->image.rect());
        // The offset is from the picture's origin: -3 with a `tx` snapped to 10 puts the image at
        // 7. The step shares the image's pixels, so they outlive the cache entry.
        const Point corner = raster->offset + Point{snapped(matrix_.tx), snapped(matrix_.ty)};
        scene_->push_back({area, alpha_, false, ImageStep{raster->image, all, Matrix{}.translate(corner.x, corner.y)}});
        return;
    }
    // A picture fades as a whole, as its cached pixels do; its shapes must not shine through each other.
    Step step{.area = area, .content = VectorStep{picture, matrix_}};
    if (alpha_ == 1) return scene_->push_back(std::move(step));
    // The inner step keeps an alpha of 1 and only the layer fades, so `alpha_` is applied once.
    addLayer({.content = {std::move(step)}}, alpha_);
}

Recorder Recorder::into(Scene& scene) const {
    Recorder other = *this;
    other.scene_ = &scene;
    return other;
}

void Recorder::addLayer(LayerStep layer, double alpha) const {
    const QRect area = areaOf(layer.content);
    if (!area.isEmpty()) scene_->push_back({area, alpha, false, std::move(layer)});
}

void Recorder::addFill(const QPainterPath& path, const QBrush& brush, bool smooth) const {
    // The control points enclose every curve, so this area may be larger than the path but cuts
    // nothing off.
    const QRect area = pixelsOf(toRect(path.controlPointRect()), clip_);
    if (!area.isEmpty() && brush.style() != Qt::NoBrush)
        scene_->push_back({area, alpha_, false, FillStep{path, brush, smooth}});
}

}  // namespace varnelt::inline platform::render
