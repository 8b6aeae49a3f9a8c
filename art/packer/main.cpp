#include <filesystem>
#include <iostream>
#include <string_view>

#include "packer/catalogue/catalogue.h"
#include "packer/packer.h"
#include "packer/sheets/sheets.h"
#include "packer/ui/ui.h"
#include "platform/runtime.h"

namespace varnelt::packer {
namespace {

constexpr std::string_view USAGE =
    "Usage: varnelt-packer fonts|ui|catalogue ART_FOLDER SYSTEM_FOLDER APP_FOLDER [DEPENDENCY_FILE TARGET]\n"
    "       varnelt-packer sheets APP_FOLDER SHEET_FOLDER\n";

/// Runs one step of the packing. "fonts" comes first; the others may then run side by side.
int run(std::string_view step, const Roots& roots) {
    const auto document = readXml(roots.manifest());
    const auto manifest = document.document_element();
    if (step == "fonts") {
        packFonts(manifest.child("ui"), roots);
        return 0;
    }
    if (step != "ui" && step != "catalogue") {
        std::cerr << USAGE;
        return 2;
    }

    // Without them the texts of the pictures would silently be set in a stand-in font.
    for (const auto line : manifest.child("ui").children("font")) {
        const Path font = roots.out / "fonts" / Path(line.attribute("file").value()).filename();
        if (!std::filesystem::exists(font)) throw Failure(font, "missing; the step \"fonts\" makes it");
    }
    const Runtime runtime({.folders = {.app = roots.out}});
    if (step == "ui") {
        packUi(manifest.child("ui"), roots);
    } else {
        packCatalogue(manifest.child("catalogue"), roots);
    }
    return 0;
}

/// What the arguments ask for, when they make sense.
int dispatch(int argc, char** argv) {
    const std::string_view command = argc > 1 ? argv[1] : "";
    if (command == "sheets" && argc == 4) {
        const Runtime runtime({.folders = {.app = argv[2]}});  // The sheets are labelled in the app's own font.
        drawContactSheets(argv[2], argv[3]);
        return 0;
    }
    if (argc != 5 && argc != 7) {
        std::cerr << USAGE;
        return 2;
    }
    const Roots roots{.art = argv[2], .system = argv[3], .out = argv[4]};
    const int status = run(command, roots);
    // The build reruns a step when a file that it read has changed, the installed packages' included. Ninja wants the
    // step's first output named as the target.
    if (status == 0 && argc == 7) writeFile(argv[5], varnelt::asBytes(dependencies(roots, argv[6])));
    return status;
}

}  // namespace
}  // namespace varnelt::packer

int main(int argc, char** argv) {
    try {
        return varnelt::packer::dispatch(argc, argv);
    } catch (const std::exception& failure) {
        std::cerr << failure.what() << '\n';
        return 1;
    }
}
