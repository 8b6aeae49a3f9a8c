#pragma once

#include <memory>
#include <vector>

#include "platform/core/bytes.h"
#include "platform/core/object.h"
#include "platform/core/result.h"
#include "platform/image/bitmap_data.h"
#include "platform/time/duration.h"

namespace varnelt::canvas {
class SaveCanvas;
}
namespace varnelt::gif {
class GIFAsyncWriter;
}

namespace varnelt::tools {

/// Sizes of the pictures that go beside a saved picture. Every side is at least a pixel, and the longer or shorter
/// side that is named here is exactly this long.
struct SavedPictureSizes {
    /// The longer side of a still picture's preview.
    static constexpr int PREVIEW_SIDE = 720;
    /// The side of a still picture's square thumbnail.
    static constexpr int THUMB_SIDE = 200;
    /// The longer side of one cell of an animated picture's preview sheet.
    static constexpr int SHEET_CELL_SIDE = 320;
    /// The side of an animated picture's thumbnail.
    static constexpr int ANIMATED_THUMB_SIDE = 128;
    /// The tile sheet holds the first frames, row by row.
    static constexpr int SHEET_COLUMNS = 5;
    static constexpr int SHEET_ROWS = 2;

    /// `size` scaled so that its longer side is `longer` (a square counts its height), small ones scaled up.
    static Size fitLonger(Size size, int longer);
    /// The preview sheet of frames of `frame`'s size: the full sheet scaled so that a cell's longer side is
    /// `SHEET_CELL_SIDE`, each side without its fraction. A reader takes a fifth of its width and half its height.
    static Size previewSheet(Size frame);
    /// The centre square of `picture`, scaled so that its shorter side is `side`.
    static Result<BitmapData> thumbnail(const BitmapData& picture, int side);
};

/// The encoded files of a still picture: the picture, its preview and its thumbnail, all JPEG.
/// It touches no file. The save canvas is its own from construction on.
class StaticGenerator : public Object {
public:
    /// Takes the canvas's picture at once. It fails when the canvas cannot be drawn.
    explicit StaticGenerator(std::shared_ptr<canvas::SaveCanvas> canvas);
    ~StaticGenerator() override;

    /// Makes the three JPEGs, encoded on workers so that the screen stays live, and answers on a later turn. It fails
    /// when the picture could not be taken, or a picture cannot be made or encoded.
    void start(Callback<Result<void>> done);
    /// Lets go of the canvas and of every picture. It may run twice.
    void destroy();

    const Bytes& realImage() const { return realImage_; }
    const Bytes& previewImage() const { return previewImage_; }
    const Bytes& thumbImage() const { return thumbImage_; }
    int width() const { return snapshot_ ? snapshot_->width() : 0; }
    int height() const { return snapshot_ ? snapshot_->height() : 0; }

private:
    std::shared_ptr<canvas::SaveCanvas> canvas_;
    Result<BitmapData> snapshot_;
    Bytes realImage_, previewImage_, thumbImage_;
    Scope work_{scope()};
};

/// The encoded files of an animated picture: the GIF, a tile sheet of the frames at full size and one for the
/// preview, and a thumbnail of the first frame. It captures one frame each time the canvas draws a step of its
/// animation, and has the GIF written in slices, so that the screen stays live.
class AnimatedGenerator : public Object {
public:
    /// Raised during GIF writing, after each frame but the last, with the number of frames written.
    static constexpr Event<std::string> FRAME_COMPLETE{"FrameComplete"};
    /// The GIF is written; the sheets follow at once.
    static constexpr Event<> ANIMATION_COMPLETE{"AnimationComplete"};
    static constexpr int FRAMERATE = 10;
    static constexpr Duration FRAME_DELAY = 100ms;

    explicit AnimatedGenerator(std::shared_ptr<canvas::SaveCanvas> canvas);
    ~AnimatedGenerator() override;

    /// Starts capturing; the caller has resumed the canvas's animation. Unless stopped, it answers once, on a later
    /// turn: when everything is encoded, or with the failure.
    void start(Callback<Result<void>> done);
    /// Ends the work with no answer. It may run at any time.
    void stop();
    /// Stops, and lets go of the canvas and every frame.
    void destroy();

    Bytes gif() const;
    const Bytes& realImageTilemap() const { return realImageTilemap_; }
    const Bytes& previewImageTilemap() const { return previewImageTilemap_; }
    const Bytes& thumbImage() const { return thumbImage_; }
    int width() const { return width_; }
    int height() const { return height_; }
    int numFrames() const { return numFrames_; }
    int framerate() const { return numFrames_ ? FRAMERATE : 0; }

private:
    void capture();
    void encodeFrames();
    /// Answers `done` once the sheets and the thumbnail are encoded.
    void makeSheets();
    /// Puts `frame` and the later ones on the full sheet, a frame step each.
    void placeOnSheet(int frame);
    void encodeSheets();
    void finish(Result<void> outcome);

    std::shared_ptr<canvas::SaveCanvas> canvas_;
    std::vector<BitmapData> frames_;
    /// The first frames at full size, while they are put on it.
    BitmapData sheet_;
    std::shared_ptr<gif::GIFAsyncWriter> writer_;
    Bytes realImageTilemap_, previewImageTilemap_, thumbImage_;
    int width_ = 0, height_ = 0, numFrames_ = 0;
    Callback<Result<void>> done_;
    Scope work_{scope()};
};

}  // namespace varnelt::tools
