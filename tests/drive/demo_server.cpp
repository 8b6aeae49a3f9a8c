#include <stdlib.h>

#include <csignal>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/image/codecs.h"
#include "support/online/gallery_server.h"

namespace {

/// Pictures that tell the assets apart: a colour of its own for each, with a lighter square in the middle.
std::vector<std::string> demoPictures() {
    constexpr varnelt::Color COLOURS[] = {0xE4572E, 0x29335C, 0xF3A712, 0x669BBC,
                                          0x4C956C, 0xA8C686, 0x8E6C8A, 0xD1495B};
    std::vector<std::string> pictures;
    for (const varnelt::Color colour : COLOURS) {
        auto pixels = varnelt::BitmapData::opaque(320, 320, colour);
        if (!pixels) continue;
        pixels->fillRect({80, 80, 160, 160}, 0xFFFFFFFF);
        pixels->fillRect({100, 100, 120, 120}, 0xFF000000 | colour);
        if (const auto png = varnelt::encodePng(*pixels)) {
            pictures.emplace_back(reinterpret_cast<const char*>(png->data()), png->size());
        }
    }
    return pictures;
}

/// A folder of its own under the system's temporary folder, removed with the object.
class OwnFolder {
public:
    OwnFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "varnelt-demo-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~OwnFolder() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    OwnFolder(const OwnFolder&) = delete;
    OwnFolder& operator=(const OwnFolder&) = delete;

    const std::string& path() const { return path_; }

private:
    std::string path_;
};

/// Each request that the server has heard since the last call, one a line, without its query or its headers, so that
/// no token shows.
void tellHeard(const varnelt::test::GalleryServer& server, std::size_t& told) {
    const auto heard = server.heard();
    for (; told < heard.size(); ++told) std::cerr << heard[told].method << ' ' << heard[told].path << '\n';
    std::cerr << std::flush;
}

constexpr const char* USAGE = R"(Usage: varnelt-demo-server [--help]

Serves a test service of the online gallery, Instagram and the Graph on 127.0.0.1, at a port that the system picks,
until Ctrl-C. It serves HTTPS with a certificate of its own, made with openssl for as long as it runs, and plain HTTP
where none can be made. Its standard output is the services.ini that points Varnelt at it, whose first lines name the
certificate to give Varnelt as SSL_CERT_FILE; its standard error tells each request that it hears.

The gallery has 130 memes and 130 cutouts, each with a picture of its own colour for its tile and its opening. A
search finds those that have any of its words in their name, description or keywords ("cats", "funny", "dogs",
"monday", "coffee", "test", "asset"); other words find none.
)";

}  // namespace

// Serves the online gallery, Instagram and the Graph on the loopback address until it is stopped, and prints the
// "services.ini" that points the app at it. It serves HTTPS with a certificate of its own, which the app is told to
// trust through SSL_CERT_FILE, so that every online screen can be tried: a Facebook login takes HTTPS addresses only.
// Without the openssl program it serves plain HTTP, and FACEBOOK ALBUMS cannot log in. It tells on its standard error
// each request that it hears.
int main(int argc, char** argv) {
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    if (arguments.size() == 1 && (arguments[0] == "--help" || arguments[0] == "-h")) {
        std::cout << USAGE;
        return 0;
    }
    if (!arguments.empty()) {
        std::cerr << "varnelt-demo-server: unknown option " << arguments[0] << " (see --help)\n";
        return 2;
    }

    sigset_t stops;
    sigemptyset(&stops);
    sigaddset(&stops, SIGINT);
    sigaddset(&stops, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stops, nullptr);

    const OwnFolder folder;
    const auto tls = folder.path().empty() ? std::nullopt : varnelt::test::GalleryServer::selfSigned(folder.path());
    varnelt::test::GalleryServer server(tls);
    server.setPictures(demoPictures());
    if (tls) {
        std::cout
            << "; The test server, over HTTPS with a certificate of its own. Start Varnelt so that it trusts it:\n"
            << ";   SSL_CERT_FILE=" << tls->certificateFile << " scripts/run\n";
        std::cerr << "SSL_CERT_FILE=" << tls->certificateFile << '\n';
    } else {
        std::cout << "; The test server, over plain HTTP: no certificate could be made (is openssl installed?).\n"
                  << "; FACEBOOK ALBUMS refuses a login page that is not HTTPS.\n";
        std::cerr << "No certificate could be made: serving plain HTTP, and FACEBOOK ALBUMS cannot log in\n";
    }
    std::cout << server.servicesIni() << "; Serving until Ctrl-C.\n" << std::flush;

    const timespec tick{0, 200'000'000};
    std::size_t told = 0;
    while (sigtimedwait(&stops, nullptr, &tick) < 0) tellHeard(server, told);
    tellHeard(server, told);
    return 0;
}
