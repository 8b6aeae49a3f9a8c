/*
 * Draws overview sheets of the pictures in a packed app folder. Pictures come either from the
 * entries of a resource archive or from database rows that point into the assets archive; both
 * ways yield a list of names and decoded pixels, which is laid out in a grid, captioned and
 * written as one PNG. Each group is finished before the next begins, so a failure ends the run but
 * leaves the earlier sheets in place. The captions need the runtime that main sets up on the app
 * folder beforehand.
 */
#include "packer/sheets/sheets.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "packer/packer.h"
#include "platform/core/arithmetic.h"
#include "platform/image/codecs.h"
#include "platform/storage/database.h"
#include "platform/storage/zip_archive.h"
#include "platform/text/text_field.h"

namespace varnelt::packer {
namespace {

/// The grey of the app's panels, on which most of the artwork is seen.
constexpr Argb GROUND = 0xFF333333;
constexpr Color LABEL_COLOUR = 0xCCCCCC;
constexpr double LABEL_SIZE = 14;
constexpr int GAP = 16;
// Limits the number of columns, not the width itself: a sheet has at least one column, however
// wide its cell.
constexpr int WIDEST_SHEET = 1800;
constexpr std::string_view IMAGES = "images/";

struct Picture {
    std::string name;
    BitmapData pixels;
};

/// A label that fits `width`, losing the start of the name first: the end tells most.
std::shared_ptr<TextField> labelFor(std::string name, double width) {
    auto label =
        std::make_shared<TextField>(TextFormat{.font = "Roboto", .size = LABEL_SIZE, .color = LABEL_COLOUR}, name);
    // Measures again after each cut. It stops at the last remaining character, so a label can
    // still exceed a very small width.
    while (label->textWidth() > width && name.size() > 1) {
        name.erase(0, 1);
        label->setText("…" + name);
    }
    return label;
}

/// The pictures in rows. Each one has a cell of `cell` pixels square; a larger one is reduced to it, a smaller one
/// keeps its own pixels so that its sharpness can be judged.
BitmapData sheetOf(const std::vector<Picture>& pictures, int cell) {
    // Cells of 160 give (1800 - 16) / 176 = 10 columns, but three pictures get only 3. The inner
    // max keeps the upper bound at 1 for an empty list, as clamp must not get an upper bound below
    // its lower one.
    const int columns = std::clamp((WIDEST_SHEET - GAP) / (cell + GAP), 1, std::max(1, int(pictures.size())));
    // Rounds up: 23 pictures in 10 columns take 32 / 10 = 3 rows. An empty list gives 0 rows, and
    // the sheet is then made as high as one row.
    const int rows = (int(pictures.size()) + columns - 1) / columns;
    const int labelHeight = toInt(std::ceil(LABEL_SIZE * 1.5)) + 4;
    const int pitchY = cell + labelHeight + GAP;
    BitmapData sheet = orFail(
        BitmapData::transparent(GAP + columns * (cell + GAP), GAP + std::max(rows, 1) * pitchY, GROUND), "sheet");

    for (std::size_t i = 0; i < pictures.size(); ++i) {
        // Fills the rows from left to right. With 10 columns of 160, picture 12 is in column 2 of
        // row 1, at x = 16 + 2 * 176 = 368 and y = 16 + 201 = 217.
        const double x = GAP + int(i) % columns * (cell + GAP);
        const double y = GAP + int(i) / columns * pitchY;
        BitmapData shown = pictures[i].pixels;
        const double scale = std::min(1.0, cell / double(std::max(shown.width(), shown.height())));
        if (scale < 1) {
            // Keeps the proportions: 320 x 80 in a cell of 160 becomes 160 x 40. A very thin
            // picture, such as 1000 x 2, would round to a height of 0, hence the minimum of 1.
            shown = orFail(shown.scaled(std::max(1, roundHalfUp(shown.width() * scale)),
                                        std::max(1, roundHalfUp(shown.height() * scale))),
                           pictures[i].name);
        }
        sheet.draw(shown,
                   {.matrix = Matrix{}.translate(x + halve(cell - shown.width()), y + halve(cell - shown.height()))});

        const auto label = labelFor(pictures[i].name, cell);
        // The text starts a gutter's width inside its field, so the field moves left by that much
        // to centre the text itself.
        const double left = x + halve(cell - label->textWidth()) - TextField::GUTTER;
        sheet.draw(*label, {.matrix = Matrix{}.translate(left, y + cell + 4)});
    }
    return sheet;
}

BitmapData decoded(const ZipArchive& archive, const std::string& entry) {
    return orFail(decodeImage(orFail(archive.read(entry), entry)), entry);
}

/// The UI images of one archive, by the names that the app asks for; those below `folder` only, or all but those.
std::vector<Picture> imagesIn(const ZipArchive& archive, std::string_view folder, bool inside) {
    std::vector<Picture> pictures;
    for (const std::string& entry : archive.names()) {
        if (!entry.starts_with(IMAGES)) continue;
        // Drops the prefix and everything from the first dot on: "images/help/start.png" becomes
        // "help/start". The dot is found from the start of the entry, so the prefix length is
        // taken off the count.
        const std::string name = entry.substr(IMAGES.size(), entry.find('.') - IMAGES.size());
        if (name.starts_with(folder) == inside) pictures.push_back({name, decoded(archive, entry)});
    }
    // Makes the order on the sheet independent of the order in the archive.
    std::ranges::sort(pictures, {}, &Picture::name);
    return pictures;
}

/// One picture for each row of a catalogue table, named by its id.
std::vector<Picture> catalogueRows(const ZipArchive& assets, Database& database, const std::string& select) {
    std::vector<Picture> pictures;
    // The rows keep the order of the query. The loop refers to a member of the returned temporary,
    // which keeps the whole result alive until the loop ends.
    for (const SqlRow& row : orFail(database.execute(select), select).rows) {
        // The stored path brings its own leading slash: "/cutouts/7.png" is the entry
        // "assets/cutouts/7.png".
        pictures.push_back({row.text("id"), decoded(assets, "assets" + row.text("picture"))});
    }
    return pictures;
}

}  // namespace

void drawContactSheets(const Path& appFolder, const Path& into) {
    const auto write = [&](const std::string& group, const std::vector<Picture>& pictures, int cell) {
        writeFile(into / (group + ".png"), orFail(encodePng(sheetOf(pictures, cell)), group));
    };

    for (const char* bucket : {"240", "320", "480", "560"}) {
        const Path file = appFolder / "res" / (std::string(bucket) + ".zip");
        // Leaves out the help pages here; they get a sheet of their own from the common archive.
        write(std::string("ui-") + bucket, imagesIn(orFail(ZipArchive::openFile(file), file), "help/", false), 160);
    }
    const Path common = appFolder / "res/common.zip";
    const ZipArchive commonArchive = orFail(ZipArchive::openFile(common), common);
    write("ui-common", imagesIn(commonArchive, "help/", false), 300);
    write("help", imagesIn(commonArchive, "help/", true), 360);

    const Path assetsFile = appFolder / "assets/assets.zip";
    const ZipArchive assets = orFail(ZipArchive::openFile(assetsFile), assetsFile);
    const auto database = orFail(Database::open(appFolder / "assets.db3"), appFolder / "assets.db3");
    // Each query has to yield the columns "id" and "picture", the names under which the rows are
    // read, hence the aliases. The last number is the cell size in pixels, which also limits the
    // width of the captions.
    const struct {
        const char* group;
        const char* select;
        int cell;
    } kinds[] = {
        {"stamps", "SELECT id, icon AS picture FROM stamp", 140},
        {"callouts", "SELECT id, icon AS picture FROM callout", 192},
        {"frames", "SELECT id, icon AS picture FROM frame", 192},
        {"presets", "SELECT id, icon AS picture FROM preset ORDER BY sort", 192},
        {"fonts", "SELECT id, icon AS picture FROM font", 240},
        {"patterns", "SELECT id, icon AS picture FROM pattern", 128},
        {"templates", "SELECT id, thumb AS picture FROM template_meme", 300},
        {"photos", "SELECT id, thumb AS picture FROM meme", 200},
        {"cutouts", "SELECT id, '/cutouts/' || gid || '.png' AS picture FROM cutout", 240},
    };
    for (const auto& kind : kinds) write(kind.group, catalogueRows(assets, *database, kind.select), kind.cell);
}

}  // namespace varnelt::packer
