#pragma once

#include <memory>
#include <string>
#include <vector>

#include "catalog/asset_file.h"
#include "platform/core/object.h"
#include "platform/storage/zip_archive.h"

namespace varnelt::document {

class Template;

/// A file that is copied into a package.
struct TemplateZipFile {
    catalog::AssetFile source;
    std::string filename;
    /// Whether the picture would not open again without it.
    bool needed = false;
};

/// Builds the package from which a still picture can be edited again. It serves once; dropping it cancels it.
/// The document must not change while it works.
class TemplateZIPGenerator : public Object {
public:
    /// `theme` comes from `TemplateXMLGenerator`. `sourcePackage` is null for a document that was made from a photo,
    /// whose background is written as a PNG if `backgroundExtension` says so, and else as a JPEG.
    TemplateZIPGenerator(std::shared_ptr<const Template> document, std::string theme, catalog::PackageZip sourcePackage,
                         std::string backgroundExtension);

    /// Answers on a later turn. It fails when a file that the picture needs cannot be read; others are left out.
    void generate(Callback<Result<Bytes>> done);
    void cancel() { scope().cancel(); }

private:
    void copyFrom(std::size_t index);
    Result<Bytes> finish();
    Result<void> addPhotos();
    Result<void> addEncodedBackground();

    std::shared_ptr<const Template> template_;
    catalog::PackageZip sourcePackage_;
    std::string backgroundExtension_;
    std::vector<TemplateZipFile> files_;
    ZipArchive package_;
    Callback<Result<Bytes>> done_;
};

}  // namespace varnelt::document
