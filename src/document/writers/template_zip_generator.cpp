#include "document/writers/template_zip_generator.h"

#include <algorithm>
#include <set>

#include "catalog/config.h"
#include "context/img_encoder.h"
#include "document/layers/callout_layer_model.h"
#include "document/layers/frame_layer_model.h"
#include "document/layers/mask_layer_model.h"
#include "document/layers/stamp_layer_model.h"
#include "document/template.h"
#include "platform/core/trace.h"
#include "platform/image/picture_segments.h"
#include "platform/time/event_loop.h"

namespace varnelt::document {
namespace {

using context::IMGEncoder;

constexpr std::string_view THEME = "theme.xml";

std::string entryName(std::string_view stored) {
    return std::string(catalog::stripLeadingSlash(stored));
}

/// The layers of `type`, one for each distinct id.
template <class Model, class Id>
std::vector<std::shared_ptr<Model>> distinct(const Template& document, LayerModelType type, Id idOf) {
    std::set<int> seen;
    std::vector<std::shared_ptr<Model>> layers;
    for (const auto& layer : document.getLayersByType<Model>(type)) {
        if (seen.insert(idOf(*layer)).second) layers.push_back(layer);
    }
    return layers;
}

bool isPng(std::string extension) {
    std::ranges::transform(extension, extension.begin(), [](unsigned char c) { return std::tolower(c); });
    return extension == "png";
}

}  // namespace

TemplateZIPGenerator::TemplateZIPGenerator(std::shared_ptr<const Template> document, std::string theme,
                                           catalog::PackageZip sourcePackage, std::string backgroundExtension)
    : template_(std::move(document)),
      theme_(std::move(theme)),
      sourcePackage_(std::move(sourcePackage)),
      backgroundExtension_(std::move(backgroundExtension)) {}

void TemplateZIPGenerator::generate(Callback<Result<Bytes>> done) {
    done_ = std::move(done);
    // An entry, or the package, that finds no memory ends the package as a failure, and frees what it had.
    scope().whenMemoryRunsOut([this] {
        files_.clear();
        const auto answer = std::exchange(done_, {});
        answer(Error{ErrorCode::TooLarge, "memory ran out writing the package"});
    });
    collect();
    loop().post(pending([this] { copyFrom(0); }));
}

void TemplateZIPGenerator::collect() {
    files_.clear();
    files_.push_back({.filename = std::string(THEME), .needed = true, .data = toBytes(theme_)});
    const Template& document = *template_;
    const auto file = [&](const catalog::AssetFile& source, std::string name, bool needed) {
        files_.push_back({.source = source, .filename = std::move(name), .needed = needed});
    };

    const auto byLayerId = [](const LayerModel& layer) { return layer.layerID; };
    for (const auto type : {LayerModelType::CUTOUT, LayerModelType::USER_CUTOUT}) {
        for (const auto& layer : distinct<CutoutLayerModel>(document, type, byLayerId)) {
            const auto& cutout = *layer->cutout();
            // A shipped cutout is found in the installation again; the user's own and a package's are read from here.
            const bool readBack = type == LayerModelType::USER_CUTOUT || cutout.packageZip();
            file(cutout.swfPath(), cutout.swfFilename(), readBack);
            file(cutout.iconPath(), cutout.iconFilename(), false);
        }
    }

    for (const auto& layer : distinct<StampLayerModel>(document, LayerModelType::STAMP,
                                                       [](const auto& stamp) { return stamp.stampModel()->id(); })) {
        const auto& stamp = *layer->stampModel();
        // An installed stamp is rebuilt from the installation; a package's is read from its own entry.
        const bool fromPackage = bool(stamp.packageZip());
        file(stamp.swfPath(), fromPackage ? stamp.swfPath().path() : entryName(stamp.swfFilename()), fromPackage);
        file(stamp.iconPath(), fromPackage ? stamp.iconPath().path() : entryName(stamp.iconFilename()), false);
    }

    // Frames are always rebuilt from the installation. Like stamps, they lose the leading "/" of their stored names,
    // which would make entries that unpack outside their folder.
    for (const auto& layer : document.getLayersByType<FrameLayerModel>(LayerModelType::FRAME)) {
        const auto& frame = *layer->frame();
        file(frame.swfSquarePath(), entryName(frame.squareSwfFilename()), false);
        file(frame.swfWidePath(), entryName(frame.wideSwfFilename()), false);
        file(frame.swfTallPath(), entryName(frame.tallSwfFilename()), false);
        file(frame.iconPath(), entryName(frame.iconFilename()), false);
    }

    for (const auto& mask : document.getLayersByType<MaskLayerModel>(LayerModelType::MASK)) {
        file(catalog::AssetFile(sourcePackage_, mask->maskFilename), mask->maskFilename, true);
        if (!mask->photo()) continue;
        if (!mask->photoBytes().empty()) {
            files_.push_back({.filename = mask->photoName(), .needed = true, .data = mask->photoBytes()});
            continue;
        }
        files_.push_back({.filename = mask->photoName(), .needed = true, .picture = mask->photo()});
    }

    for (const auto& layer : distinct<CalloutLayerModel>(
             document, LayerModelType::CALLOUT, [](const auto& callout) { return callout.calloutModel()->id(); })) {
        const auto& callout = *layer->calloutModel();
        // An installed callout is rebuilt from the installation, and is not written.
        if (!callout.packageZip()) continue;
        file(callout.swfPath(), callout.swfPath().path(), true);
        file(callout.iconPath(), callout.iconPath().path(), false);
    }

    const auto& background = *document.background();
    const std::string backgroundName = "backgrounds/" + background.fileName();
    if (const auto& entry = background.packageEntry()) {
        file(*entry, backgroundName, true);
    } else {
        files_.push_back({.filename = backgroundName,
                          .needed = true,
                          .picture = background.getBitmap(),
                          .png = isPng(backgroundExtension_)});
    }
}

void TemplateZIPGenerator::copyFrom(std::size_t index) {
    for (; index < files_.size() && !files_[index].source && !files_[index].picture; ++index) {
        add(files_[index].filename, std::move(files_[index].data));
    }
    if (index == files_.size()) {
        auto bytes = package_.serialize();
        return done_(std::move(bytes));
    }
    // One read or encoding at a time, each answering on its own turn, so that the save can be cancelled between them.
    const auto arrived = pending([this, index](Result<Bytes> bytes) {
        TemplateZipFile& file = files_[index];
        file.picture = {};
        if (bytes) {
            add(file.filename, std::move(*bytes));
        } else if (file.needed) {
            return done_(Error{bytes.error().code, file.filename + ": " + bytes.error().message});
        } else {
            trace("Package: leaving out " + file.filename + ": " + bytes.error().message);
        }
        copyFrom(index + 1);
    });
    TemplateZipFile& file = files_[index];
    if (file.source) return file.source->read(arrived);
    if (file.png) return IMGEncoder::encodePNG(file.picture, arrived);
    IMGEncoder::encodeJPG(file.picture, arrived);
}

void TemplateZIPGenerator::add(std::string name, Bytes bytes) {
    // A package may name any entry as an asset's file, but none takes the place of the theme.
    if (name == THEME && package_.contains(THEME)) return trace("Package: an asset is named " + name);
    // A name written twice keeps the later bytes, at the later place.
    package_.remove(name);
    // A picture keeps what showing it needs, and no more: what else a package's picture carried would be kept
    // whole by every save after.
    if (name != THEME) bytes = pictureAsShown(bytes);
    package_.put(std::move(name), std::move(bytes));
}

}  // namespace varnelt::document
