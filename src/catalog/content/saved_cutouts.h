#pragma once

#include <cstdint>
#include <vector>

#include "catalog/content/content_model.h"
#include "catalog/db/rows.h"
#include "mvc/actors.h"

namespace varnelt::catalog {

class CutoutsManager;

namespace saved {

/// What a saved cutout raises when one of its pictures has loaded or could not be.
struct CutoutModelEvent {
    static constexpr Event<> THUMB_COMPLETE{"CutoutModelEventThumbComplete"};
    static constexpr Event<> THUMB_ERROR{"CutoutModelEventThumbError"};
    static constexpr Event<> PREVIEW_COMPLETE{"CutoutModelEventPreviewComplete"};
    static constexpr Event<> PREVIEW_ERROR{"CutoutModelEventPreviewError"};
};

/// A cutout as the gallery shows it: its icon is the thumbnail, and its picture the preview.
class CutoutModel : public SavedContentModel {
public:
    static constexpr ContentEvents EVENTS{CutoutModelEvent::THUMB_COMPLETE, CutoutModelEvent::THUMB_ERROR,
                                          CutoutModelEvent::PREVIEW_COMPLETE, CutoutModelEvent::PREVIEW_ERROR};

    explicit CutoutModel(Cutout row) : SavedContentModel(EVENTS), row_(std::move(row)) {}

    const Cutout& cutout() const { return row_; }
    int id() const { return row_.id; }
    const std::string& gid() const override { return row_.gid; }
    int size() const { return row_.size; }
    bool preinstalled() const { return row_.preinstalled; }

private:
    AssetFile thumbFile() const override;
    AssetFile previewFile() const override;
    std::string idText() const override { return std::to_string(row_.id); }

    Cutout row_;
};

}  // namespace saved

/// The cutouts as the gallery lists them. It keeps the manager's list in step, and changes neither rows nor files.
class CutoutAssetsProxy : public mvc::Proxy {
public:
    static constexpr std::string_view NAME = "CutoutAssetsProxy";
    using Models = std::vector<std::shared_ptr<saved::CutoutModel>>;

    explicit CutoutAssetsProxy(std::shared_ptr<CutoutsManager> manager);

    /// The user's cutouts, newest first, and the shipped ones.
    const Models& ugc() const { return ugc_; }
    const Models& assets() const { return assets_; }
    /// The one and then the other.
    Models all() const;
    /// The bytes of every cutout that was listed in this run, removed ones too.
    std::int64_t sizeOfAll() const { return sizeOfAll_; }

    /// Lists a cutout that has been stored, and returns its row with a new id, for `CutoutListProxy::add`.
    Cutout add(Cutout row);

    /// Shipped cutouts cannot be deleted: only `hasMarked` sees their marks.
    Models markedForDelete() const;
    bool hasMarked() const;
    /// Disposes them too.
    void removeMarked();
    /// Disposes every model; they stay listed.
    void clear();

private:
    void onRemove() override { clear(); }
    std::shared_ptr<saved::CutoutModel> modelOf(const Cutout& row);

    std::shared_ptr<CutoutsManager> manager_;
    Models ugc_;
    Models assets_;
    std::int64_t sizeOfAll_ = 0;
};

}  // namespace varnelt::catalog
