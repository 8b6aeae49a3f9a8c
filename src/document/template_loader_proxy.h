#pragma once

#include "catalog/asset_file.h"
#include "mvc/actors.h"

namespace varnelt::document {

class Theme;

/// Holds the package that the editor was opened with.
class TemplateLoaderProxy : public mvc::Proxy {
public:
    static constexpr std::string_view NAME = "TemplateLoaderProxy";
    TemplateLoaderProxy() : Proxy(NAME) {}

    /// Sends `TEMPLATE_LOAD_COMPLETE` or `TEMPLATE_ERROR_BUILD`, on a later turn. A package past `PackageBounds` is
    /// refused here, before anything of it is decoded.
    void loadBytes(Bytes bytes);

    /// Both are null until a package is open, and so for a document that was made from a photo.
    const catalog::PackageZip& zipLoader() const { return package_; }
    const std::shared_ptr<const Theme>& getTemplateXML() const { return theme_; }
    /// What the package's background and mask pictures decode to, in pixels.
    double picturePixels() const { return picturePixels_; }

    /// Adds the package's own stamps, cutouts and callouts to the asset lists, where building its layers finds them.
    void loadTemplateAssets() const;

private:
    Result<void> open(Bytes bytes);
    void onRemove() override;

    catalog::PackageZip package_;
    std::shared_ptr<const Theme> theme_;
    double picturePixels_ = 0;
};

}  // namespace varnelt::document
