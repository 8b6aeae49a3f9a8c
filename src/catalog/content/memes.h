#pragma once

#include <vector>

#include "catalog/content/content_model.h"
#include "catalog/db/asset_managers.h"
#include "mvc/actors.h"

/// The shipped content that a new picture starts from.
namespace varnelt::catalog {

/// Its thumbnail's load ends in the plain `COMPLETE` or `ERROR`.
class ShippedContentModel : public ContentModel {
public:
    static constexpr Event<> PREVIEW_COMPLETE{"PreviewCOmplete"};
    static constexpr Event<> PREVIEW_ERROR{"PreviewError"};
    static constexpr ContentEvents EVENTS{COMPLETE, ERROR, PREVIEW_COMPLETE, PREVIEW_ERROR};

    void load() { loadThumb(); }
    bool loaded() const { return thumbLoaded(); }

protected:
    ShippedContentModel() : ContentModel(EVENTS, Loads::CanBeAbandoned) {}

private:
    std::string failureLine(std::string_view) const override { return "Meme load error!"; }
};

/// A sample photo. Its preview is the full picture.
class MemeModel : public ShippedContentModel {
public:
    explicit MemeModel(Meme row) : row_(std::move(row)) {}

    int id() const { return row_.id; }
    const std::string& name() const { return row_.name; }
    AssetFile sourcePath() const;
    /// What follows the last "." of the file's path; all of it when there is none.
    std::string ext() const { return row_.file.substr(row_.file.rfind('.') + 1); }

private:
    AssetFile thumbFile() const override;
    AssetFile previewFile() const override { return sourcePath(); }

    Meme row_;
};

/// A template that the chooser offers. It has no picture larger than its thumbnail.
class TemplateMemeModel : public ShippedContentModel {
public:
    explicit TemplateMemeModel(TemplateMeme row) : row_(std::move(row)) {}

    int id() const { return row_.id; }
    /// The packages of its square, landscape and portrait layouts.
    AssetFile sourcePath() const;
    AssetFile sourceLandscapePath() const;
    AssetFile sourcePortraitPath() const;

private:
    AssetFile thumbFile() const override;
    AssetFile previewFile() const override { return thumbFile(); }

    TemplateMeme row_;
};

/// One model for each row, in the table's order, for the whole run.
template <class Model>
class ShippedContentProxy : public mvc::Proxy {
public:
    using Models = std::vector<std::shared_ptr<Model>>;

    const Models& all() const { return all_; }

protected:
    template <class Row>
    ShippedContentProxy(std::string_view name, const TableManager<Row>& manager) : Proxy(name) {
        for (const Row& row : manager.rows()) all_.push_back(std::make_shared<Model>(row));
    }

private:
    Models all_;
};

class MemesAssetsProxy : public ShippedContentProxy<MemeModel> {
public:
    static constexpr std::string_view NAME = "MemesAssetsProxy";
    explicit MemesAssetsProxy(const MemesManager& manager) : ShippedContentProxy(NAME, manager) {}
};

class TemplateMemesAssetsProxy : public ShippedContentProxy<TemplateMemeModel> {
public:
    static constexpr std::string_view NAME = "TemplateMemesAssetsProxy";
    explicit TemplateMemesAssetsProxy(const TemplateMemesManager& manager) : ShippedContentProxy(NAME, manager) {}
};

}  // namespace varnelt::catalog
