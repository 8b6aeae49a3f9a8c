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

/// Draws the contact sheets of a packed app folder, whose fonts it uses.
int drawSheets(const Path& appFolder, const Path& into) {
    const Runtime runtime({.folders = {.app = appFolder}});
    drawContactSheets(appFolder, into);
    return 0;
}

/// Runs one step of the packing. "fonts" comes first; the others may then run side by side.
int run(std::string_view step, const Roots& roots) {
    const auto document = readXml(roots.manifest());
    const auto manifest = document.document_element();
    if (step == "fonts") {
        packFonts(manifest.child("ui"), roots);
        return 0;
    }

    const Runtime runtime({.folders = {.app = roots.out}});
    if (step == "ui") {
        packUi(manifest.child("ui"), roots);
    } else if (step == "catalogue") {
        packCatalogue(manifest.child("catalogue"), roots);
    } else {
        std::cerr << USAGE;
        return 2;
    }
    return 0;
}

}  // namespace
}  // namespace varnelt::packer

int main(int argc, char** argv) {
    using namespace varnelt::packer;
    if (argc == 4 && std::string_view(argv[1]) == "sheets") {
        try {
            return drawSheets(argv[2], argv[3]);
        } catch (const std::exception& failure) {
            std::cerr << failure.what() << '\n';
            return 1;
        }
    }
    if (argc != 5 && argc != 7) {
        std::cerr << USAGE;
        return 2;
    }
    try {
        const Roots roots{.art = argv[2], .system = argv[3], .out = argv[4]};
        const int status = run(argv[1], roots);
        // The build reruns a step when a file that it read has changed, the installed packages' included. Ninja wants
        // the step's first output named as the target.
        if (status == 0 && argc == 7) writeFile(argv[5], varnelt::asBytes(dependencies(roots, argv[6])));
        return status;
    } catch (const std::exception& failure) {
        std::cerr << failure.what() << '\n';
        return 1;
    }
}
