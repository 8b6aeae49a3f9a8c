// The handle and its store. What changes pixels is in bitmap_writes.cpp, and drawing in render/bitmap_drawing.cpp.

#include "platform/image/bitmap_data.h"

#include <QImage>
#include <atomic>

#include "platform/core/account.h"
#include "platform/core/arithmetic.h"
#include "platform/image/bitmap_access.h"
#include "platform/image/image_planes.h"
#include "platform/image/pixels/channels.h"
#include "platform/image/pixels/regions.h"
#include "platform/image/qt_images.h"
#include "platform/image/whole_pixels.h"
#include "platform/time/event_loop.h"

namespace varnelt::inline platform {
namespace {

// Workers make bitmaps too.
std::atomic<std::size_t> liveBitmaps = 0;
// Raised by `BitmapAccess::write` and by `dispose`, on any thread. It rises before the pixels
// change, and even when the write leaves them as they were, so it says that something may have
// changed, not what.
std::atomic<std::uint64_t> writes = 0;

Result<void> checkSize(int width, int height) {
    const std::string picture = "a picture of " + std::to_string(width) + " x " + std::to_string(height) + " pixels";
    if (width < 1 || height < 1) return Error{ErrorCode::Invalid, picture + " is empty"};
    // One factor is widened before the multiplication, since two ints can pass the int range:
    // 50000 × 50000 is 2,500,000,000, beyond 2,147,483,647.
    if (std::max(width, height) > BitmapData::MAX_SIDE || std::int64_t(width) * height > BitmapData::MAX_PIXELS) {
        return Error{ErrorCode::TooLarge, picture + " is too large"};
    }
    return {};
}

// Shares its code with a picture beyond the limits, so `orNoRoom` turns both into
// `std::bad_alloc`.
Error noMemory() {
    return {ErrorCode::TooLarge, "there is no memory for another picture"};
}

/// Qt answers with a null image when memory runs out.
Result<BitmapData> adoptNew(QImage image, const std::string& name = {}) {
    // A null image has to be caught here: `adopt` would measure it as 0 × 0 and call it empty
    // (`Invalid`) instead of short of memory.
    try {
        image = checked(std::move(image));
    } catch (const std::bad_alloc&) {
        return noMemory();
    }
    Result<BitmapData> bitmap = BitmapAccess::adopt(std::move(image));
    if (bitmap) bitmap->setName(name);
    return bitmap;
}

// The size is checked before Qt allocates anything. `fill` is written as it stands, so the caller
// passes it in the form that `format` stores.
Result<BitmapData> create(double width, double height, QImage::Format format, pixels::Pixel fill) {
    if (const auto fits = checkSize(toInt(width), toInt(height)); !fits) return fits.error();
    QImage image(toInt(width), toInt(height), format);
    // A null image goes on unfilled, and `adoptNew` reports it as a lack of memory.
    if (!image.isNull()) image.fill(fill);
    return adoptNew(std::move(image));
}

}  // namespace

struct BitmapData::Store {
    // Members are initialised in the order of their declaration, so `charge` reads the size before
    // `image` takes the pixels. Declared the other way round, it would measure an image already
    // moved from.
    explicit Store(QImage pixels) : charge(pixels.sizeInBytes()), image(std::move(pixels)) { ++liveBitmaps; }
    Store(const Store&) = delete;
    // A disposed store was already taken off the count by `dispose`.
    ~Store() {
        if (!image.isNull()) --liveBitmaps;
    }

