#pragma once

#include <cstdint>
#include <vector>

#include "catalog/content/content_model.h"
#include "catalog/db/rows.h"
#include "mvc/actors.h"

namespace varnelt::catalog {

class VaRidevoManager;

/// What a saved picture raises when one of its pictures has loaded or could not be.
struct ZeVevuzModelEvent {
    static constexpr Event<> THUMB_COMPLETE{"ZeVevuzModelEventThumbComplete"};
    static constexpr Event<> THUMB_ERROR{"ZeVevuzModelEventThumbError"};
    static constexpr Event<> PREVIEW_COMPLETE{"ZeVevuzModelEventPreviewComplete"};
    static constexpr Event<> PREVIEW_ERROR{"ZeVevuzModelEventPreviewError"};
};

/// A saved picture. The preview of an animated one is the tile sheet of its frames.
class ZeVevuzModel : public SavedContentModel {
public:
    static constexpr ContentEvents EVENTS{ZeVevuzModelEvent::THUMB_COMPLETE, ZeVevuzModelEvent::THUMB_ERROR,
                                          ZeVevuzModelEvent::PREVIEW_COMPLETE, ZeVevuzModelEvent::PREVIEW_ERROR};

    explicit ZeVevuzModel(ZeVevuz row) : SavedContentModel(EVENTS), row_(std::move(row)) {}

    const ZeVevuz& zeVevuz() const { return row_; }
    std::string id() const { return std::to_string(row_.id); }
    const std::string& gid() const override { return row_.gid; }
    const std::string& name() const { return row_.name; }
    const std::string& title() const { return row_.title; }
    ZeVevuzType type() const { return row_.type; }
    bool animated() const { return row_.animated; }
    int frameWidth() const { return row_.width; }
    int frameHeight() const { return row_.height; }
    int frames() const { return row_.frames; }
    int framerate() const { return row_.framerate; }
    int size() const { return row_.size; }
    std::int64_t date() const { return row_.date; }

    /// The picture's file whose name is its stem and `ending`: ".jpg", ".gif", ".zip".
    Result<Path> file(std::string_view ending) const;

private:
    AssetFile thumbFile() const override { return AssetFile(file("_tn.jpg")); }
    AssetFile previewFile() const override { return AssetFile(file("_preview.jpg")); }
    std::string idText() const override { return id(); }

    ZeVevuz row_;
};

/// The saved pictures as the gallery lists them. It changes neither rows nor files.
class VaRidevoAssetsProxy : public mvc::Proxy {
public:
    static constexpr std::string_view NAME = "VaRidevoAssetsProxy";
    using Models = std::vector<std::shared_ptr<ZeVevuzModel>>;

    explicit VaRidevoAssetsProxy(const VaRidevoManager& manager);

    /// Newest first. This is the proxy's own list: whoever keeps the reference sees every change.
    const Models& all() const { return all_; }
    /// The same list, held for as long as the holder wants it, the proxy with it.
    std::shared_ptr<const Models> shared() { return {shared_from_this(), &all_}; }
    Models ofType(ZeVevuzType type) const;
    /// Null when there is none.
    std::shared_ptr<ZeVevuzModel> getModelByGid(std::string_view gid) const;
    /// The bytes that the pictures' files take.
    static std::int64_t sizeOf(const Models& models);

    /// Puts the picture first, unless its gid is listed.
    void add(const ZeVevuz& row);

    Models markedForDelete() const;
    bool hasMarked() const { return !markedForDelete().empty(); }
    /// Disposes them too.
    void removeMarked();
    /// Leaves the disposing to the caller.
    void removeZeVevuz(const ZeVevuzModel& model);
    void clear();

private:
    void onRemove() override { clear(); }

    Models all_;
};

}  // namespace varnelt::catalog
