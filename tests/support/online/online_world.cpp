/*
 * Ties test runs to a `GalleryServer` by writing its settings into the config folder as
 * services.ini and handing the run the real network client. `pointAt` does this for options that
 * the caller starts a run with, while `OnlineWorld` writes the file on construction and builds the
 * runs itself.
 */
#include "support/online/online_world.h"

#include <fstream>
#include <iterator>

#include "online/cache/gallery_files.h"
#include "online/lists/online_lists.h"
#include "online/server/server_connection.h"
#include "platform/net/network_http_client.h"

namespace varnelt::test {

void pointAt(const GalleryServer& server, const Path& home, TestOptions& options) {
    options.services.http = makeNetworkHttpClient();
    const Path config = Folders::underHome(home).config;
    std::filesystem::create_directories(config);
    std::ofstream(config / "services.ini") << server.servicesIni();
}

std::unique_ptr<GalleryServer> secureServer(const Path& folder) {
    const auto tls = GalleryServer::selfSigned(folder.string());
    return tls ? std::make_unique<GalleryServer>(*tls) : nullptr;
}

bool anyFileHolds(const Path& home, const std::string& text) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(home)) {
        // The skip goes by file name alone, in whatever folder below `home` it lies. Directories
        // are passed over, and their contents still come up in the recursion.
        if (!entry.is_regular_file() || entry.path().filename() == "services.ini") continue;
        std::ifstream file(entry.path(), std::ios::binary);
        const std::string content{std::istreambuf_iterator<char>(file), {}};
        if (content.find(text) != std::string::npos) return true;
    }
    return false;
}

OnlineWorld::OnlineWorld() {
    const Path config = Folders::underHome(home()).config;
    std::filesystem::create_directories(config);
    // `server_` is built by its member initialiser before this body runs, so its settings can be
    // asked for here. The file is written once, and `start` does not touch the server, so a run
    // can also start after `serverDown`.
    std::ofstream(config / "services.ini") << server_->servicesIni();
}

std::unique_ptr<TestContext> OnlineWorld::start() {
    auto run = std::make_unique<TestContext>(
        TestOptions{.home = home(), .services = {.http = makeNetworkHttpClient()}, .fakes = fakes_});
    mvc::Facade& facade = run->facade();
    facade.registerProxy(std::make_shared<online::ServerProxy>());
    facade.registerProxy(std::make_shared<online::OnlineListsProxy>());
    online::startGalleryFiles(facade, "http://unused.invalid");
    return run;
}

bool OnlineWorld::anyFileHolds(const std::string& text) const {
    return test::anyFileHolds(home(), text);
}

}  // namespace varnelt::test
