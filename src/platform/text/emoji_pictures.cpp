#include "platform/text/emoji_pictures.h"

#include "platform/core/account.h"
#include "platform/core/bounds.h"
#include "platform/image/qt_images.h"
#include "platform/runtime.h"
#include "platform/text/typeface.h"

namespace varnelt::inline platform {
namespace {

/// About the size at which emoji fonts store their pictures.
constexpr double EMOJI_SCALE = 128.0 / Typeface::EM;
/// More glyphs than the fonts of a run hold pictures for.
constexpr std::size_t MAX_SHAPES = bounds::EMOJI_SHAPES;

}  // namespace

EmojiPictures::~EmojiPictures() {
    giveBackForEveryPicture(std::int64_t(bytes_));
}

EmojiPictures& EmojiPictures::instance() {
    return runtime().instanceOf<EmojiPictures>();
}

QString EmojiPictures::nameOf(const QRawFont& font) {
    return font.familyName() + u'/' + font.styleName();
}

EmojiPictures::Shape EmojiPictures::shapeOf(const QRawFont& font, quint32 glyph) {
    const QString name = nameOf(font);
    {
        const std::scoped_lock lock(mutex_);
        if (const auto known = shapes_.find({name, glyph}); known != shapes_.end()) return known->second;
    }
    // Only its picture tells whether it has one, so the first look makes it, for the drawing that follows.
    const QImage image = picture(font, glyph, OWN_WIDTH);
    const Shape shape{font.boundingRect(glyph), image.hasAlphaChannel() ? image.width() : 0};
    const std::scoped_lock lock(mutex_);
    if (shapes_.size() >= MAX_SHAPES) shapes_.clear();
    shapes_.insert_or_assign({name, glyph}, shape);
    return shape;
}

QImage EmojiPictures::picture(const QRawFont& font, quint32 glyph, int width) {
    const Key key{nameOf(font), glyph, std::max(width, OWN_WIDTH)};
    {
        const std::scoped_lock lock(mutex_);
        if (QImage image = found(key); !image.isNull()) return image;
    }
    QImage image = make(font, glyph, std::get<2>(key));
    // A picture no wider than asked is kept at its own width only.
    if (std::get<2>(key) != OWN_WIDTH && image.width() != std::get<2>(key)) return image;
    const std::scoped_lock lock(mutex_);
    // Another thread may have made it meanwhile; either copy is as good.
    if (QImage earlier = found(key); !earlier.isNull()) return earlier;
    keep(key, image);
    return image;
}

QImage EmojiPictures::make(const QRawFont& font, quint32 glyph, int width) {
    if (width == OWN_WIDTH) {
        ++made_;
        // The cache holds the picture within its own bound; the picture being drawn pays for the reading.
        chargeWork(Account::Rates::EMOJI);
        return font.alphaMapForGlyph(glyph, QRawFont::PixelAntialiasing,
                                     QTransform::fromScale(EMOJI_SCALE, EMOJI_SCALE));
    }
    QImage own = picture(font, glyph, OWN_WIDTH);
    if (own.isNull() || width >= own.width()) return own;
    ++made_;
    chargePixels(double(own.width()) * own.height());
    // The painter's smoothing aliases when it reduces by much, so the reduction is made here.
    return checked(own.scaledToWidth(width, Qt::SmoothTransformation));
}

QImage EmojiPictures::found(const Key& key) {
    const auto known = kept_.find(key);
    if (known == kept_.end()) return {};
    uses_.splice(uses_.begin(), uses_, known->second.use);
    return known->second.image;
}

void EmojiPictures::keep(const Key& key, const QImage& image) {
    const auto size = std::size_t(image.sizeInBytes());
    if (image.isNull() || size > MAX_BYTES) return;
    while (bytes_ + size > MAX_BYTES && !uses_.empty()) {
        const auto oldest = kept_.find(uses_.back());
        const auto freed = std::size_t(oldest->second.image.sizeInBytes());
        bytes_ -= freed;
        giveBackForEveryPicture(std::int64_t(freed));
        kept_.erase(oldest);
        uses_.pop_back();
    }
    uses_.push_front(key);
    kept_.insert_or_assign(key, Kept{image, uses_.begin()});
    bytes_ += size;
    holdForEveryPicture(std::int64_t(size));
}

std::size_t EmojiPictures::heldBytes() const {
    const std::scoped_lock lock(mutex_);
    return bytes_;
}

std::size_t EmojiPictures::madeCount() const {
    return made_;
}

}  // namespace varnelt::inline platform
