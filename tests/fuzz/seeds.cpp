// Writes the fuzzing harnesses' seeds of real inputs, one folder for each harness below the folder that it is given:
// every shipped template's package and its "theme.xml", the shipped artwork's SVG files, and the answers that the demo
// gallery service gives, each behind the byte that picks what it answers.
//
//     fuzz-seeds FOLDER

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "platform/storage/zip_archive.h"
#include "support/document/document_run.h"
#include "support/online/gallery_server.h"

namespace varnelt {
namespace {

namespace fs = std::filesystem;

/// What the gallery harness's first byte picks, in its order.
enum Answer : char { TOKEN, MEME_GALLERY, CUTOUT_GALLERY, MEME, CUTOUT, SUGGESTIONS };

class Seeds {
public:
    explicit Seeds(fs::path root) : root_(std::move(root)) {}

    void write(const std::string& harness, const std::string& name, std::string_view bytes) {
        const fs::path folder = root_ / harness;
        fs::create_directories(folder);
        std::ofstream(folder / name, std::ios::binary) << bytes;
        ++written_[harness];
    }

    void report() const {
        for (const auto& [harness, count] : written_) std::cout << harness << ": " << count << " seeds\n";
    }

private:
    fs::path root_;
    std::map<std::string, int> written_;
};

void templates(Seeds& seeds) {
    for (const std::string& name : test::shippedTemplates()) {
        const Bytes package = test::shippedTemplate(name);
        const std::string theme = test::shippedTheme(name);
        for (const char* harness : {"package_reader", "picture_cost"}) {
            seeds.write(harness, name + ".zip", asText(package));
            seeds.write(harness, name + ".xml", theme);
        }
    }
}

/// Every SVG file of the packed artwork: the catalogue's and the interface's.
void artwork(Seeds& seeds) {
    const fs::path app = Folders::underHome("/").app;
    std::vector<fs::path> archives{app / "assets/assets.zip"};
    for (const auto& entry : fs::directory_iterator(app / "res")) {
        if (entry.path().extension() == ".zip") archives.push_back(entry.path());
    }
    std::ranges::sort(archives);
    for (const fs::path& path : archives) {
        std::ifstream file(path, std::ios::binary);
        auto archive = ZipArchive::open(toBytes(std::string{std::istreambuf_iterator<char>(file), {}}));
        if (!archive) throw std::runtime_error(path.string() + ": " + archive.error().message);
        for (const std::string& name : archive->names()) {
            if (!name.ends_with(".svg")) continue;
            std::string flat = path.stem().string() + "-" + name;
            std::ranges::replace(flat, '/', '-');
            seeds.write("svg_check", flat, asText(*archive->read(name)));
        }
    }
}

/// What the demo service answers to each request that the app makes of it, and to a few that it refuses.
void answers(Seeds& seeds) {
    test::GalleryServer server;
    httplib::Client client(server.root());
    const auto keep = [&seeds](Answer kind, const std::string& name, const httplib::Result& answer) {
        if (!answer) throw std::runtime_error("the demo service did not answer " + name);
        seeds.write("gallery_answers", name, std::string(1, kind) + answer->body);
    };
    const httplib::Params credentials{{"grant_type", "client_credentials"},
                                      {"client_id", test::GalleryServer::CLIENT_ID},
                                      {"client_secret", test::GalleryServer::CLIENT_SECRET}};
    const auto token = client.Post("/api/v1/oauth2/token", credentials);
    keep(TOKEN, "token", token);
    keep(TOKEN, "token-refused", client.Post("/api/v1/oauth2/token", httplib::Params{{"grant_type", "password"}}));
    const std::string bearer = nlohmann::json::parse(token->body).at("access_token");
    const httplib::Headers authorised{{"Authorization", "Bearer " + bearer}};

    const std::string galleries = "/api/v1/online_galleries/";
    keep(MEME_GALLERY, "memes-first", client.Get(galleries + "1?per_page=50&page=1", authorised));
    keep(MEME_GALLERY, "memes-last", client.Get(galleries + "1?per_page=50&page=3", authorised));
    keep(MEME_GALLERY, "memes-search", client.Get(galleries + "1?per_page=50&page=1&search=cat", authorised));
    keep(MEME_GALLERY, "memes-unauthorised", client.Get(galleries + "1?per_page=50&page=1"));
    keep(CUTOUT_GALLERY, "cutouts-first", client.Get(galleries + "2?per_page=50&page=1", authorised));
    keep(CUTOUT_GALLERY, "cutouts-previews", client.Get(galleries + "3?per_page=50&page=1", authorised));
    keep(MEME, "meme", client.Get(galleries + "1/assets/1000/original", authorised));
    keep(CUTOUT, "cutout", client.Get(galleries + "2/assets/2000/original", authorised));
    keep(SUGGESTIONS, "suggested", client.Get(galleries + "1/suggested", authorised));
    keep(SUGGESTIONS, "suggestions", client.Get(galleries + "1?suggestions=fun", authorised));
}

}  // namespace
}  // namespace varnelt

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: fuzz-seeds FOLDER\n";
        return 2;
    }
    varnelt::Seeds seeds{std::filesystem::path(argv[1])};
    varnelt::templates(seeds);
    varnelt::artwork(seeds);
    varnelt::answers(seeds);
    seeds.report();
    return 0;
}
