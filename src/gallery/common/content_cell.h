#pragma once

#include <memory>

#include "catalog/content/content_model.h"
#include "ui/list/thumbnail_renderer.h"

namespace varnelt::gallery {

/// The grid cell of the gallery's own content: it shows its model's thumbnail, which it asks the model for on every
/// load. A thumbnail that cannot be read leaves the cell empty, and the load ends all the same.
template <class Model>
class ContentCell : public ui::ThumbnailRenderer {
public:
    ContentCell(ui::ListItem item, int index, int width, int height, const ui::ThumbnailLook& look = {})
        : ThumbnailRenderer(item, index, width, height, look), model_(item.as<Model>()) {}

    const std::shared_ptr<Model>& model() const { return model_; }

protected:
    void loadPicture(Callback<Result<BitmapData>> done) override {
        if (!model_) return done(Error{ErrorCode::Invalid, "A cell without its item"});
        waiting_.cancel();
        const auto& events = model_->events();
        model_->addEventListener(events.thumbComplete, waiting_.pending([this, done] {
            waiting_.cancel();
            done(model_->thumb());
        }));
        model_->addEventListener(events.thumbError, waiting_.pending([this, done] {
            waiting_.cancel();
            done(Error{ErrorCode::Invalid, "No thumbnail"});
        }));
        model_->loadThumb();
    }
    void stopPicture() override { waiting_.cancel(); }
    void releasePicture() override {
        waiting_.cancel();
        model_->disposeThumb();
    }

private:
    std::shared_ptr<Model> model_;
    Scope waiting_{scope()};
};

}  // namespace varnelt::gallery
