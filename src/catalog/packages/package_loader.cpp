/*
 * Reads a package's zips one at a time from the application folder and writes the current one into
 * the assets folder in a separate, later step. For each zip, readCurrent leads to open, which
 * fills the archive, the entry list and the document, and the read ends in COMPLETE or ERROR;
 * unpack then uses up the entry list. The front of zips_ is the current zip and stays there until
 * loadNext drops it, so the caller has to ask for each further zip.
 */
#include "catalog/packages/package_loader.h"

#include <algorithm>

#include "catalog/config.h"
#include "platform/core/trace.h"
#include "platform/host/device.h"
#include "platform/storage/file_system.h"
#include "platform/time/event_loop.h"

namespace varnelt::catalog {
namespace {

/// Folder entries hold neither, or end with "/".
bool isUnpacked(std::string_view name) {
    return !name.ends_with('/') && (name.find('.') != name.npos || name.find("package") != name.npos);
}

bool isPackageXml(std::string_view name) {
    return name.find(".xml") != name.npos;
}

}  // namespace

Result<std::shared_ptr<pugi::xml_document>> parsePackageXml(std::string text) {
    if (text.find("<data>") == text.npos) {
        // The installer looks for config and elements below one root, so bare elements get one:
        // the data element opens right after the declaration, past the two characters of "?>", and
        // closes at the end of the text.
        const auto declaration = text.find("?>");
        if (declaration == text.npos) return Error{ErrorCode::Invalid, "the package document has no XML declaration"};
        text.insert(declaration + 2, "<data>");
        text.append("</data>");
    }
    auto document = std::make_shared<pugi::xml_document>();
    const pugi::xml_parse_result parsed = document->load_buffer(text.data(), text.size());
    if (!parsed)
        return Error{ErrorCode::Invalid, std::string("the package document does not parse: ") + parsed.description()};
    return document;
}

void PackageLoader::load(const pugi::xml_node& descriptor, std::string_view lastInstalled) {
    loading_.cancel();
    packageID_ = descriptor.attribute("id").value();
    name_ = descriptor.attribute("name").value();
    zips_.clear();
    current_.clear();
    for (const pugi::xml_node zip : descriptor.children("zip")) zips_.emplace_back(zip.attribute("source").value());
    if (!lastInstalled.empty()) {
        // With zips a, b and c, a last installed b leaves only c, and c leaves none.
        if (const auto last = std::ranges::find(zips_, lastInstalled); last != zips_.end()) {
            zips_.erase(zips_.begin(), last + 1);
        }
    }
    readCurrent();
}

void PackageLoader::loadNext() {
    if (!zips_.empty()) zips_.pop_front();
    readCurrent();
}

void PackageLoader::readCurrent() {
    loading_.cancel();
    archive_ = {};
    entries_.clear();
    if (zips_.empty()) return;
    current_ = zips_.front();
    const Result<Path> file = pathInside(folders().app, stripLeadingSlash(current_));
    // Posted rather than called at once, so that ERROR reaches the listeners only after load or
    // loadNext has returned.
    if (!file) return loop().post(loading_.pending([this, error = file.error()] { fail(error); }));
    files().read(*file, loading_.pending([this](Result<Bytes> bytes) {
        const Result<void> opened = open(std::move(bytes));
        opened ? dispatch(PackageLoaderEvent::COMPLETE) : fail(opened.error());
    }));
}

Result<void> PackageLoader::open(Result<Bytes> bytes) {
    Result<ZipArchive> archive = bytes ? ZipArchive::open(std::move(*bytes)) : Result<ZipArchive>(bytes.error());
    if (!archive) {
        trace("Packager loader IOError!");
        return archive.error();
    }
    archive_ = std::move(*archive);
    dispatch(PackageLoaderEvent::LOAD_COMPLETE);

    std::shared_ptr<pugi::xml_document> xml;
    for (const std::string& name : archive_.names()) {
        if (!isUnpacked(name)) continue;
        const Result<Path> target = pathInside(Config::assetsDir(), stripLeadingSlash(name));
        if (!target) return target.error();
        entries_.push_back({name, *target});
        if (!isPackageXml(name)) continue;
        const Result<Bytes> text = archive_.read(name);
        if (!text) return text.error();
        auto parsed = parsePackageXml(std::string(asText(*text)));
        if (!parsed) return parsed.error();
        // When several names hold ".xml", each must parse and the last in the archive's order is
        // kept. The member xml_ changes only after the whole loop has passed, so a refused zip
        // leaves the former document in place.
        xml = std::move(*parsed);
    }
    if (!xml) return Error{ErrorCode::Invalid, "it holds no package document"};
    xml_ = std::move(xml);
    return {};
}

void PackageLoader::unpack(const Callback<Result<void>>& done) {
    writeNext(done);
}

void PackageLoader::writeNext(const Callback<Result<void>>& done) {
    if (entries_.empty()) {
        archive_ = {};
        return done({});
    }
    const Entry entry = std::move(entries_.front());
    entries_.pop_front();
    Result<Bytes> content = archive_.read(entry.name);
    if (!content) return loop().post(done, content.error());
    // Each write starts the next from its callback, so the first failure ends the chain.
    files().writeAtomically(
        entry.target, std::move(*content),
        loading_.pending([this, done](const Result<void>& written) { written ? writeNext(done) : done(written); }));
}

// The list of zips is left as it is, so the failed zip is still the current one.
void PackageLoader::fail(const Error& error) {
    archive_ = {};
    entries_.clear();
    dispatch(
        PackageLoaderEvent::ERROR,
        Error{error.code, "Could not install " + (current_.empty() ? packageID_ : current_) + ": " + error.message});
}

}  // namespace varnelt::catalog
