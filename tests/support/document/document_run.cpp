/*
 * Makes template packages for tests and runs them through the editor's proxies without a canvas.
 * The free functions start from the shipped asset archive, which is read once, and return changed
 * copies of a package, its theme or its pictures. DocumentRun registers the proxies anew for each
 * package, loads it, then its background, sets the crop and only then builds the layers. Its log
 * listens on the facade all the while, and what it heard decides whether a step succeeded. Saving
 * works on the document and the loader of the editor that is open.
 */
#include "support/document/document_run.h"

#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "catalog/config.h"
#include "catalog/lists/list_proxies.h"
#include "document/crop_view_proxy.h"
#include "document/notifications.h"
#include "document/template_loader_proxy.h"
#include "document/template_proxy.h"
#include "document/writers/template_xml_generator.h"
#include "document/writers/template_zip_generator.h"
#include "platform/image/codecs.h"
#include "platform/storage/zip_archive.h"
#include "support/catalog/test_catalog.h"

namespace varnelt::test {
namespace {

using namespace document;

// Opened at the first call and shared by all later ones. If opening throws, the static stays unset
// and the next call tries again.
ZipArchive& assetArchive() {
    // Read without the platform's files, so that tests can be listed before any run starts.
    static ZipArchive archive = [] {
        std::ifstream file(Folders::underHome("/").app / "assets/assets.zip", std::ios::binary);
        const std::string content{std::istreambuf_iterator<char>(file), {}};
        auto opened = ZipArchive::open(toBytes(content));
        if (!opened) throw std::runtime_error(opened.error().message);
        return std::move(*opened);
    }();
    return archive;
}

// The folder is the part before the underscore: "4000_l" becomes
// "assets/templates/4000/4000_l.zip". Without an underscore the whole name serves as both folder
// and file.
std::string templateEntry(const std::string& file) {
    const std::string id = file.substr(0, file.find('_'));
    return "assets/templates/" + id + "/" + file + ".zip";
}

}  // namespace

Bytes shippedTemplate(const std::string& file) {
    auto bytes = assetArchive().read(templateEntry(file));
    if (!bytes) throw std::runtime_error(bytes.error().message);
    return *bytes;
}

// The archive and the entry's bytes are temporaries, so the text is copied into a string before
// the expression ends.
std::string shippedTheme(const std::string& file) {
    return std::string(asText(*ZipArchive::open(shippedTemplate(file))->read("theme.xml")));
}

// The layer runs from its opening tag to the first "</layer>" after it, so it must not contain
// another layer. A count of 0 takes it out.
std::string withLayerRepeated(const std::string& theme, const std::string& name, std::size_t count) {
    const std::size_t start = theme.find("<layer name=\"" + name + "\"");
    if (start == std::string::npos) throw std::runtime_error("theme.xml has no layer " + name);
    const std::size_t end = theme.find("</layer>", start) + std::string_view("</layer>").size();
    const std::string layer = theme.substr(start, end - start);
    std::string layers;
    layers.reserve(layer.size() * count);
    for (std::size_t i = 0; i < count; ++i) layers += layer;
    return theme.substr(0, start) + layers + theme.substr(end);
}

Bytes withEntry(const Bytes& package, const std::string& name, std::optional<Bytes> bytes) {
    auto archive = ZipArchive::open(package);
    if (!archive) throw std::runtime_error(archive.error().message);
    if (bytes) {
        archive->put(name, std::move(*bytes));
    } else {
        archive->remove(name);
    }
    return *archive->serialize();
}

Bytes paddedPicture(const Bytes& picture, std::size_t bytes) {
    std::string padded(asText(picture));
    std::string padding;
    if (imageFormatOf(picture) == ImageFormat::Jpeg) {
        // A segment's two-byte length counts itself, so 65,535 less 2 is left for the payload.
        // Padding of 70,000 bytes makes two segments, of 65,533 and 4,467 bytes; the second one's
        // length is 4,469, written as 0x11 0x75.
        constexpr std::size_t MOST = 65'533;  // of a segment's payload
        padding.reserve(bytes + bytes / MOST * 4 + 4);
        for (std::size_t left = bytes; left > 0;) {
            const std::size_t payload = std::min(left, MOST);
            padding += "\xFF\xED";
            padding += char((payload + 2) >> 8);
            padding += char((payload + 2) & 0xFF);
            padding.append(payload, 'p');
            left -= payload;
        }
        // A JPEG must begin with its two-byte start marker, so the segments go right after it.
        padded.insert(2, padding);
    } else {
        // The small first letter marks the chunk as one that a decoder may skip, and the small
        // second letter as private.
        padding = "prVt" + std::string(bytes, 'p');
        // A PNG chunk's checksum covers its type and data but not its length, so it is taken
        // before the length is put in front. Both numbers are written with the highest byte first.
        const auto crc = std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>(padding.data()), uInt(padding.size())));
        std::string framed;
        for (int shift = 24; shift >= 0; shift -= 8) framed += char(bytes >> shift & 0xFF);
        framed += padding;
        for (int shift = 24; shift >= 0; shift -= 8) framed += char(crc >> shift & 0xFF);
        // The signature takes 8 bytes and the IHDR chunk 25: length 4, type 4, data 13 and
        // checksum 4. IHDR has to stay the first chunk.
        constexpr std::size_t AFTER_HEADER = 8 + 25;
        padded.insert(AFTER_HEADER, framed);
    }
    return toBytes(padded);
}

