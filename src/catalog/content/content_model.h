#pragma once

#include "catalog/asset_file.h"
#include "platform/core/object.h"
#include "platform/image/bitmap_data.h"

namespace varnelt::catalog {

/// How the loads of one kind of `ContentModel` end.
struct ContentEvents {
    Event<> thumbComplete;
    Event<> thumbError;
    Event<> previewComplete;
    Event<> previewError;
};

/// Something that the gallery shows, with a thumbnail and a larger preview that it loads on demand.
/// One cell and one pager can serve every kind:
///
///     listen(*model, model->events().thumbComplete, [this] { showThumb(); });
class ContentModel : public Object {
public:
    const ContentEvents& events() const { return events_; }

    /// Each call reads the file again, in place of a load that is under way, and raises one of the two events on a
    /// later turn. A failure leaves the picture as it was.
    void loadThumb();
    void loadPreview();

    /// Shared with the model, which disposes them: clone them to keep them. Empty until they are loaded.
    BitmapData thumb() const { return thumb_; }
    BitmapData preview() const { return preview_; }
    bool thumbLoaded() const { return static_cast<bool>(thumb_); }
    bool previewLoaded() const { return static_cast<bool>(preview_); }

    /// Abandons both loads, without an event. The loads of saved content cannot be abandoned, here or below.
    void stopLoading();
    /// These abandon the picture's load and free its pixels. It can be loaded again.
    void disposeThumb();
    void disposePreview();
    void dispose();

protected:
    enum class Loads { CanBeAbandoned, AlwaysEnd };

    ContentModel(const ContentEvents& events, Loads loads) : events_(events), loads_(loads) {}

    virtual AssetFile thumbFile() const = 0;
    virtual AssetFile previewFile() const = 0;
    /// The trace's line for a load that failed; `which` is "thumb" or "preview".
    virtual std::string failureLine(std::string_view which) const = 0;

private:
    void loadInto(BitmapData& picture, Scope& loading, const AssetFile& file, std::string_view which,
                  const Event<>& complete, const Event<>& error);
    void abandon(Scope& loading);

    const ContentEvents& events_;
    Loads loads_;
    BitmapData thumb_;
    BitmapData preview_;
    Scope loadingThumb_{scope()};
    Scope loadingPreview_{scope()};
};

/// What the user can mark and delete: a saved picture or a cutout.
class SavedContentModel : public ContentModel {
public:
    virtual const std::string& gid() const = 0;

    bool toDelete() const { return toDelete_; }
    void setToDelete(bool marked) { toDelete_ = marked; }

protected:
    explicit SavedContentModel(const ContentEvents& events) : ContentModel(events, Loads::AlwaysEnd) {}

    /// The id of its row, in decimal.
    virtual std::string idText() const = 0;

private:
    std::string failureLine(std::string_view which) const override {
        return idText() + " error loading " + std::string(which);
    }

    bool toDelete_ = false;
};

}  // namespace varnelt::catalog
