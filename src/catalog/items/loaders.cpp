/*
 * Fetches fonts and patterns asynchronously; the callbacks hold what they need by value, so the
 * loader itself may be gone by the time they run.
 */
#include "catalog/items/loaders.h"

#include "platform/runtime.h"
#include "platform/text/fonts.h"

namespace varnelt::catalog {

void FontLoader::load(const Callback<Result<void>>& done) const {
    Scope& app = runtime().scope();
    const std::string& name = font_->fontName();
    if (Fonts::has(name)) return loop().nextFrame(app.pending([done] { done({}); }));
    font_->swfPath().read(app.pending([name, done](Result<Bytes> file) {
        if (!file) return done(file.error());
        // When nobody waits for the answer any more, the font is not registered.
        if (done.active()) done(Fonts::add(name, *file));
    }));
}

void PatternLoader::load(const Callback<Result<LoadedPattern>>& done) const {
    pattern_->load(runtime().scope().pending([pattern = pattern_, done](Result<BitmapData> icon) {
        if (!done.active()) return;
        // A failed icon becomes an empty preview and does not stop the load, while a failed movie
        // ends it.
        const auto answer = [pattern, done, preview = std::move(icon).orEmpty()](Result<std::shared_ptr<Movie>> asset) {
            if (!asset) return done(asset.error());
            done(LoadedPattern{pattern, *asset, preview});
        };
        pattern->swfPath().loadMovie(runtime().scope().pending(answer));
    }));
}

}  // namespace varnelt::catalog
