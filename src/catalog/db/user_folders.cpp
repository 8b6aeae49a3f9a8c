#include "catalog/db/user_folders.h"

#include <pugixml.hpp>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>

#include "catalog/config.h"
#include "platform/core/bounds.h"
#include "platform/image/codecs.h"
#include "platform/storage/file_system.h"
#include "platform/storage/zip_archive.h"

namespace varnelt::catalog {
namespace {

constexpr std::string_view THUMBNAIL = "_tn.jpg";
constexpr std::string_view CUTOUT_ICON = "_t.png";
/// What a save gives a picture without a title, and a GIF's rate when its delay says nothing.
constexpr std::string_view DEFAULT_TITLE = "My Zumbo Image";
constexpr int DEFAULT_FRAMERATE = 10;
/// Longer titles are cut, at a whole character.
constexpr std::size_t MAX_TITLE_BYTES = bounds::TITLE_BYTES;
/// How much of a theme is read for its title: the title, written with the id before it, many times over.
constexpr std::size_t THEME_START_BYTES = bounds::THEME_TITLE_READ_BYTES;

/// The bytes of a file that decodes, with its stored size; none for a missing or damaged one.
struct Picture {
    Bytes bytes;
    Size size;
};

std::optional<Picture> wholePicture(const Path& path) {
    Result<Bytes> bytes = files().read(path);
    if (!bytes) return std::nullopt;
    const Result<Size> size = storedImageSize(*bytes);
    if (!size) return std::nullopt;
    return Picture{std::move(*bytes), *size};
}

std::string cutAtCharacter(std::string text, std::size_t bytes) {
    if (text.size() <= bytes) return text;
    while (bytes > 0 && (std::uint8_t(text[bytes]) & 0xC0) == 0x80) --bytes;
    text.resize(bytes);
    return text;
}

/// The name that the package's theme records; none for a package that cannot be read. It is read from the start of
/// the theme alone, where a save writes it: what follows is neither inflated nor parsed, however much it is.
std::optional<std::string> titleOfPackage(const Path& path) {
    const Result<ZipArchive> package = ZipArchive::openFile(path);
    if (!package) return std::nullopt;
    constexpr std::string_view END = "</name>";
    std::string start;
    static_cast<void>(package->scan("theme.xml", [&](ByteView piece) -> Result<void> {
        start.append(asText(piece).substr(0, THEME_START_BYTES - start.size()));
        if (start.size() < THEME_START_BYTES && start.find(END) == std::string::npos) return {};
        return Error{ErrorCode::Invalid, "read as far as the name"};
    }));
    const std::size_t end = start.find(END);
    if (end == std::string::npos) return std::nullopt;
    start.resize(end + END.size());
    // The elements open around the name are never closed here, which the parser answers with the tree so far.
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer(start.data(), start.size());
    if (!parsed && parsed.status != pugi::status_end_element_mismatch) return std::nullopt;
    return cutAtCharacter(document.child("theme").child("name").text().as_string(), MAX_TITLE_BYTES);
}

std::int64_t lastChange(const Path& path) {
    using namespace std::chrono;
    std::error_code reason;
    const auto changed = std::filesystem::last_write_time(path, reason);
    if (reason) return 0;
    return duration_cast<milliseconds>(file_clock::to_sys(changed).time_since_epoch()).count();
}

/// The stem of the picture's files: what its thumbnail is named for.
std::optional<std::string> stemIn(const Path& folder) {
    for (const Path& file : files().list(folder).orEmpty()) {
        const std::string name = file.filename().string();
        if (name.size() > THUMBNAIL.size() && name.ends_with(THUMBNAIL)) {
            return name.substr(0, name.size() - THUMBNAIL.size());
        }
    }
    return std::nullopt;
}

std::optional<ZeVevuz> readPicture(const Path& folder) {
    const std::string gid = folder.filename().string();
    const std::optional<std::string> stem = stemIn(folder);
    if (!stem) return std::nullopt;
    const auto file = [&](std::string_view ending) { return folder / (*stem + std::string(ending)); };

    ZeVevuz row{.gid = gid, .name = *stem, .title = std::string(DEFAULT_TITLE), .type = ZeVevuzType::PHOTO};
    row.animated = files().isFile(file(".gif"));
    // The pictures of the cell, the preview and the editor: for an animated one, the tile sheets and the GIF.
    std::int64_t size = 0;
    std::optional<Size> picture;
    for (const std::string_view ending : {".jpg", "_preview.jpg", "_tn.jpg"}) {
        const std::optional<Picture> read = wholePicture(file(ending));
        if (!read) return std::nullopt;
        if (!picture) picture = read->size;
        size += std::ssize(read->bytes);
    }
    row.width = int(picture->width);
    row.height = int(picture->height);
    if (row.animated) {
        const Result<Bytes> gif = files().read(file(".gif"));
        const std::optional<GifFacts> facts = gif ? readGifFacts(*gif) : std::nullopt;
        if (!facts) return std::nullopt;
        size += std::ssize(*gif);
        row.type = ZeVevuzType::GIF;
        row.width = facts->width;
        row.height = facts->height;
        row.frames = facts->frames;
        row.framerate = facts->delay > 0 ? std::max(1, 100 / facts->delay) : DEFAULT_FRAMERATE;
    } else if (const std::optional<std::string> title = titleOfPackage(file(".zip")); title && !title->empty()) {
        // A still picture opens again for editing from its package, which has its title. One whose package is lost
        // or damaged still shows and shares; editing it again says why it cannot be.
        row.title = *title;
    }
    row.size = int(std::min<std::int64_t>(size, INT32_MAX));
    row.date = lastChange(folder);
    return row;
}

/// Saves name their folders by the time in milliseconds: those sort by number, and come before any other name.
bool savedEarlier(const ZeVevuz& first, const ZeVevuz& second) {
    const auto key = [](const std::string& gid) {
        const bool number = !gid.empty() && std::ranges::all_of(gid, [](char c) { return c >= '0' && c <= '9'; });
        return std::tuple(!number, number ? gid.size() : 0, gid);
    };
    return key(first.gid) < key(second.gid);
}

}  // namespace

std::optional<GifFacts> readGifFacts(ByteView bytes) {
    const auto byte = [&](std::size_t at) { return at < bytes.size() ? std::uint8_t(bytes[at]) : -1; };
    const auto word = [&](std::size_t at) { return byte(at) | (byte(at + 1) << 8); };
    const std::string_view text = asText(bytes);
    if (!text.starts_with("GIF87a") && !text.starts_with("GIF89a")) return std::nullopt;
    GifFacts facts{.width = word(6), .height = word(8)};
    if (facts.width <= 0 || facts.height <= 0) return std::nullopt;
    std::size_t at = 13;
    if (byte(10) & 0x80) at += 3u << ((byte(10) & 7) + 1);
    // Sub-blocks run until one of length 0.
    const auto skipBlocks = [&] {
        while (at < bytes.size() && byte(at) != 0) at += std::size_t(byte(at)) + 1;
        ++at;
    };
    while (at < bytes.size()) {
        const int kind = byte(at);
        if (kind == 0x3B) return facts.frames > 0 ? std::optional(facts) : std::nullopt;
        if (kind == 0x21) {
            // The first frame's delay is in its graphic control block.
            if (byte(at + 1) == 0xF9 && facts.frames == 0 && facts.delay == 0) facts.delay = word(at + 4);
            at += 2;
            skipBlocks();
        } else if (kind == 0x2C) {
            const int flags = byte(at + 9);
            at += 10;
            if (flags & 0x80) at += 3u << ((flags & 7) + 1);
            ++at;  // the code size
            skipBlocks();
            ++facts.frames;
        } else {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

UserFolders readUserFolders(const Path& ugcDir) {
    UserFolders found;
    for (const Path& folder : files().list(ugcDir / "my_zumbo").orEmpty()) {
        const std::string gid = folder.filename().string();
        // A save's staging folder, or anything else that is not a picture folder.
        if (gid.starts_with('.') || !isValidGid(gid) || !files().isFolder(folder)) continue;
        if (std::optional<ZeVevuz> row = readPicture(folder)) found.pictures.push_back(std::move(*row));
    }
    std::ranges::stable_sort(found.pictures, savedEarlier);

    for (const Path& file : files().list(ugcDir / "cutouts").orEmpty()) {
        const std::string name = file.filename().string();
        if (!name.ends_with(".png") || name.ends_with(CUTOUT_ICON) || name.starts_with('.')) continue;
        const std::string gid = name.substr(0, name.size() - 4);
        if (!isValidGid(gid)) continue;
        const Path icon = file.parent_path() / (gid + std::string(CUTOUT_ICON));
        const std::optional<Picture> pictureRead = wholePicture(file);
        const std::optional<Picture> iconRead = pictureRead ? wholePicture(icon) : std::nullopt;
        if (!iconRead) continue;
        found.cutouts.push_back(
            {.gid = gid,
             .size = int(std::min<std::size_t>(pictureRead->bytes.size() + iconRead->bytes.size(), INT32_MAX))});
    }
    return found;
}

}  // namespace varnelt::catalog
