// Writes the fuzzing harnesses' seeds of real inputs, one folder for each harness below the folder that it is given:
// every shipped template's package and its "theme.xml", small packages of each kind that once cost a picture past its
// goals, the shipped artwork's SVG files, and the answers that the demo gallery service gives, each behind the byte
// that picks what it answers.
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
#include "support/progressive_jpeg.h"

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

/// `piece` `times` over.
std::string repeated(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

/// Small packages of each kind that once cost a picture past its goals, made from the shipped template 4000: the
/// fuzzer of a picture's cost grows them (a run of elements standing millions of times, scans repeated, padding
/// longer), where a byte-level mutation of a shipped package would seldom reach them.
void costlyKinds(Seeds& seeds) {
    const Bytes shipped = test::shippedTemplate("4000");
    const std::string theme = test::shippedTheme("4000");
    const auto themed = [&](const std::string& text) { return test::withEntry(shipped, "theme.xml", toBytes(text)); };
    const auto inLayout = [&](const std::string& text) {
        std::string changed = theme;
        changed.insert(changed.find("<layout>") + std::string_view("<layout>").size(), text);
        return changed;
    };
    const auto withText = [&](const std::string& text) {
        std::string changed = theme;
        const std::string top = "<![CDATA[TOP TEXT]]>";
        changed.replace(changed.find(top), top.size(), "<![CDATA[" + text + "]]>");
        return changed;
    };
    const auto put = [&](const std::string& name, const Bytes& package) {
        seeds.write("picture_cost", "costly-" + name + ".zip", asText(package));
    };

    put("elements", themed(inLayout(repeated("<a/>", 64))));
    put("attributes", themed(inLayout("<a" + repeated(" b=\"\"", 64) + "/>")));
    put("nesting", themed(inLayout(repeated("<a>", 16) + repeated("</a>", 16))));
    put("layers-of-no-kind", themed(inLayout(repeated("<layer type=\"x\"/>", 16))));
    put("two-themes", test::withThemeTwice(shipped, toBytes(inLayout(repeated("<a/>", 64)))));

    // A background of many scans, and of its first scan repeated.
    for (const bool again : {false, true}) {
        put(again ? "repeated-scan" : "scans",
            test::withEntry(shipped, "backgrounds/01.png", toBytes(test::progressiveJpeg(256, 256, 20, again))));
    }
    // Pictures padded with what showing them does not need.
    Bytes padded = shipped;
    const auto archive = ZipArchive::open(shipped);
    for (const char* name : {"backgrounds/01.png", "masks/400001/mask.png"}) {
        padded = test::withEntry(padded, name, test::paddedPicture(*archive->read(name), 4096));
    }
    put("padded", padded);

    // A callout's artwork of page-sized, half-opaque rectangles under gradients of many stops, drawn over each other.
    std::string art =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1120\" height=\"220\"><defs>"
        "<linearGradient id=\"g\">" +
        repeated("<stop offset=\"0.5\" stop-color=\"#808080\"/>", 16) + "</linearGradient></defs>";
    art += repeated("<rect width=\"1120\" height=\"220\" fill=\"url(#g)\" fill-opacity=\"0.5\"/>", 8);
    art += "<rect id=\"textBox\" width=\"1120\" height=\"220\" fill=\"none\"/></svg>";
    put("overdraw", test::withEntry(shipped, "callouts/400002/callout.svg", toBytes(art)));

    // Texts in scripts that the host may have no font for, and joined forms.
    put("hindi",
        themed(withText(repeated("\u092F\u0939 \u090F\u0915 \u0935\u093E\u0915\u094D\u092F \u0939\u0948\u0964 ", 8))));
    put("tamil",
        themed(withText(repeated(
            "\u0B87\u0BA4\u0BC1 \u0B92\u0BB0\u0BC1 \u0BB5\u0BBE\u0B95\u0BCD\u0B95\u0BBF\u0BAF\u0BAE\u0BCD. ", 8))));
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
    varnelt::costlyKinds(seeds);
    varnelt::artwork(seeds);
    varnelt::answers(seeds);
    seeds.report();
    return 0;
}