Bytes withThemeTwice(const Bytes& package, Bytes first) {
    const auto archive = ZipArchive::open(package);
    if (!archive) throw std::runtime_error(archive.error().message);
    // Written under a name of the same length, which the local header and the directory then both change.
    constexpr std::string_view STANDIN = "theme.xmL";
    ZipArchive twice;
    twice.put(std::string(STANDIN), std::move(first));
    for (const std::string& name : archive->names()) twice.put(name, *archive->read(name));
    std::string bytes(asText(*twice.serialize()));
    // A name starts 30 bytes into a local header and 46 bytes into a directory entry. Comparing
    // the name there passes over other entries, and over signatures that merely turn up in
    // compressed data. Only the last letter changes, so sizes and offsets stay right, and an
    // entry's checksum does not cover its name.
    for (const auto& [signature, offset] : {std::pair("PK\x03\x04", 30), std::pair("PK\x01\x02", 46)}) {
        for (auto at = bytes.find(signature); at != std::string::npos; at = bytes.find(signature, at + 1)) {
            if (bytes.compare(at + offset, STANDIN.size(), STANDIN) == 0) bytes[at + offset + STANDIN.size() - 1] = 'l';
        }
    }
    return toBytes(bytes);
}

// Replacements run in order, each on the result of the one before, and each changes only the first
// place found.
Bytes withTheme(const std::string& file, const std::vector<std::pair<std::string, std::string>>& replacements) {
    std::string theme = shippedTheme(file);
    for (const auto& [from, to] : replacements) {
        const auto at = theme.find(from);
        if (at == std::string::npos) throw std::runtime_error("theme.xml has no " + from);
        theme.replace(at, from.size(), to);
    }
    return withEntry(shippedTemplate(file), "theme.xml", toBytes(theme));
}

Bytes calloutsOfWords(std::size_t count, std::size_t characters) {
    const std::string theme = shippedTheme("4000");
    const std::string name = "<layer name=\"com.ostrik.graphics::Callout\"";
    const std::size_t start = theme.find(name);
    const std::size_t end = theme.find("</layer>", start) + std::string_view("</layer>").size();
    const std::string layer = theme.substr(start, end - start);
    // Five letters and a space by turns: 11 characters give "abcde ghijk". Nothing in them needs
    // escaping in XML.
    std::string words;
    while (words.size() < characters) words += words.size() % 6 == 5 ? ' ' : char('a' + words.size() % 26);
    std::string layers;
    for (std::size_t i = 0; i < count; ++i) {
        std::string copy = layer;
        copy.replace(copy.find("TOP TEXT"), std::string_view("TOP TEXT").size(), words);
        const std::string y = "<y>30</y>";
        // The callouts spread over 900 units from 30 downwards: four of them stand at 30, 255, 480
        // and 705.
        copy.replace(copy.find(y), y.size(),
                     "<y>" + std::to_string(30 + i * 900 / std::max<std::size_t>(count, 1)) + "</y>");
        layers += copy;
    }
    return withEntry(shippedTemplate("4000"), "theme.xml",
                     toBytes(theme.substr(0, start) + layers + theme.substr(end)));
}

