/*
 * Passes the waiting pictures through a limited number of decode slots. Each decode that succeeds
 * frees its slot and calls fillSlots() again, until the batch ends and its result leaves through
 * `done_`.
 */
#include "context/resources/multi_bytes_loader.h"

#include "context/resources/loader_context.h"
#include "platform/image/codecs.h"
#include "platform/time/event_loop.h"

namespace varnelt::context {

void MultiBytesLoader::load(Callback<Result<NamedPictures>> done) {
    done_ = std::move(done);
    loop().post(pending([this] { fillSlots(); }));
}

void MultiBytesLoader::fillSlots() {
    for (; decoding_ < MAX_DECODES && !waiting_.empty(); ++decoding_) {
        // Extracting the node takes the entry out of the map, so its bytes can move into the
        // decoder while the name stays at hand for the callback.
        auto item = waiting_.extract(waiting_.begin());
        decodeImage(std::move(item.mapped()), pending([this, name = item.key()](Result<BitmapData> picture) {
                        decoded(name, std::move(picture));
                    }),
                    GlobalLoaderContext::imageContext());
    }
    // Zero here means that nothing waits either, or the loop would have started it. An empty batch
    // therefore answers with an empty map.
    if (decoding_ == 0) std::exchange(done_, {})(std::exchange(pictures_, {}));
}

void MultiBytesLoader::decoded(const std::string& name, Result<BitmapData> picture) {
    if (!picture) {
        scope().cancel();
        return std::exchange(done_,
                             {})(Error{picture.error().code, "Picture " + name + ": " + picture.error().message});
    }
    picture->setName(name);
    pictures_.emplace(name, std::move(*picture));
    --decoding_;
    fillSlots();
}

}  // namespace varnelt::context
