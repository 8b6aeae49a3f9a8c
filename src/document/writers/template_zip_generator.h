#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "catalog/asset_file.h"
#include "platform/core/object.h"
#include "platform/image/bitmap_data.h"
#include "platform/storage/zip_archive.h"

namespace varnelt::document {

class Template;

/// One entry of the package that is written: read from `source` or encoded from `picture` on its turn, or else `data`
/// as it is.
struct TemplateZipFile {
    std::optional<catalog::AssetFile> source;
    std::string filename;
    /// Whether the picture would not open again without it.
    bool needed = false;
    Bytes data;
    /// A picture that no file holds, such as a photo placed in a mask; a PNG if `png`, else a JPEG.
    BitmapData picture;
    bool png = false;
};

/// Builds the package from which a still picture can be edited again. It serves once; dropping it cancels it.
/// The document must not change while it works.
///
/// What the source package holds is copied, and only from the package; other assets are read from the device. A
/// picture keeps its pixels as they were stored and what showing them needs (`pictureAsShown`), and nothing else of
/// its file. Only a photo placed in a mask, and the background of a picture that came from a photo, are encoded.
class TemplateZIPGenerator : public Object {
public:
    /// `theme` comes from `TemplateXMLGenerator`. `sourcePackage` is null for a document that was made from a photo,
    /// whose background is written as a PNG if `backgroundExtension` says so, and else as a JPEG.
    TemplateZIPGenerator(std::shared_ptr<const Template> document, std::string theme, catalog::PackageZip sourcePackage,
                         std::string backgroundExtension);

    /// Answers on a later turn. It fails when a file that the picture needs cannot be read or encoded; others, such as
    /// icons and the files of installed assets, are left out when they cannot be read.
    void generate(Callback<Result<Bytes>> done);
    void cancel() { scope().cancel(); }

private:
    void collect();
    void copyFrom(std::size_t index);
    void add(std::string name, Bytes bytes);

    std::shared_ptr<const Template> template_;
    std::string theme_;
    catalog::PackageZip sourcePackage_;
    std::string backgroundExtension_;
    std::vector<TemplateZipFile> files_;
    ZipArchive package_;
    Callback<Result<Bytes>> done_;
};

}  // namespace varnelt::document
