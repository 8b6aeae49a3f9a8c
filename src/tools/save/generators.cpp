#include "tools/save/generators.h"

#include <algorithm>
#include <cstdint>

#include "canvas/canvas/canvas.h"
#include "canvas/events/canvas_events.h"
#include "context/img_encoder.h"
#include "gif/gif_async_writer.h"
#include "platform/time/event_loop.h"

namespace varnelt::tools {
namespace {

using context::IMGEncoder;

/// `side × numerator / denominator`, without the fraction and never under a pixel. Exact where a double would
/// make 720 into 719.
int scaledSide(std::int64_t side, std::int64_t numerator, std::int64_t denominator) {
    if (denominator <= 0) return 1;
    return int(std::max<std::int64_t>(1, side * numerator / denominator));
}

}  // namespace

Size SavedPictureSizes::fitLonger(Size size, int longer) {
    const auto width = std::int64_t(size.width), height = std::int64_t(size.height);
    if (width > height) return {double(longer), double(scaledSide(height, longer, width))};
    return {double(scaledSide(width, longer, height)), double(longer)};
}

Size SavedPictureSizes::previewSheet(Size frame) {
    const auto width = std::int64_t(frame.width), height = std::int64_t(frame.height);
    const std::int64_t longer = std::max(width, height);
    return {double(scaledSide(SHEET_COLUMNS * width, SHEET_CELL_SIDE, longer)),
            double(scaledSide(SHEET_ROWS * height, SHEET_CELL_SIDE, longer))};
}

Result<BitmapData> SavedPictureSizes::thumbnail(const BitmapData& picture, int side) {
    const auto width = std::int64_t(picture.width()), height = std::int64_t(picture.height());
    const std::int64_t shorter = std::min(width, height);
    if (shorter < 1) return Error{ErrorCode::Invalid, "There is no picture to make a thumbnail of"};
    // The shorter side becomes `side`, and the centre square is cut from the longer one. It is cut before it is
    // scaled, so that a very thin picture never needs a picture thousands of times its size.
    const double scale = double(side) / double(shorter);
    const int left = (scaledSide(width, side, shorter) - side) >> 1;
    const int top = (scaledSide(height, side, shorter) - side) >> 1;
    auto square =
        picture.cropped({std::max(0, left) / scale, std::max(0, top) / scale, double(shorter), double(shorter)});
    if (!square) return square;
    auto scaled = square->scaled(side, side);
    square->dispose();
    return scaled;
}

StaticGenerator::StaticGenerator(std::shared_ptr<canvas::SaveCanvas> canvas)
    : canvas_(std::move(canvas)), snapshot_(canvas_->takeSnapshot()) {}

StaticGenerator::~StaticGenerator() {
    destroy();
}

void StaticGenerator::start(Callback<Result<void>> done) {
    if (!snapshot_) return loop().post(std::move(done), Result<void>(snapshot_.error()));
    const BitmapData& picture = *snapshot_;
    const Size previewSize = SavedPictureSizes::fitLonger(picture.size(), SavedPictureSizes::PREVIEW_SIDE);
    auto preview = picture.scaled(previewSize.width, previewSize.height);
    if (!preview) return loop().post(std::move(done), Result<void>(preview.error()));
    auto square = SavedPictureSizes::thumbnail(picture, SavedPictureSizes::THUMB_SIDE);
    if (!square) {
        preview->dispose();
        return loop().post(std::move(done), Result<void>(square.error()));
    }
    work_.whenMemoryRunsOut([this, done] {
        work_.cancel();
        done(canvas::SAVE_OUT_OF_MEMORY);
    });
    // They answer in the order asked; the thumbnail's answer is the last.
    const auto keep = [this, done = std::move(done)](Bytes& into, bool last) {
        return work_.pending([this, done, &into, last](Result<Bytes> encoded) {
            if (!encoded) {
                work_.cancel();
                return done(encoded.error());
            }
            into = std::move(*encoded);
            if (last) done({});
        });
    };
    IMGEncoder::encodeJPG(picture, keep(realImage_, false));
    IMGEncoder::encodeJPG(*preview, keep(previewImage_, false));
    IMGEncoder::encodeJPG(*square, keep(thumbImage_, true));
    preview->dispose();
    square->dispose();
}

void StaticGenerator::destroy() {
    work_.cancel();
    if (canvas_) canvas_->destroy();
    canvas_.reset();
    if (snapshot_) snapshot_->dispose();
    realImage_ = previewImage_ = thumbImage_ = {};
}

AnimatedGenerator::AnimatedGenerator(std::shared_ptr<canvas::SaveCanvas> canvas)
    : canvas_(std::move(canvas)), writer_(std::make_shared<gif::GIFAsyncWriter>()) {
    // A frame's capture, the sheets or their pictures that find no memory end the animation as a failure.
    scope().whenMemoryRunsOut([this] { finish(canvas::SAVE_OUT_OF_MEMORY); });
}

AnimatedGenerator::~AnimatedGenerator() {
    destroy();
}

void AnimatedGenerator::start(Callback<Result<void>> done) {
    done_ = std::move(done);
    if (!canvas_ || canvas_->frames() < 1) {
        return loop().post(work_.pending([this] { finish(Error{ErrorCode::Invalid, "The picture has no frames"}); }));
    }
    listen(*canvas_, canvas::CANVAS_DRAW, [this] { capture(); });
}

void AnimatedGenerator::capture() {
    auto frame = canvas_->takeSnapshot();
    if (!frame) return finish(frame.error());
    frames_.push_back(std::move(*frame));
    if (int(frames_.size()) < canvas_->frames()) return;

    width_ = frames_.front().width();
    height_ = frames_.front().height();
    numFrames_ = int(frames_.size());
    canvas_->pause();
    unlisten(*canvas_, canvas::CANVAS_DRAW);
    encodeFrames();
}

void AnimatedGenerator::encodeFrames() {
    gif::GIFAsyncWriter& writer = *writer_;
    writer.addEventListener(gif::GIFEvent::WRITE_FRAME_COMPLETE, work_.pending([this, &writer] {
        dispatch(FRAME_COMPLETE, std::to_string(writer.framesComplete()));
    }));
    writer.addEventListener(gif::GIFEvent::WRITE_COMPLETE, work_.pending([this] {
        dispatch(ANIMATION_COMPLETE);
        // The sheets take a frame of their own, after the last frame's compression, so that no frame runs long and
        // "Saving files" is seen.
        loop().nextFrame(work_.pending([this] { makeSheets(); }));
    }));
    writer.addEventListener(ERROR, work_.pending([this] {
        finish(Error{ErrorCode::TooLarge, "The animation could not be written"});
    }));
    writer.encode(frames_, FRAME_DELAY);
}

void AnimatedGenerator::makeSheets() {
    using S = SavedPictureSizes;
    // The full sheet is far larger than a frame: it is filled on a worker, and the frames go onto it one a frame, so
    // that a cancel or a request to end is answered between any two of them.
    BitmapData::opaque(double(S::SHEET_COLUMNS) * width_, double(S::SHEET_ROWS) * height_, 0xFFFFFF,
                       work_.pending([this](Result<BitmapData> sheet) {
                           if (!sheet) return finish(sheet.error());
                           sheet_ = std::move(*sheet);
                           placeOnSheet(0);
                       }));
}

void AnimatedGenerator::placeOnSheet(int frame) {
    using S = SavedPictureSizes;
    const int column = frame % S::SHEET_COLUMNS, row = frame / S::SHEET_COLUMNS;
    const BitmapData& picture = frames_[std::size_t(frame)];
    sheet_.copyPixels(picture, picture.rect(), {double(column * width_), double(row * height_)});
    const int onSheet = std::min<int>(numFrames_, S::SHEET_COLUMNS * S::SHEET_ROWS);
    loop().nextFrame(
        work_.pending([this, frame, onSheet] { frame + 1 < onSheet ? placeOnSheet(frame + 1) : encodeSheets(); }));
}

void AnimatedGenerator::encodeSheets() {
    using S = SavedPictureSizes;
    const Size previewSize = S::previewSheet({double(width_), double(height_)});
    auto preview = sheet_.scaled(previewSize.width, previewSize.height);
    auto square = S::thumbnail(frames_.front(), S::ANIMATED_THUMB_SIDE);
    if (!preview || !square) return finish(!preview ? preview.error() : square.error());

    // Encoding the full sheet alone would make a frame long, so the three are encoded on workers. They answer in the
    // order asked; the thumbnail's answer is the last.
    const auto keep = [this](Bytes& into, bool last) {
        return work_.pending([this, &into, last](Result<Bytes> encoded) {
            if (!encoded) return finish(encoded.error());
            into = std::move(*encoded);
            if (last) finish({});
        });
    };
    IMGEncoder::encodeJPG(sheet_, keep(realImageTilemap_, false));
    IMGEncoder::encodeJPG(*preview, keep(previewImageTilemap_, false));
    IMGEncoder::encodeJPG(*square, keep(thumbImage_, true));
    sheet_.dispose();
    preview->dispose();
    square->dispose();
}

void AnimatedGenerator::finish(Result<void> outcome) {
    const auto done = done_;
    stop();
    done(std::move(outcome));
}

void AnimatedGenerator::stop() {
    work_.cancel();
    if (writer_) writer_->stop();
    if (canvas_) {
        unlisten(*canvas_, canvas::CANVAS_DRAW);
        canvas_->pause();
    }
}

Bytes AnimatedGenerator::gif() const {
    return writer_ ? writer_->stream() : Bytes{};
}

void AnimatedGenerator::destroy() {
    stop();
    if (canvas_) canvas_->destroy();
    canvas_.reset();
    for (BitmapData& frame : frames_) frame.dispose();
    frames_.clear();
    sheet_.dispose();
}

}  // namespace varnelt::tools