BitmapData frameSheet(int frames, int side) {
    // The fewest cells that hold the frames within the sides that a picture may have, since the bounds count the
    // whole sheet.
    const int most = std::max(1, BitmapData::MAX_SIDE / side);
    // Starts with the widest grid, then tries more rows for one with fewer cells. With 12 frames
    // and at most 5 columns, 5 by 3 has 15 cells, and 4 by 3 replaces it with 12. On a tie the
    // grid with fewer rows stays.
    int columns = std::min(frames, most), rows = (frames + columns - 1) / columns;
    for (int tried = rows; tried <= frames; ++tried) {
        const int across = (frames + tried - 1) / tried;
        if (across <= most && across * tried < columns * rows) columns = across, rows = tried;
    }
    BitmapData sheet = *BitmapData::opaque(double(columns) * side, double(rows) * side);
    for (int frame = 0; frame < frames; ++frame) {
        const Point at{double(frame % columns * side), double(frame / columns * side)};
        // Rows of many shades, which the quantiser and the compressor cannot take as one colour.
        for (int y = 0; y < side; y += 4) {
            // The highest of the three bytes grows down the frame, the middle one changes with
            // both row and frame, and the lowest with the frame alone.
            const Color shade =
                Color(y * 255 / side) << 16 | Color((frame * 37 + y) % 256) << 8 | Color(frame * 13 % 256);
            sheet.fillRect({at.x, at.y + y, double(side), 4}, 0xFF000000 | shade);
        }
        // With 10 frames of 640 pixels the band is 80 wide and moves 64 a frame. The last one
        // starts at 576 and so passes its cell's edge; where another frame follows to the right,
        // that frame is painted later and covers the excess.
        sheet.fillRect({at.x + double(frame) * side / frames, at.y, side / 8.0, double(side)}, 0xFFFFFFFF);
    }
    return sheet;
}

Bytes animationOfFrames(int frames, int side) {
    const std::string size = std::to_string(side);
    std::string theme = shippedTheme("4002");
    // The theme has to state the same frame size and count as the sheet made below. The "<" that
    // ends each search text keeps 10 from matching the start of 100.
    for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{
             {"<bg_frame_width>640<", "<bg_frame_width>" + size + "<"},
             {"<bg_frame_height>640<", "<bg_frame_height>" + size + "<"},
             {"<bg_frames>10<", "<bg_frames>" + std::to_string(frames) + "<"}}) {
        theme.replace(theme.find(from), from.size(), to);
    }
    return withEntry(withEntry(shippedTemplate("4002"), "theme.xml", toBytes(theme)), "backgrounds/01.png",
                     *encodePng(frameSheet(frames, side)));
}

std::vector<std::string> shippedTemplates() {
    std::vector<std::string> names;
    for (const std::string& name : assetArchive().names()) {
        if (name.starts_with("assets/templates/") && name.ends_with(".zip")) {
            // The stem, such as "4000_l", is the form that shippedTemplate takes.
            names.push_back(std::filesystem::path(name).stem().string());
        }
    }
    std::ranges::sort(names);
    return names;
}

struct DocumentRun::Log : Object {
    std::vector<std::string> heard;
    std::vector<std::string> errors;

    void hear(mvc::Facade& facade) {
        // Dropping the earlier listeners first keeps a reopened editor's events from being
        // recorded twice.
        unlisten(facade);
        const auto note = [this](std::string_view name) { return [this, name] { heard.emplace_back(name); }; };
        listen(facade, ADD_STAMP.event, note(ADD_STAMP.name()));
        listen(facade, ADD_CUTOUT.event, note(ADD_CUTOUT.name()));
        listen(facade, ADD_CALLOUT.event, note(ADD_CALLOUT.name()));
        listen(facade, ADD_FRAME.event, note(ADD_FRAME.name()));
        listen(facade, ADD_MASK.event, note(ADD_MASK.name()));
        listen(facade, ADD_TEXT.event, note(ADD_TEXT.name()));
        listen(facade, TEMPLATE_LOAD_COMPLETE.event, note(TEMPLATE_LOAD_COMPLETE.name()));
        listen(facade, TEMPLATE_BUILD_COMPLETE.event, note(TEMPLATE_BUILD_COMPLETE.name()));
        // A failed build goes into both lists: its name keeps its place among the events, its
        // message goes to the errors.
        listen(facade, TEMPLATE_ERROR_BUILD.event, [this](const EditorErrorEvent& error) {
            heard.emplace_back(TEMPLATE_ERROR_BUILD.name());
            errors.push_back(error.message);
        });
    }
};

DocumentRun::DocumentRun(TestOptions options) : TestShell(std::move(options)), log_(std::make_shared<Log>()) {
    loadCatalog(*this);
}

