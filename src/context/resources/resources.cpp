#include "context/resources/resources.h"

#include "context/context.h"
#include "platform/core/trace.h"
#include "platform/host/device.h"
#include "platform/image/codecs.h"
#include "platform/runtime.h"
#include "platform/storage/file_system.h"
#include "platform/storage/zip_archive.h"

namespace varnelt::context {
namespace {

constexpr std::string_view CONSTANTS_ENTRY = "constants/constants.xml";
// A bucket archive may also hold "layout/layout.xml", the views' descriptions, which nothing reads.
constexpr std::string_view IMAGES_FOLDER = "images/";
/// Pictures below this are decoded when first asked for: they are large, and few runs show them.
constexpr std::string_view DEFERRED_FOLDER = "help/";

/// None for an entry that is not a picture.
std::optional<std::string> pictureName(std::string_view entry) {
    const bool isPicture = entry.ends_with(".png") || entry.ends_with(".jpg") || entry.ends_with(".jpeg");
    if (!isPicture || !entry.starts_with(IMAGES_FOLDER)) return std::nullopt;
    entry.remove_prefix(IMAGES_FOLDER.size());
    return std::string(entry.substr(0, entry.find('.')));
}

Error about(std::string_view subject, const Error& error) {
    return {error.code, std::string(subject) + ": " + error.message};
}

Result<Constants> readConstants(const ZipArchive& archive) {
    const Result<Bytes> xml = archive.read(CONSTANTS_ENTRY);
    if (!xml) return xml.error();
    Result<Constants> constants = Constants::parse(asText(*xml));
    return constants ? constants : about(CONSTANTS_ENTRY, constants.error());
}

BitmapData lookUp(const NamedPictures& pictures, std::string_view name) {
    const auto found = pictures.find(name);
    return found == pictures.end() ? BitmapData{} : found->second;
}

}  // namespace

Resources& Resources::instance() {
    return Context::instance().resources();
}

void Resources::load(Callback<Result<void>> ready) {
    ready_ = std::move(ready);
    decoder_ = std::make_shared<MultiBytesLoader>();
    // Without memory for the interface's pictures the app cannot start: it says so, as for a damaged archive.
    const auto ranOut = [this] { finish(Error{ErrorCode::TooLarge, "there is not enough memory for the pictures"}); };
    scope().whenMemoryRunsOut(ranOut);
    decoder_->scope().whenMemoryRunsOut(ranOut);
    // Both at once, so that the second is read while the first is unpacked. Reads keep their order, and the bucket's
    // must come first: its pictures win over the common ones of the same name.
    read(Archive::Bucket);
    read(Archive::Common);
}

void Resources::read(Archive archive) {
    const std::string file = "res/" + (archive == Archive::Bucket ? std::to_string(bucket_) : "common") + ".zip";
    files().read(folders().app / file, pending([=, this](Result<Bytes> bytes) {
                     if (!ready_.active()) return;  // The other archive has failed already.
                     const Result<void> unpacked = unpack(archive, std::move(bytes));
                     if (!unpacked) return finish(about(file, unpacked.error()));
                     if (archive == Archive::Common) decode();
                 }));
}

Result<void> Resources::unpack(Archive archive, Result<Bytes> bytes) {
    if (!bytes) return bytes.error();
    const Result<ZipArchive> zip = ZipArchive::open(std::move(*bytes));
    if (!zip) return zip.error();

    if (archive == Archive::Bucket) {
        Result<Constants> constants = readConstants(*zip);
        if (!constants) return constants.error();
        constants_ = std::move(*constants);
    }
    for (const std::string& entry : zip->names()) {
        const std::optional<std::string> name = pictureName(entry);
        if (!name) continue;
        Result<Bytes> picture = zip->read(entry);
        if (!picture) return picture.error();
        if (name->starts_with(DEFERRED_FOLDER)) {
            deferred_.emplace(*name, std::move(*picture));  // The first archive's wins, as below.
            continue;
        }
        decoder_->add(*name, std::move(*picture));
    }
    return {};
}

void Resources::decode() {
    decoder_->load(pending([this](Result<NamedPictures> pictures) {
        if (!pictures) return finish(pictures.error());
        pictures_ = std::move(*pictures);
        finish({});
    }));
}

void Resources::finish(Result<void> outcome) {
    decoder_.reset();
    // The archives' bytes are gone: only the decoded pictures stay.
    runtime().reclaimMemory();
    std::exchange(ready_, {})(std::move(outcome));
}

BitmapData Resources::getBitmapData(std::string_view name) const {
    if (const auto deferred = deferred_.find(name); deferred != deferred_.end()) {
        Result<BitmapData> decoded = decodeImage(deferred->second);
        deferred_.erase(deferred);
        if (decoded && *decoded) {
            decoded->setName(std::string(name));
            pictures_.emplace(std::string(name), std::move(*decoded));
        } else {
            trace("Picture " + std::string(name) + ": " + (decoded ? "empty" : decoded.error().message));
        }
    }
    BitmapData pixels = lookUp(pictures_, name);
    if (!pixels) trace("Error loading resource: " + std::string(name));
    return pixels;
}

std::shared_ptr<Bitmap> Resources::getBitmap(std::string_view name) {
    const BitmapData pixels = getBitmapData(name);
    if (!pixels) return nullptr;
    std::shared_ptr<Bitmap>& bitmap = bitmaps_[std::string(name)];
    if (!bitmap) bitmap = std::make_shared<Bitmap>(pixels);
    return bitmap;
}

void Resources::storeBitmapData(std::string_view id, const BitmapData& pixels) {
    stored_[std::string(id)] = pixels.clone();
}

BitmapData Resources::getStoredBitmapData(std::string_view id) const {
    return lookUp(stored_, id);
}

std::optional<ViewProps> Resources::getViewProps(std::string_view id) const {
    const auto found = viewList_.find(id);
    if (found != viewList_.end()) return found->second;
    trace("ERROR getting " + std::string(id));
    return std::nullopt;
}

}  // namespace varnelt::context
