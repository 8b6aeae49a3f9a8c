#pragma once

#include <pugixml.hpp>

#include <deque>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/object.h"
#include "platform/storage/zip_archive.h"

/// Reads the zips of an asset package and unpacks them into the assets folder.
namespace varnelt::catalog {

struct PackageLoaderEvent {
    /// A zip has been read.
    static constexpr Event<> LOAD_COMPLETE{"PackageLoaderEvent.LoadComplete"};
    /// Its entries have been checked, `xml` is its package document, and `unpack` writes its files.
    static constexpr Event<> COMPLETE{"PackageLoaderEvent.Complete"};
    static constexpr Event<Error> ERROR{"PackageLoaderEvent.Error"};
};

/// A package descriptor names the package (`id`, `name`) and lists its zips in the order of installing, each by a
/// `zip` element whose `source` is a path inside the application folder:
///
///     <package id="7" name="Hats"><zip source="packages/hats-1.zip"/><zip source="packages/hats-2.zip"/></package>
///
/// A zip's entries are named by their paths below the assets folder; one whose name holds ".xml" is the package
/// document. The entries are checked before anything is written: a name that would leave the assets folder, a
/// document that does not parse, or a zip without a document refuses the whole zip. Its files are written only when
/// asked, so that the installer can first see that its rows go in.
class PackageLoader : public Object {
public:
    /// Starts reading the first zip after `lastInstalled`, or the first of all when that is not listed. When no zip is
    /// left, it reads nothing and `hasZip()` is false.
    void load(const pugi::xml_node& descriptor, std::string_view lastInstalled = {});
    /// Drops the current zip and reads the next.
    void loadNext();
    /// Writes the files of the zip that has completed into the assets folder, replacing those that are there, and then
    /// drops the zip. A failure leaves the files written so far.
    void unpack(const Callback<Result<void>>& done);

    bool hasZip() const { return !zips_.empty(); }
    /// Whether a zip follows the current one.
    bool moreToLoad() const { return zips_.size() > 1; }
    const std::string& currentZip() const { return current_; }

    /// The document of the last zip unpacked.
    const pugi::xml_document& xml() const { return *xml_; }
    const std::string& packageID() const { return packageID_; }
    const std::string& name() const { return name_; }

private:
    struct Entry {
        std::string name;
        Path target;
    };

    void readCurrent();
    Result<void> open(Result<Bytes> bytes);
    void writeNext(const Callback<Result<void>>& done);
    void fail(const Error& error);

    std::string packageID_;
    std::string name_;
    std::deque<std::string> zips_;
    std::string current_;
    ZipArchive archive_;
    std::deque<Entry> entries_;
    std::shared_ptr<pugi::xml_document> xml_ = std::make_shared<pugi::xml_document>();
    Scope loading_{scope()};
};

/// `text` as a package document: one that lacks "<data>" is wrapped in it after its XML declaration.
Result<std::shared_ptr<pugi::xml_document>> parsePackageXml(std::string text);

}  // namespace varnelt::catalog
