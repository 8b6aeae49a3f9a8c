#pragma once

#include <map>
#include <string>
#include <vector>

#include "catalog/db/rows.h"
#include "support/context/test_context.h"

namespace varnelt::catalog {
class AssetsManager;
}
namespace varnelt::mvc {
class Facade;
}

/// The real catalogue for tests that do not start the app. Whatever goes wrong here throws.
///
///     test::TestShell shell;
///     test::loadCatalog(shell);
///     catalog::registerListProxies(shell.facade(), [] { return false; });  // as the editor's opening does
namespace varnelt::test {

/// Leaves the run as start-up does: the assets unpacked, both databases open and patched, every table read, and the
/// `AssetManagerProxy`, the `RateBoxProxy` and the gallery's four lists registered.
catalog::AssetsManager& loadCatalog(TestContext& run);

/// The first half of that: the databases are open and patched, and nothing is unpacked or read.
catalog::AssetsManager& connectCatalog(TestContext& run);

/// Stores and lists a still picture in one colour, with its preview and thumbnail but no package.
catalog::ZeVevuz addSavedPicture(TestContext& run, const std::string& gid, Color color = 0x3366CC);
/// The same in a run of the whole app.
catalog::ZeVevuz addSavedPicture(TestRuntime& run, mvc::Facade& facade, const std::string& gid, Color color);
/// Stores a cutout in one colour, and puts it into the gallery's list.
catalog::Cutout addUserCutout(TestContext& run, const std::string& gid, Color color = 0xCC6633);

/// Every file below a folder, by its path relative to it, with its bytes.
std::map<std::string, Bytes> filesBelow(const Path& folder);

/// The gids of the saved pictures' rows in the database itself, oldest first.
std::vector<std::string> storedGids(catalog::AssetsManager& assets);

/// What the user could see of their saved pictures: the files of the store and of the public folder, the rows and
/// the list.
struct PictureHoldings {
    std::map<std::string, Bytes> pictureFiles;
    std::map<std::string, Bytes> publicFiles;
    std::vector<std::string> gids;
    std::size_t listed = 0;

    bool operator==(const PictureHoldings&) const = default;

    static PictureHoldings of(mvc::Facade& facade, const Path& publicFolder);
};

}  // namespace varnelt::test
