/*
 * Turns a photo, a file's bytes or a package entry into one still picture or a list of cut frames.
 * `buildFromBD` does this at once, while the other two sources are only stored until `load`
 * decodes them to a movie, hands that to `take` and reports through `finishLoad`. Whether `sheet_`
 * is set decides between frames and a still. Results reach the outside as events, and `picture_`
 * and `frames_` double as the sign that loading is done.
 */
#include "document/layers/background_layer_model.h"

#include <new>
#include <utility>

#include "context/context.h"
#include "context/errors.h"
#include "document/layers/fitting.h"
#include "platform/core/bounds.h"
#include "platform/core/trace.h"
#include "platform/movie/movie.h"
#include "platform/time/event_loop.h"

namespace varnelt::document {
namespace {

using context::Context;

/// A package's sheet is held to this before it is read, and a saved animation's holds fewer.
constexpr int MAX_FRAMES = bounds::BACKGROUND_FRAMES;

/// `area` of `picture` laid over white.
Result<BitmapData> opaqueCopy(const BitmapData& picture, const Rect& area) {
    auto copy = BitmapData::opaque(area.width, area.height);
    if (copy) copy->copyPixels(picture, area, {}, CopyMode::Merge);
    return copy;
}

// Scales up as well as down, then flattens onto white. With a side of 2048, 4000 by 3000 becomes
// 2048 by 1536.
Result<BitmapData> fitted(const BitmapData& picture, int side) {
    const Size size = fittedInto(picture.size(), side);
    const auto scaled = picture.scaled(size.width, size.height);
    return scaled ? opaqueCopy(*scaled, scaled->rect()) : scaled;
}

// A picture within the limit is passed on as it is, without the white underlay.
Result<BitmapData> bounded(const BitmapData& picture) {
    return exceeds(picture.size(), Context::MAX_RESOLUTION) ? fitted(picture, Context::MAX_RESOLUTION) : picture;
}

Result<BitmapData> drawn(const Movie& artwork) {
    auto picture = BitmapData::opaque(artwork.declaredSize().width, artwork.declaredSize().height);
    if (picture) picture->draw(artwork);
    return picture;
}

Result<std::vector<BitmapData>> framesOf(const BitmapData& picture, const FrameSheet& sheet) {
    const Error impossible{ErrorCode::Invalid, "the frames do not fit their sheet"};
    // This must come before the divisions below, which a frame side of zero would break.
    if (sheet.frameWidth < 1 || sheet.frameHeight < 1 || sheet.frames < 1) return impossible;
    const int columns = picture.width() / sheet.frameWidth;
    const int rows = picture.height() / sheet.frameHeight;
    // Whole columns and rows only are counted, so a frame larger than the sheet gives a capacity
    // of zero and is refused. The last row may be partly filled.
    if (sheet.frames > std::min(columns * rows, MAX_FRAMES)) return impossible;

    std::vector<BitmapData> frames;
    const Rect first{0, 0, double(sheet.frameWidth), double(sheet.frameHeight)};
    for (int i = 0; i < sheet.frames; ++i) {
        const int column = i % columns;
        const int row = i / columns;
        // Frames run left to right, then down. With three columns of 100 by 80 frames, frame 4 is
        // in column 1, row 1, and is cut at (100, 80).
        const auto frame = opaqueCopy(picture, first.translated({column * first.width, row * first.height}));
        if (!frame) return frame.error();
        // One failed copy drops the whole list, so callers never get an animation with frames
        // missing.
        frames.push_back(*frame);
    }
    return frames;
}

}  // namespace

// The name is the current time in milliseconds plus the extension. `buildFromPackage` replaces it
// with the entry's own name.
BackgroundLayerModel::BackgroundLayerModel(std::string_view extension)
    : LayerModel(LayerModelType::BACKGROUND),
      fileName_(std::to_string(loop().clock().epochMilliseconds()) + "." + std::string(extension)) {}

void BackgroundLayerModel::buildFromBD(const BitmapData& picture, std::optional<FrameSheet> sheet) {
    sheet_ = sheet;
    if (sheet_) {
        // Resized, the sheet would no longer hold its frames where they were recorded.
        frames_ = framesOf(picture, *sheet_).orEmpty();
        return;
    }
    // Small is tested first and wins when both hold: 500 by 3000 is reduced to 166 by 1000, not
    // fitted to 2048.
    const bool small = std::min(picture.width(), picture.height()) < Context::MIN_RESOLUTION;
    const bool large = exceeds(picture.size(), Context::MAX_RESOLUTION);
    // A photo is laid on white whatever its size, as a saved picture has it: its transparent pixels must not show the
    // editor's grey. The copy also outlives whoever disposes the photo. Without a picture, `load` reports the failure.
    auto laid = small   ? fitted(picture, Context::MIN_RESOLUTION)
                : large ? fitted(picture, Context::MAX_RESOLUTION)
                        : opaqueCopy(picture, picture.rect());
    picture_ = std::move(laid).orEmpty();
}

void BackgroundLayerModel::buildFromFile(Bytes bytes, std::optional<FrameSheet> sheet) {
    bytes_ = std::move(bytes);
    sheet_ = sheet;
}

void BackgroundLayerModel::buildFromPackage(catalog::AssetFile entry, std::string fileName,
                                            std::optional<FrameSheet> sheet) {
    entry_ = std::move(entry);
    fileName_ = std::move(fileName);
    sheet_ = sheet;
}

void BackgroundLayerModel::load() {
    // Cancelling the earlier request keeps two quick calls from both reporting.
    loading_.cancel();
    // Waiting for the next frame keeps the event out of the caller's own call, as with a real
    // decode. Empty results from `buildFromBD` do not pass here and go on to the decoder.
    if (picture_ || !frames_.empty()) return loop().nextFrame(loading_.pending([this] { finishLoad({}); }));

    const auto decoded = [this](Result<std::shared_ptr<Movie>> content) {
        if (!content) return finishLoad(content.error());
        Result<void> taken;
        try {
            taken = take(**content);
        } catch (const std::bad_alloc&) {
            // Both are emptied so that a later `load` decodes again instead of taking the shortcut
            // above and reporting success.
            frames_.clear();
            picture_ = {};
            taken = Error{ErrorCode::TooLarge, "memory ran out cutting the background"};
        }
        finishLoad(taken);
    };
    // A package entry takes precedence over stored bytes.
    if (entry_) return entry_->loadMovie(loading_.pending(decoded));
    loadMovie(bytes_, loading_.pending(decoded));
}

Result<void> BackgroundLayerModel::take(const Movie& content) {
    Result<BitmapData> picture = content.picture();
    // Content without a picture of its own is drawn at the movie's declared size. A picture is
    // fitted only when there is no sheet, because scaling would shift the frames away from the
    // recorded grid.
    if (!content.picture()) {
        picture = drawn(content);
    } else if (!sheet_) {
        picture = bounded(content.picture());
    }
    if (!picture) return picture.error();

    if (sheet_) {
        auto frames = framesOf(*picture, *sheet_);
        if (!frames) return frames.error();
        // The member is assigned only once all frames are cut, so a refused sheet leaves the
        // earlier state alone.
        frames_ = std::move(*frames);
    } else {
        picture_ = *picture;
    }
    return {};
}

void BackgroundLayerModel::finishLoad(const Result<void>& outcome) {
    if (outcome) return dispatch(COMPLETE);
    trace("Background: " + outcome.error().message);
    // A picture past what may be held is refused as a package past the bounds is.
    const bool tooLarge = outcome.error().code == ErrorCode::TooLarge;
    dispatch(ERROR_BUILDING_TEMPLATE,
             {tooLarge ? context::EditorErrorMessage::TOO_LARGE : context::EditorErrorMessage::BACKGROUND_LOAD});
}

void BackgroundLayerModel::onDestroy() {
    entry_.reset();
    bytes_ = {};
    picture_ = {};
    frames_.clear();
}

}  // namespace varnelt::document
