/*
 * Installs a package by writing its rows to the database and then unpacking its files, as one
 * piece of work handed to `inTransaction`. `install` copies the package's XML, `readKnown` finds
 * out which package and category rows exist, `queue` turns the XML into inserts with the file
 * paths that `PathResolver` makes, and `MultipleInsert` executes them one after another. These
 * steps share the members of the installer, so one installer can run only one installation at a
 * time.
 */
#include "catalog/packages/package_installer.h"

#include "catalog/packages/sql_steps.h"
#include "platform/core/trace.h"

namespace varnelt::catalog {
namespace {

// An empty `what` would be found at position 0 and put `with` in front of the text, so it is
// turned away first.
void replaceFirst(std::string& text, std::string_view what, std::string_view with) {
    if (what.empty()) return;
    if (const auto at = text.find(what); at != std::string::npos) text.replace(at, what.size(), with);
}

AssetPackage linkOf(int aid, const std::string& pid, AssetType type) {
    return {.aid = aid, .pid = pid, .type = type};
}

}  // namespace

// Copies the node into a document of its own, so the resolver does not depend on the life of the
// XML it was made from.
PathResolver::PathResolver(const pugi::xml_node& config) {
    config_.append_copy(config);
}

// The path template is an attribute of `from`. With "stamps/:id/:icon", the id 7 and the file
// "a.png", the result is "stamps/7/a.png". The id goes in first, so a file name that happens to
// contain ":id" is left alone. Only the first occurrence of each placeholder is replaced, and a
// missing attribute gives an empty path.
std::string PathResolver::expand(const pugi::xml_node& from, const char* attribute, int id,
                                 std::string_view placeholder, std::string_view file) const {
    std::string text = from.attribute(attribute).value();
    replaceFirst(text, ":id", std::to_string(id));
    replaceFirst(text, placeholder, file);
    return text;
}

// A template's paths depend on the id alone, so neither a placeholder nor a file name is passed.
std::string PathResolver::getTemplateSource(int id) const {
    return expand(config(), "source", id);
}
std::string PathResolver::getTemplateThumb(int id) const {
    return expand(config(), "thumb_path", id);
}
std::string PathResolver::getTemplatePreview(int id) const {
    return expand(config(), "preview_path", id);
}
std::string PathResolver::getFrameIcon(int id, std::string_view file) const {
    return expand(config(), "icon_path", id, ":icon", file);
}
std::string PathResolver::getFrameSquare(int id, std::string_view file) const {
    return expand(config(), "square_path", id, ":square", file);
}
std::string PathResolver::getFrameTall(int id, std::string_view file) const {
    return expand(config(), "tall_path", id, ":tall", file);
}
std::string PathResolver::getFrameWide(int id, std::string_view file) const {
    return expand(config(), "wide_path", id, ":wide", file);
}
std::string PathResolver::getStampSwf(int id, std::string_view file) const {
    return expand(config(), "source", id, ":source", file);
}
std::string PathResolver::getStampIcon(int id, std::string_view file) const {
    return expand(config(), "icon_path", id, ":icon", file);
}
std::string PathResolver::getFontSource(int id, std::string_view file) const {
    return expand(config(), "source", id, ":source", file);
}
std::string PathResolver::getFontIcon(int id, std::string_view file) const {
    return expand(config(), "icon_path", id, ":icon", file);
}
std::string PathResolver::getPatternSwf(int id, std::string_view file) const {
    return expand(config(), "source", id, ":source", file);
}
std::string PathResolver::getPatternIcon(int id, std::string_view file) const {
    return expand(config(), "icon_path", id, ":icon", file);
}
// In the config of a preset package the path templates for fonts, patterns and presets sit in
// child elements, one for each kind, where the getters above read attributes of the config itself.
std::string PathResolver::getPresetFontSwf(int id, std::string_view file) const {
    return expand(config().child("font"), "source", id, ":source", file);
}
std::string PathResolver::getPresetFontIcon(int id, std::string_view file) const {
    return expand(config().child("font"), "icon_path", id, ":icon", file);
}
std::string PathResolver::getPresetPatternSwf(int id, std::string_view file) const {
    return expand(config().child("pattern"), "source", id, ":source", file);
}
std::string PathResolver::getPresetPatternIcon(int id, std::string_view file) const {
    return expand(config().child("pattern"), "icon_path", id, ":icon", file);
}
std::string PathResolver::getPresetIcon(int id, std::string_view file) const {
    return expand(config().child("preset"), "icon_path", id, ":icon", file);
}

void MultipleInsert::start(const Callback<Result<void>>& done) {
    runLast(done);
}

// Executes the insert at the back of the queue and calls itself again from the callback, so one
// statement is under way at a time. Nothing may be queued meanwhile, because the callback takes
// whatever is at the back to be the insert that has just run. With an empty queue it answers
// inside the call.
void MultipleInsert::runLast(const Callback<Result<void>>& done) {
    if (queue_.empty()) {
        dispatch(COMPLETE);
        return done({});
    }
    const Insert& last = queue_.back();
    connection->execute(last.sql, last.parameters, pending([this, done](const Result<SqlResult>& result) {
                            if (!result) {
                                trace("Insert Error!");
                                trace(result.error().message);
                                // The failed insert is still at the back, because an entry leaves
                                // the queue only after it has succeeded.
                                trace(queue_.back().sql);
                                dispatch(ERROR);
                                return done(result.error());
                            }
                            queue_.pop_back();
                            runLast(done);
                        }));
}

void PackageInstaller::install(const pugi::xml_node& xml, std::string packageID, std::string name, const Step& unpack,
                               const Callback<Result<void>>& done) {
    xml_.reset();
    // A document node cannot be appended to another document, so its root element is taken
    // instead; the search steps over a declaration or comment in front of it. The copy is needed
    // because `queue` reads the XML in a later callback, when the caller's may be gone.
    xml_.append_copy(xml.type() == pugi::node_document
                         ? xml.find_child([](const pugi::xml_node& node) { return node.type() == pugi::node_element; })
                         : xml);
    packageID_ = std::move(packageID);
    name_ = std::move(name);
    insert_->clear();

    // The order is fixed: `queue` needs the answer of `readKnown`, and `unpack` starts only when
    // every row is in. `unpack` reports to the same callback as the inserts, so its failure makes
    // the whole work fail, and files are not touched when a row could not be written.
    const Step work = [this, unpack](const Callback<Result<void>>& inserted) {
        readKnown(pending([this, unpack, inserted](Result<Known> known) {
            if (!known) return inserted(known.error());
            queue(*known);
            insert_->start(
                pending([unpack, inserted](const Result<void>& rows) { rows ? unpack(inserted) : inserted(rows); }));
        }));
    };
    inTransaction(*this, insert_->connection, work, pending([this, done](Result<void> outcome) {
        // What a failed run left queued was rolled back with it.
        insert_->clear();
        // Listeners hear of a success before `done` is called; a failure of the work reaches the
        // caller through `done`.
        if (outcome) dispatch(PackageInstallerEvent::INSTALL_COMPLETE);
        done(std::move(outcome));
    }));
}

void PackageInstaller::readKnown(const Callback<Result<Known>>& done) {
    const Connection& database = insert_->connection;
    // Shared, because the three queries fill it from separate callbacks that outlive this call.
    // `done` gets a copy once all of them have succeeded.
    const auto known = std::make_shared<Known>();
    const auto ids = [](const SqlResult& result) {
        std::set<int> ids;
        for (const SqlRow& row : result.rows) ids.insert(static_cast<int>(row.integer("id")));
        return ids;
    };
    runInTurn(*this,
              {select(*this, database, "SELECT id FROM package WHERE id=:id", {{":id", packageID_}},
                      [known](const SqlResult& rows) { known->package = !rows.rows.empty(); }),
               select(*this, database, "SELECT id FROM cat_stamps", {},
                      [known, ids](const SqlResult& rows) { known->stampCategories = ids(rows); }),
               select(*this, database, "SELECT id FROM cat_frames", {},
                      [known, ids](const SqlResult& rows) { known->frameCategories = ids(rows); })},
              pending([known, done](const Result<void>& read) { read ? done(*known) : done(read.error()); }));
}

// Only fills the queue; the database is not touched until `start`. Every asset yields its own row
// and a link to the package, and frames and overlays also yield links to their categories.
void PackageInstaller::queue(const Known& known) {
    const pugi::xml_node root = xml_.first_child();
    const pugi::xml_node elements = root.child("elements");
    const PathResolver paths(root.child("config"));
    MultipleInsert& insert = *insert_;
    const auto link = [&](int aid, AssetType type) {
        insert.add(InsertStatement::assetPackage, linkOf(aid, packageID_, type));
    };

    // Copies that grow while the assets are read, so that a category which this package adds
    // counts as present from then on.
    std::set<int> stampCategories = known.stampCategories;
    std::set<int> frameCategories = known.frameCategories;
    // Both statements are string views, so the compiler would not notice if they changed places:
    // first the one for the category's own row, then the one for the link.
    const auto categorise = [&](const pugi::xml_node& asset, int aid, std::set<int>& listed, std::string_view row,
                                std::string_view linkStatement) {
        for (const pugi::xml_node element : asset.child("categories").children("category")) {
            const auto category = buildFromXML<Category>(element);
            insert.add(linkStatement, CategoryLink{.aid = aid, .cid = category.id});
            // `insert` on the set reports whether the id was new. If category 3 is known and an
            // asset names 3 and 8, two links are queued but only the row of 8; the next asset that
            // names 8 gets just a link.
            if (listed.insert(category.id).second) insert.add(row, category);
        }
    };

    // A package whose row is there already gets no second one, but its assets and links are queued
    // all the same.
    if (!known.package) insert.add(InsertStatement::pack, Package{packageID_, name_});

    for (const pugi::xml_node element : elements.children("template")) {
        auto row = buildFromXML<Template>(element);
        row.file = paths.getTemplateSource(row.id);
        row.thumb = paths.getTemplateThumb(row.id);
        row.preview = paths.getTemplatePreview(row.id);
        insert.add(InsertStatement::template_, row);
        link(row.id, AssetType::TEMPLATE);
    }
    for (const pugi::xml_node element : elements.children("frame")) {
        auto row = buildFromXML<Frame>(element);
        // The XML gives a bare file name, which goes into the path template and is overwritten by
        // the finished path.
        row.icon = paths.getFrameIcon(row.id, row.icon);
        row.square_swf = paths.getFrameSquare(row.id, row.square_swf);
        row.tall_swf = paths.getFrameTall(row.id, row.tall_swf);
        row.wide_swf = paths.getFrameWide(row.id, row.wide_swf);
        insert.add(InsertStatement::frame, row);
        link(row.id, AssetType::FRAME);
        categorise(element, row.id, frameCategories, InsertStatement::categoryFrames, InsertStatement::frameCategory);
    }
    for (const pugi::xml_node element : elements.children("overlay")) {
        auto row = buildFromXML<Stamp>(element);
        row.swf = paths.getStampSwf(row.id, row.swf);
        row.icon = paths.getStampIcon(row.id, row.icon);
        insert.add(InsertStatement::stamp, row);
        link(row.id, AssetType::STAMP);
        categorise(element, row.id, stampCategories, InsertStatement::categoryStamps, InsertStatement::stampCategory);
    }

    // Takes the path getters as member pointers, since a package's own fonts and those that
    // accompany presets differ only in the part of the config that their paths come from.
    // `addPattern` works the same way.
    const auto addFont = [&](const pugi::xml_node& element, auto swf, auto icon) {
        auto row = buildFromXML<Font>(element);
        row.swf = (paths.*swf)(row.id, row.swf);
        row.icon = (paths.*icon)(row.id, row.icon);
        insert.add(InsertStatement::font, row);
        link(row.id, AssetType::FONT);
    };
    const auto addPattern = [&](const pugi::xml_node& element, auto swf, auto icon) {
        auto row = buildFromXML<Pattern>(element);
        row.swf = (paths.*swf)(row.id, row.swf);
        row.icon = (paths.*icon)(row.id, row.icon);
        insert.add(InsertStatement::pattern, row);
        link(row.id, AssetType::PATTERN);
    };
    for (const pugi::xml_node element : elements.children("font")) {
        addFont(element, &PathResolver::getFontSource, &PathResolver::getFontIcon);
    }
    for (const pugi::xml_node element : elements.children("pattern")) {
        addPattern(element, &PathResolver::getPatternSwf, &PathResolver::getPatternIcon);
    }
    // The fonts and patterns of a preset package are one level deeper, inside "fonts" and
    // "patterns", where the two loops above do not reach. Without a preset these groups are
    // ignored.
    if (elements.child("preset")) {
        for (const pugi::xml_node element : elements.child("fonts").children("font")) {
            addFont(element, &PathResolver::getPresetFontSwf, &PathResolver::getPresetFontIcon);
        }
        for (const pugi::xml_node element : elements.child("patterns").children("pattern")) {
            addPattern(element, &PathResolver::getPresetPatternSwf, &PathResolver::getPresetPatternIcon);
        }
        // Only the icon has a path to resolve; the rest of the row is stored as it was read.
        for (const pugi::xml_node element : elements.children("preset")) {
            auto row = buildFromXML<Preset>(element);
            row.icon = paths.getPresetIcon(row.id, row.icon);
            insert.add(InsertStatement::preset, row);
            link(row.id, AssetType::PRESET);
        }
    }
    for (const pugi::xml_node element : elements.children("callout")) {
        auto row = buildFromXML<Callout>(element);
        // A callout's paths come from the same templates as a stamp's.
        row.swf = paths.getStampSwf(row.id, row.swf);
        row.icon = paths.getStampIcon(row.id, row.icon);
        insert.add(InsertStatement::callout, row);
        link(row.id, AssetType::CALLOUT);
    }
}

}  // namespace varnelt::catalog
