#pragma once

#include <memory>
#include <vector>

#include "platform/core/bytes.h"
#include "platform/core/result.h"
#include "platform/display/sprite.h"
#include "platform/image/bitmap_data.h"

namespace varnelt::inline platform {

/// A loaded asset: vector artwork, or a plain picture as a movie of one frame. It is data only; nothing in it runs.
///
/// Each top-level element of the SVG is a child, named by its `id` ("colorBox", "textBox") and measuring what it
/// covers; elements without an `id` that follow each other and paint are one child. Top-level groups "frame1",
/// "frame2"... are the frames of an animation, of which one shows at a time. The movie itself measures its declared
/// size, whatever the content covers, and shows nothing outside it.
class Movie : public Sprite {
public:
    Size declaredSize() const;

    /// At least 1.
    int totalFrames() const;
    /// Frames count from 1.
    int currentFrame() const;
    /// A frame that does not exist stands for the nearest that does.
    void gotoFrame(int frame);

    /// The pixels of a movie that is a plain picture; empty for vector artwork.
    BitmapData picture() const;
    /// The elements of the outlines that painting the artwork once goes through; none for a plain picture.
    std::int64_t outlineElements() const;
    /// How many times over painting the artwork once covers its declared size, shape by shape (a page painted twice
    /// is 2); none for a plain picture. Painting it into a raster touches about this many times its pixels.
    double paintedAreas() const;
    /// The same for every instance of one artwork, and for no other's while any instance lives.
    const void* artworkIdentity() const;
    /// Another instance of the same artwork, as it was when loaded.
    std::shared_ptr<Movie> instantiate() const;

    struct Source;
    explicit Movie(std::shared_ptr<const Source> source);

protected:
    std::optional<Rect> measure() const override;

private:
    std::shared_ptr<const Source> source_;
    BitmapData picture_;
    std::vector<std::shared_ptr<DisplayObject>> frames_;
    int currentFrame_ = 1;
};

/// Refuses what a movie may not hold: anything but plain shapes and gradients, a reference to anything outside the
/// file, an entity, a missing size, and more bytes, elements, depth or painting than artwork needs.
Result<void> checkMovie(ByteView svg);

/// Reads an SVG, PNG, JPEG or GIF, told apart by content. Every call gives a fresh instance.
Result<std::shared_ptr<Movie>> loadMovie(ByteView bytes);
/// The same without blocking.
void loadMovie(Bytes bytes, Callback<Result<std::shared_ptr<Movie>>> done);

/// Draws an SVG stretched to the given size, without the checks above: it may hold text, set in the families of the
/// files that `Fonts` knows, and embedded pictures. Only for our own artwork.
Result<BitmapData> renderSvg(ByteView trustedSvg, int width, int height);

}  // namespace varnelt::inline platform