// The proxies go here, while the base class and its facade still exist.
DocumentRun::~DocumentRun() {
    closeEditor();
}

void DocumentRun::openEditor(const EditorInputs& inputs) {
    closeEditor();
    mvc::Facade& bus = facade();
    // The question is asked at each call, not now: the template store is registered further down
    // and gets its document later still. Until then the answer is false.
    catalog::registerListProxies(bus, [&bus] {
        const auto store = bus.retrieveProxy<TemplateProxy>();
        return store && store->document() && store->document()->animated();
    });
    bus.registerProxy(std::make_shared<EditorProxy>(inputs));
    bus.registerProxy(std::make_shared<CropViewProxy>());
    bus.registerProxy(std::make_shared<TemplateLoaderProxy>());
    bus.registerProxy(std::make_shared<TemplateProxy>());
    // Cleared after the registrations, so that nothing sent while closing the old editor or
    // setting up the new one counts as heard.
    log_->heard.clear();
    log_->errors.clear();
    log_->hear(bus);
}

// Also runs when no editor is open, as before the first opening.
void DocumentRun::closeEditor() {
    mvc::Facade& bus = facade();
    for (const auto name : {TemplateProxy::NAME, TemplateLoaderProxy::NAME, EditorProxy::NAME, CropViewProxy::NAME}) {
        bus.removeProxy(name);
    }
    catalog::removeListProxies(bus);
}

bool DocumentRun::open(const Bytes& package, EditorInputs inputs) {
    if (!prepare(package, std::move(inputs))) return false;
    if (document()->hasLayout) {
        store().build(loader().getTemplateXML());
        settle();
    }
    // The flag counts as 1 or 0: a package with a layout must have completed exactly one build,
    // and one without a layout none.
    return errors().empty() && std::ranges::count(heard(), TEMPLATE_BUILD_COMPLETE.name()) == document()->hasLayout;
}

bool DocumentRun::prepare(const Bytes& package, EditorInputs inputs) {
    openEditor(inputs);
    loader().loadBytes(package);
    settle();
    if (!std::ranges::count(heard(), TEMPLATE_LOAD_COMPLETE.name())) return false;

    const auto theme = loader().getTemplateXML();
    store().buildBackground(theme);
    loader().loadTemplateAssets();

    const auto background = document()->background();
    bool loaded = false;
    Scope waiting;
    // The listener is added before the load starts, so a completion sent from within load() is
    // heard too.
    background->addEventListener(COMPLETE, waiting.pending([&] { loaded = true; }));
    background->load();
    settle();
    if (!loaded) return false;

    const auto crop = document()->cropLayerModel();
    // The crop follows the background's size, so it is set after the load; the output size is
    // chosen before the window is centred.
    crop->chooseOutputSize(background->size());
    crop->centerWindow(background->size());
    return true;
}

// Needs a document that has been opened. The local pointer keeps the generator alive until the
// awaited result has come.
Result<Bytes> DocumentRun::trySave(const std::string& gid, const std::string& title) {
    const auto editor = facade().retrieveProxy<EditorProxy>();
    const auto generator =
        std::make_shared<TemplateZIPGenerator>(document(), TemplateXMLGenerator::generate(*document(), gid, title),
                                               loader().zipLoader(), editor ? editor->extension : "");
    return await<Result<Bytes>>([&](auto done) { generator->generate(done); });
}

Bytes DocumentRun::save(const std::string& gid, const std::string& title) {
    auto bytes = trySave(gid, title);
    if (!bytes) throw std::runtime_error(bytes.error().message);
    return std::move(*bytes);
}

// Needs an open editor, as do loader() and document(). Do not keep the reference past
// closeEditor() or the next opening, which replaces the proxies.
TemplateProxy& DocumentRun::store() const {
    return *facade().retrieveProxy<TemplateProxy>();
}

TemplateLoaderProxy& DocumentRun::loader() const {
    return *facade().retrieveProxy<TemplateLoaderProxy>();
}

const std::shared_ptr<Template>& DocumentRun::document() const {
    return store().document();
}

// This is the live list: it grows with later events and is emptied by the next opening, so copy it
// to compare two runs.
const std::vector<std::string>& DocumentRun::heard() const {
    return log_->heard;
}

const std::vector<std::string>& DocumentRun::errors() const {
    return log_->errors;
}

}  // namespace varnelt::test
