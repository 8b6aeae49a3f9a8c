/*
 * Turns an SVG or a picture into display objects. The bytes are read into a source that instances
 * share, and each movie builds its own children from it: a bitmap, or one child for each artwork
 * part. Blocking and deferred loading meet in the two `movieOf` overloads, which pass a failed
 * read on as the error.
 */
#include "platform/movie/movie.h"

#include "platform/display/bitmap.h"
#include "platform/display/painter.h"
#include "platform/image/codecs.h"
#include "platform/movie/artwork.h"
#include "platform/runtime.h"

namespace varnelt::inline platform {

/// Either parts or a picture. The parts are shared by every movie of the same artwork.
struct Movie::Source {
    std::shared_ptr<const Artwork> artwork;
    BitmapData picture;
};

namespace {

using LoadedMovie = Result<std::shared_ptr<Movie>>;

class MoviePart final : public DisplayObject {
public:
    explicit MoviePart(const Artwork::Part& part) : bounds_(part.bounds), picture_(part.picture) { setName(part.name); }

    void paint(Painter& painter) const override {
        if (picture_) painter.drawVector(picture_);
    }

protected:
    std::optional<Rect> measure() const override { return bounds_; }

private:
    std::optional<Rect> bounds_;
    std::shared_ptr<const VectorPicture> picture_;
};

LoadedMovie movieOf(Result<std::shared_ptr<const Artwork>> artwork) {
    if (!artwork) return artwork.error();
    return std::make_shared<Movie>(std::make_shared<Movie::Source>(Movie::Source{std::move(*artwork)}));
}

LoadedMovie movieOf(Result<BitmapData> picture) {
    if (!picture) return picture.error();
    // An artwork with no parts carries the size, so the accessors need no case for pictures, and
    // the element count and painted area stay 0.
    auto size = std::make_shared<const Artwork>(Artwork{picture->size()});
    return std::make_shared<Movie>(std::make_shared<Movie::Source>(Movie::Source{std::move(size), *picture}));
}

}  // namespace

Movie::Movie(std::shared_ptr<const Source> source) : source_(std::move(source)) {
    if (source_->picture) {
        // Its own pixels: whoever holds this instance may write to them or dispose of them.
        picture_ = source_->picture.clone();
        addChild(std::make_shared<Bitmap>(picture_, true));
    }
    // Frames are looked up once all parts are children, and counting stops at the first gap: with
    // frame1, frame2 and frame4, two are found and `gotoFrame` never touches frame4.
    for (const Artwork::Part& part : source_->artwork->parts) addChild(std::make_shared<MoviePart>(part));
    while (auto frame = childByName("frame" + std::to_string(frames_.size() + 1))) frames_.push_back(std::move(frame));
    gotoFrame(1);
}

Size Movie::declaredSize() const {
    return source_->artwork->size;
}

std::int64_t Movie::outlineElements() const {
    return source_->artwork->elements;
}

double Movie::paintedAreas() const {
    return source_->artwork->painted;
}

const void* Movie::artworkIdentity() const {
    // The source keeps the artwork alive, so its address cannot be reused meanwhile.
    return source_->artwork.get();
}

int Movie::totalFrames() const {
    return std::max(1, int(frames_.size()));
}

int Movie::currentFrame() const {
    return currentFrame_;
}

void Movie::gotoFrame(int frame) {
    currentFrame_ = std::clamp(frame, 1, totalFrames());
    // With three frames, 5 is clamped to 3 and index 2 alone shows; without frames the loop hides
    // nothing.
    for (int i = 0; i < std::ssize(frames_); ++i) frames_[i]->setVisible(i + 1 == currentFrame_);
}

BitmapData Movie::picture() const {
    return picture_;
}

std::shared_ptr<Movie> Movie::instantiate() const {
    // Builds from the source, not from this movie, so changed pixels or a later frame do not carry
    // over.
    return std::make_shared<Movie>(source_);
}

std::optional<Rect> Movie::measure() const {
    return Rect{0, 0, declaredSize().width, declaredSize().height};
}

Result<void> checkMovie(ByteView svg) {
    const auto artwork = readArtwork(svg);
    if (!artwork) return artwork.error();
    return {};
}

LoadedMovie loadMovie(ByteView bytes) {
    return imageFormatOf(bytes) ? movieOf(decodeImage(bytes)) : movieOf(sharedArtwork(bytes));
}

void loadMovie(Bytes bytes, Callback<LoadedMovie> done) {
    // Display objects belong to the app's thread, so a worker only reads the content.
    const auto deliver = [done = std::move(done)]<class Content>(Result<Content> content) {
        if (done.active()) done(movieOf(std::move(content)));
    };
    Scope& scope = runtime().scope();
    if (imageFormatOf(bytes)) return decodeImage(std::move(bytes), scope.pending(deliver));
    // The task owns the bytes, since `sharedArtwork` takes a view and may run after this function
    // has returned.
    loop().work<Result<std::shared_ptr<const Artwork>>>(
        Work::Compute, [bytes = std::move(bytes)] { return sharedArtwork(bytes); }, scope.pending(deliver));
}

}  // namespace varnelt::inline platform
