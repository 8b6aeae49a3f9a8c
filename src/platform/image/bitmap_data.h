#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/bounds.h"
#include "platform/core/color.h"
#include "platform/core/geometry.h"
#include "platform/core/result.h"
#include "platform/core/scope.h"
#include "platform/image/filters.h"

namespace varnelt::inline platform {

class DisplayObject;

enum class Blend {
    Normal,  ///< Over what is there.
    Erase,   ///< What is there keeps alpha × (1 − source alpha).
};

enum class CopyMode {
    Replace,  ///< The pixels, alpha included, take the place of what is there.
    Merge,    ///< Over what is there, by their alpha.
};

struct DrawOptions {
    /// From the source's own coordinates to the bitmap's pixels.
    Matrix matrix;
    ColorTransform colorTransform;
    Blend blend = Blend::Normal;
    /// In the bitmap's pixels.
    std::optional<Rect> clip;
    /// For a source that is pixels; a display object's bitmaps each have their own switch.
    bool smoothing = true;
    /// The best quality: shapes and text give every pixel the share of it that they cover, which looks like 16 × 16
    /// samples a pixel, and bitmaps are not smoothed.
    bool bestQuality = false;
};

/// A shared handle to pixels: a write or `dispose()` shows in every holder, and only `clone()` makes separate pixels.
/// An empty or disposed handle is false, measures 0 × 0, draws as nothing and ignores writes.
/// Rectangles and points are cut to whole pixels, and whatever lies outside a bitmap is clipped silently.
class BitmapData {
public:
    static constexpr int MAX_SIDE = bounds::BITMAP_SIDE;
    static constexpr std::int64_t MAX_PIXELS = bounds::PICTURE_PIXELS;

    BitmapData() = default;

    /// Sizes lose their fractions. Fails for a side under 1, beyond the limits above, or when memory runs out.
    static Result<BitmapData> transparent(double width, double height, Argb fill = 0);
    static Result<BitmapData> opaque(double width, double height, Color fill = 0xFFFFFF);
    /// The same on a worker, for a picture too large to fill within a frame.
    static void opaque(double width, double height, Color fill, Callback<Result<BitmapData>> done);

    explicit operator bool() const;
    /// Whether both are handles to the same pixels.
    friend bool operator==(const BitmapData&, const BitmapData&) = default;

    int width() const;
    int height() const;
    Size size() const { return rect().size(); }
    Rect rect() const { return {0, 0, double(width()), double(height())}; }
    bool hasAlpha() const;

    /// Says which artwork this is ("editor/save-icon"), for the driver and for traces. Copies keep it.
    const std::string& name() const;
    void setName(std::string name);

    /// Separate pixels. The copying waits until one side is written to.
    [[nodiscard]] BitmapData clone() const;
    /// Resampled with care, however large the reduction.
    Result<BitmapData> scaled(double width, double height) const;
    /// A copy of the part of `area` that lies inside.
    Result<BitmapData> cropped(const Rect& area) const;
    /// Frees the pixels now, for every holder. It may run twice.
    void dispose();

    /// 0 outside the bitmap.
    Argb pixel(int x, int y) const;
    void setPixel(int x, int y, Argb color);
    /// Every pixel, row by row from the top.
    std::vector<Argb> pixels() const;
    /// The smallest rectangle around all pixels whose alpha is not 0; none when there are none.
    std::optional<Rect> visibleBounds() const;

    void fillRect(const Rect& area, Argb color);
    /// Recolours the pixels connected to (x, y) that have exactly its colour.
    void floodFill(int x, int y, Argb color);
    void colorTransform(const ColorTransform& transform);

    /// The source may be this bitmap, here and below.
    void copyPixels(const BitmapData& source, const Rect& area, Point to, CopyMode mode = CopyMode::Replace);
    /// As above, with the source's alpha multiplied by that of `alphaSource`, read from `alphaOrigin` on.
    void copyPixels(const BitmapData& source, const Rect& area, Point to, const BitmapData& alphaSource,
                    Point alphaOrigin, CopyMode mode = CopyMode::Replace);
    /// Replaces the alpha channel and keeps the straight colours. An opaque bitmap becomes one with alpha.
    void copyAlpha(const BitmapData& source, const Rect& area, Point to);

    void draw(const BitmapData& source, const DrawOptions& options = {});
    /// Ignores the object's own transform, colour transform, alpha and visibility, and honours those of its
    /// descendants. It works off stage, and gives the same pixels on every run.
    void draw(const DisplayObject& source, const DrawOptions& options = {});

    /// Filters `area` of `source`, whose top left lands on `to`, and replaces `filter.grow()` of that place with it.
    void applyFilter(const BitmapData& source, const Rect& area, Point to, const BlurFilter& filter);
    void applyFilter(const BitmapData& source, const Rect& area, Point to, const GlowFilter& filter);

    /// How many bitmaps hold pixels. Tests look for leaks with it.
    static std::size_t liveCount();
    /// Grows with every write to any bitmap, which tells the stage that it may look different.
    static std::uint64_t writeCount();

private:
    friend struct BitmapAccess;
    struct Store;

    std::shared_ptr<Store> store_;
};

/// A bitmap that a drawing needs, or an empty one for a size under a pixel, which draws nothing. Where there is no room
/// for it (memory ran out, or it is beyond the limits) it throws `std::bad_alloc`, which the work's scope answers as
/// memory running out: the drawing stops, rather than going on without it to another picture.
BitmapData orNoRoom(Result<BitmapData> made);

/// For tests: the `n`th image, copy, conversion or painter from now on that the platform takes from Qt, on any thread,
/// fails as it does when memory runs out (0: none). Answers how many were taken since the last call.
std::int64_t failNthImage(std::int64_t n);

}  // namespace varnelt::inline platform
