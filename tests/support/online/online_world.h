#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "support/context/test_context.h"
#include "support/online/gallery_server.h"

namespace varnelt::test {

/// Writes the settings that point a run in `home` at `server`, and gives the run the real network.
void pointAt(const GalleryServer& server, const Path& home, TestOptions& options);
/// Whether some file under `home`, but for the settings that the user wrote, holds `text`.
bool anyFileHolds(const Path& home, const std::string& text);
/// The test server over HTTPS, with a certificate of its own made in `folder`, which a client trusts only when it is
/// told to (SSL_CERT_FILE). Null when no certificate can be made.
std::unique_ptr<GalleryServer> secureServer(const Path& folder);

/// `Base`, a test of the whole app, with its settings pointing at the test server over HTTPS and the real network: a
/// certificate of its own, which nothing tells the app to trust.
template <class Base>
class OnAnUntrustedServer : public Base {
protected:
    void SetUp() override {
        Base::SetUp();
        ASSERT_TRUE(server) << "no certificate could be made";
        pointAt(*server, this->home(), this->options);
    }

    TemporaryFolder folder;
    std::unique_ptr<GalleryServer> server = secureServer(folder.path());
};

/// A test server, and runs whose gallery settings point at it over the real network client. The home folder and the
/// keyring outlast a restart; the server can go down.
class OnlineWorld {
public:
    OnlineWorld();

    GalleryServer& server() { return *server_; }
    void serverDown() { server_.reset(); }

    /// A run with the facade holding "ServerProxy", "OnlineListsProxy" and "GalleryFilesProxy", as start-up leaves it.
    std::unique_ptr<TestContext> start();

    const Path& home() const { return home_.path(); }
    const Fakes& fakes() const { return fakes_; }
    /// Whether some file under the home folder, but for the settings that the user wrote, holds `text`.
    bool anyFileHolds(const std::string& text) const;

private:
    TemporaryFolder home_;
    Fakes fakes_;
    std::optional<GalleryServer> server_{std::in_place};
};

}  // namespace varnelt::test
