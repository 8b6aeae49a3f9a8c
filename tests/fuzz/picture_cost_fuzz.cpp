// A template package as a user opens it and saves it as a picture: the whole app off screen, on the virtual clock,
// from the gallery's request to open it to the files of the saved picture. What that may cost is bounded by the
// fuzzer's own limits of memory and time for each input. What it must come to is checked for each: the package is
// refused with a message and the app is back in the gallery, or it opens, with a notice or without, and saves. A
// package that opens and then cannot be saved, or an opening or a save that never ends, stops the run. An input that
// starts as a zip does is the whole package; any other is the "theme.xml" of a shipped package.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "catalog/asset_manager_proxy.h"
#include "catalog/config.h"
#include "catalog/content/saved_pictures.h"
#include "context/context.h"
#include "context/notifications.h"
#include "document/editor_proxy.h"
#include "document/notifications.h"
#include "editor/editor_view.h"
#include "gallery/my_stuff/my_stuff.h"
#include "platform/host/device.h"
#include "support/app/app_run.h"
#include "support/document/document_run.h"
#include "tools/save/save_command.h"
#include "ui/dialogs/dialogs.h"

namespace varnelt {
namespace {

/// Frame ticks that a save may take once the loop has settled: far more than the longest animation's.
constexpr int MOST_SAVE_TICKS = 20'000;

[[noreturn]] void unsound(const std::string& what) {
    std::fprintf(stderr, "picture_cost: %s\n", what.c_str());
    std::abort();
}

class Harness {
public:
    Harness() {
        // What became of the inputs, for a run to show that it reached the save.
        std::atexit(
            [] { std::fprintf(stderr, "picture_cost: %d packages refused, %d opened and saved\n", refused, saved); });
        if (run_.driver.sees("skip")) run_.driver.tap("skip");
        ear_.listen(facade(), context::EDITOR_TO_GALLERY.event, [this](const context::EditorExit& exit) {
            if (exit.gid) saved_ = *exit.gid;
        });
        ear_.listen(facade(), document::TEMPLATE_ERROR_BUILD.event,
                    [this](const document::EditorErrorEvent& error) { refusal_ = error.message; });
        ear_.listen(facade(), document::TEMPLATE_BUILD_COMPLETE.event, [this] { built_ = true; });
    }

    void openAndSave(const Bytes& package) {
        saved_.reset();
        refusal_.reset();
        built_ = false;
        facade().sendNotification(document::INIT_EDITOR, {.templateBytes = package});
        run_.driver.settle();
        if (const auto shown = popupText()) {
            run_.driver.tap("Close");
            const bool open = facade().hasMediator(editor::EditorMediator::NAME);
            // A notice over a picture that was built whole, as of a font that could not be loaded, leaves it open in
            // the editor, to be saved as any other.
            if (!(built_ && !refusal_ && open)) {
                if (!refusal_) refusal_ = *shown;
                if (refusal_->empty()) unsound("a package was refused without a message");
                if (open) unsound("the editor stayed open after a refusal");
                ++refused;
                return;
            }
        }
        if (refusal_) unsound("a refusal was not shown: " + *refusal_);
        if (!facade().hasMediator(editor::EditorMediator::NAME)) unsound("the package neither opened nor was refused");

        const std::string gid = std::to_string(++saves_);
        facade().sendNotification(tools::SAVE_DIALOG_PREVIEW_SAVE, {"ZeVevuz_" + gid, gid, false});
        run_.driver.settle();
        for (int tick = 0; tick < MOST_SAVE_TICKS && !saved_ && !popupText(); ++tick) run_.runtime.nextFrame();
        if (const auto shown = popupText()) unsound("a package that opened was refused on saving: " + *shown);
        if (saved_ != gid) unsound("the save of a package that opened did not end");
        run_.driver.settle();
        forget(gid);
        ++saved;
    }

private:
    mvc::Facade& facade() { return run_.application.facade(); }

    /// The text of the error popup or dialog on show, if one is.
    static std::optional<std::string> popupText() {
        for (const auto& child : context::Context::instance().overlay().displayChildren()) {
            const auto box = std::dynamic_pointer_cast<ui::ModalDialogView>(child);
            if (box && box->visible()) return box->info();
        }
        return std::nullopt;
    }

    /// Deletes the saved picture as the gallery does, so that the pictures of a long run neither fill the disk nor
    /// weigh on the next input.
    void forget(const std::string& gid) {
        auto& pictures = *facade().retrieveProxy<catalog::VaRidevoAssetsProxy>();
        const auto picture = pictures.getModelByGid(gid);
        if (!picture) unsound("the saved picture is not among the pictures");
        auto& assets = facade().retrieveProxy<catalog::AssetManagerProxy>()->assetManager();
        std::optional<Result<void>> deleted;
        Scope waiting;
        assets.deleteVaRidevo({gid}, waiting.pending([&deleted](const Result<void>& done) { deleted = done; }));
        run_.driver.settle();
        if (!deleted || !*deleted) unsound("the saved picture's row could not be deleted");
        std::error_code ignored;
        std::filesystem::remove_all(*catalog::Config::resolveMyOstrikDir(gid), ignored);
        std::filesystem::remove_all(Folders::underHome(home_.path()).pictures / tools::PUBLIC_FOLDER, ignored);
        pictures.removeZeVevuz(*picture);
        facade().sendNotification(gallery::VA_RIDEVO_DELETE_ZE_VEVUZ, picture);
        picture->dispose();
        run_.driver.settle();
    }

    test::TemporaryFolder home_;
    test::AppRun run_{{.home = home_.path()}};
    Object ear_;
    std::optional<std::string> saved_;
    std::optional<std::string> refusal_;
    bool built_ = false;
    int saves_ = 0;
    static inline int refused = 0;
    static inline int saved = 0;
};

}  // namespace
}  // namespace varnelt

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace varnelt;
    static const auto harness = std::make_unique<Harness>().release();
    static const Bytes shipped = test::shippedTemplate("4000");

    const Bytes input(reinterpret_cast<const std::byte*>(data), reinterpret_cast<const std::byte*>(data) + size);
    const bool whole = size >= 2 && data[0] == 'P' && data[1] == 'K';
    harness->openAndSave(whole ? input : test::withEntry(shipped, "theme.xml", input));
    return 0;
}