    /// The pixels, and apart their mip levels, to the account of the work that made them.
    Charge charge;
    // Apart from `charge`, because a write drops the levels while the pixels stay.
    Charge mipsCharge;
    QImage image;              ///< Null once disposed.
    std::vector<QImage> mips;  ///< Level 1 and beyond, as far as they were asked for.
    // Outlives `dispose`, as the store does.
    std::string name;
};

Result<BitmapData> BitmapAccess::adopt(QImage image) {
    if (const auto fits = checkSize(image.width(), image.height()); !fits) return fits.error();
    const auto format = image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    try {
        image = convertedInPlace(std::move(image), format);
    } catch (const std::bad_alloc&) {
        return noMemory();
    }
    // Qt draws an image with a ratio of 2 at half its size, while all sizes here are in pixels.
    image.setDevicePixelRatio(1);
    BitmapData bitmap;
    bitmap.store_ = std::make_shared<BitmapData::Store>(std::move(image));
    return bitmap;
}

const QImage& BitmapAccess::read(const BitmapData& bitmap) {
    static const QImage none;
    // The reference points into the store: it must not outlive the last handle, and `dispose`
    // turns what it refers to into a null image.
    return bitmap.store_ ? bitmap.store_->image : none;
}

QImage* BitmapAccess::write(BitmapData& bitmap) {
    if (!bitmap) return nullptr;
    QImage& image = bitmap.store_->image;
    // Not detached means that a clone, or a copy taken through `read`, still shares the pixels.
    // The copy comes first, so that if it throws, the pixels, the levels and the count stay as
    // they were.
    if (!image.isDetached()) image = checked(image.copy());
    // The levels were made from the old pixels and would go on showing them.
    bitmap.store_->mips.clear();
    bitmap.store_->mipsCharge.release();
    ++writes;
    return &image;
}

// Adds to the store although the handle is const, and takes no lock, so two threads must not ask
// this of the same bitmap at once.
QImage BitmapAccess::mipLevel(const BitmapData& bitmap, int level) {
    if (!bitmap || level <= 0) return read(bitmap);
    auto& mips = bitmap.store_->mips;
    while (std::ssize(mips) < level) {
        const QImage& larger = mips.empty() ? read(bitmap) : mips.back();
        QImage half;
        try {
            // Rounding up keeps a side from reaching 0: 5 × 3 gives 3 × 2, then 2 × 1, then 1 × 1,
            // which stays.
            half = newImage({(larger.width() + 1) / 2, (larger.height() + 1) / 2}, larger.format());
        } catch (const std::bad_alloc&) {
            // Only the screen reduces by levels, and it shows the larger one, rather aliased, until memory is back;
            // what is saved is reduced by `scaled`, which refuses instead.
            return larger;
        }
        bitmap.store_->mipsCharge.grow(half.sizeInBytes());
        pixels::halve(targetOf(half), sourceOf(larger));
        // Comes last, because `larger` may refer to an element of `mips`, and growing the vector
        // can move its elements.
        mips.push_back(std::move(half));
    }
    return mips[level - 1];
}

Result<BitmapData> BitmapData::transparent(double width, double height, Argb fill) {
    return create(width, height, QImage::Format_ARGB32_Premultiplied, pixels::premultiplied(fill));
}

Result<BitmapData> BitmapData::opaque(double width, double height, Color fill) {
    return create(width, height, QImage::Format_RGB32, opaqueArgb(fill));
}

void BitmapData::opaque(double width, double height, Color fill, Callback<Result<BitmapData>> done) {
    loop().work(
        Work::Compute, [width, height, fill] { return opaque(width, height, fill); }, std::move(done));
}

// Asks for pixels, not for a store: after `dispose` the handles still hold the store, but its
// image is null.
BitmapData::operator bool() const {
    return !BitmapAccess::read(*this).isNull();
}

int BitmapData::width() const {
    return BitmapAccess::read(*this).width();
}

int BitmapData::height() const {
    return BitmapAccess::read(*this).height();
}

bool BitmapData::hasAlpha() const {
    return BitmapAccess::read(*this).hasAlphaChannel();
}

const std::string& BitmapData::name() const {
    static const std::string none;
    return store_ ? store_->name : none;
}

void BitmapData::setName(std::string name) {
    if (store_) store_->name = std::move(name);
}

BitmapData BitmapData::clone() const {
    // Shares the pixels until one side writes, which is where a copy can fail.
    if (!*this) return {};
    // The clone has a store of its own, with its own name, levels and charge, and is charged in
    // full even while the pixels are shared.
    BitmapData copy = BitmapAccess::adopt(BitmapAccess::read(*this)).orEmpty();
    copy.setName(name());
    return copy;
}

Result<BitmapData> BitmapData::scaled(double width, double height) const {
    if (!*this) return Error{ErrorCode::Invalid, "there is no picture to scale"};
    const QSize size(toInt(width), toInt(height));
    if (const auto fits = checkSize(size.width(), size.height()); !fits) return fits.error();
    return adoptNew(store_->image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation), name());
}

Result<BitmapData> BitmapData::cropped(const Rect& area) const {
    // Qt's `copy` would pad what lies outside with blank pixels, so the area is cut first: from
    // 100 × 80, a 20 × 20 area at (90, 70) gives 10 × 10. An empty handle ends here too, before
    // `store_` is used.
    const Rect part = wholePixels(area).intersected(rect());
    if (part.empty()) return Error{ErrorCode::Invalid, "nothing of the picture lies inside the crop"};
    return adoptNew(store_->image.copy(int(part.x), int(part.y), int(part.width), int(part.height)), name());
}

void BitmapData::dispose() {
    // Keeps a second run from lowering `liveBitmaps` again.
    if (!*this) return;
    store_->image = {};
    store_->mips.clear();
    store_->charge.release();
    store_->mipsCharge.release();
    --liveBitmaps;
    ++writes;
}

Argb BitmapData::pixel(int x, int y) const {
    const QImage& image = BitmapAccess::read(*this);
    // `valid` is false for a null image as well. Colours are stored premultiplied, so faint ones
    // come back coarse: at alpha 1 a stored channel can only be 0 or 1.
    return image.valid(x, y) ? pixels::straight(sourceOf(image).row(y)[x]) : 0;
}

std::vector<Argb> BitmapData::pixels() const {
    std::vector<Argb> all(std::size_t(width()) * height());
    // The last number is the row length of the target, whose rows follow without gaps: in a bitmap
    // 5 wide, (2, 1) is at index 7.
    pixels::copyStraight({all.data(), width(), height(), width()}, sourceOf(BitmapAccess::read(*this)));
    return all;
}

std::optional<Rect> BitmapData::visibleBounds() const {
    return pixels::visibleBounds(sourceOf(BitmapAccess::read(*this)));
}

BitmapData orNoRoom(Result<BitmapData> made) {
    if (!made && made.error().code == ErrorCode::TooLarge) throw std::bad_alloc();
    return std::move(made).orEmpty();
}

// Counts stores, not handles: copies of a handle count once, a clone counts separately.
std::size_t BitmapData::liveCount() {
    return liveBitmaps;
}

std::uint64_t BitmapData::writeCount() {
    return writes;
}

}  // namespace varnelt::inline platform
