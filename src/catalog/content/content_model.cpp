/*
 * Loads a model's two pictures, and abandons or frees them. Each picture has its own scope, so a
 * new load replaces only an earlier one of the same picture. The result is stored before the event
 * goes out, so a listener can use it at once.
 */
#include "catalog/content/content_model.h"

#include "platform/core/trace.h"

namespace varnelt::catalog {

void ContentModel::loadThumb() {
    loadInto(thumb_, loadingThumb_, thumbFile(), "thumb", events_.thumbComplete, events_.thumbError);
}

void ContentModel::loadPreview() {
    loadInto(preview_, loadingPreview_, previewFile(), "preview", events_.previewComplete, events_.previewError);
}

void ContentModel::loadInto(BitmapData& picture, Scope& loading, const AssetFile& file, std::string_view which,
                            const Event<>& complete, const Event<>& error) {
    // Done for saved content too, since the load that follows raises an event in its place.
    loading.cancel();
    file.loadPicture(loading.pending([this, &picture, which, complete, error](Result<BitmapData> loaded) {
        if (loaded) {
            picture = *loaded;
        } else {
            trace(failureLine(which));
            trace(loaded.error().message);
        }
        dispatch(loaded ? complete : error);
    }));
}

void ContentModel::abandon(Scope& loading) {
    // With `AlwaysEnd` a running load goes on, and can fill the picture again after it was
    // disposed.
    if (loads_ == Loads::CanBeAbandoned) loading.cancel();
}

void ContentModel::stopLoading() {
    abandon(loadingThumb_);
    abandon(loadingPreview_);
}

void ContentModel::disposeThumb() {
    abandon(loadingThumb_);
    std::exchange(thumb_, {}).dispose();
}

void ContentModel::disposePreview() {
    abandon(loadingPreview_);
    std::exchange(preview_, {}).dispose();
}

void ContentModel::dispose() {
    disposeThumb();
    disposePreview();
}

}  // namespace varnelt::catalog
