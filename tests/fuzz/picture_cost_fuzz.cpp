// A template package as a user opens it and saves it as a picture: the whole app off screen, on the virtual clock,
// from the gallery's request to open it to the files of the saved picture. What it must come to is checked for each
// input: the package is refused with a message and the app is back in the gallery, or it opens, with a notice or
// without, and saves. So is what that costs: the opening, refused or not, and the save are each held to a picture's
// goals of processor time (on every thread of the process) and of resident memory grown, scaled for the sanitizers.
// A package that opens and then cannot be saved, an opening or a save that never ends, and one that costs past its
// goal stop the run. An input that starts as a zip does is the whole package; any other is the "theme.xml" of a
// shipped package. The fuzzer's mutations open the package and change what it holds (package_mutator.h).

#include <algorithm>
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
#include "document/package/theme.h"
#include "editor/editor_view.h"
#include "gallery/my_stuff/my_stuff.h"
#include "platform/host/device.h"
#include "support/app/app_run.h"
#include "support/document/document_run.h"
#include "support/process_memory.h"
#include "tools/save/save_command.h"
#include "ui/dialogs/dialogs.h"

#ifdef VARNELT_PACKAGE_MUTATOR
#include "package_mutator.h"
#endif

namespace varnelt {
namespace {

/// Frame ticks that a save may take once the loop has settled: far more than the longest animation's.
constexpr int MOST_SAVE_TICKS = 20'000;

[[noreturn]] void unsound(const std::string& what) {
    std::fprintf(stderr, "picture_cost: %s\n", what.c_str());
    std::abort();
}

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VARNELT_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define VARNELT_SANITIZED 1
#endif

/// How much slower the sanitizers' build does the same work, and how much more memory it holds for it. Measured on
/// the shipped templates and on a package of eight million empty elements: the saves took ten times their processor
/// time without the sanitizers, the openings two to three times, and what grew a quarter more.
#ifdef VARNELT_SANITIZED
constexpr double SLOWER = 10, FATTER = 1.3;
#else
constexpr double SLOWER = 1, FATTER = 1;
#endif

/// What a user may wait for and what a picture may hold: open within 3 s and 500 MB, save within 5 s and 700 MB.
struct Goal {
    const char* what;
    double seconds;
    double megabytes;
};
constexpr Goal OPENING{"an opening", 3, 500};
constexpr Goal SAVE{"a save", 5, 700};

/// The most that any input's step has cost, for a run to show how near its goals it came.
struct Costliest {
    double seconds = 0;
    double megabytes = 0;
};
Costliest costliestOpening, costliestSave;

/// The processor time and resident growth of one step, from its start to `judge`.
class Meter {
public:
    Meter() : start_(test::processorSeconds()), resident_(test::statusMegabytes("VmRSS")) { test::resetPeak(); }

    void judge(const Goal& goal, Costliest& costliest) const {
        const double seconds = test::processorSeconds() - start_;
        const double grown = test::peakMegabytes() - resident_;
        costliest.seconds = std::max(costliest.seconds, seconds);
        costliest.megabytes = std::max(costliest.megabytes, grown);
        char said[200];
        if (seconds > goal.seconds * SLOWER) {
            std::snprintf(said, sizeof said, "%s took %.2f s of processor time, past its goal of %.2f s", goal.what,
                          seconds, goal.seconds * SLOWER);
            unsound(said);
        }
        if (grown > goal.megabytes * FATTER) {
            std::snprintf(said, sizeof said, "%s grew the process by %.0f MB, past its goal of %.0f MB", goal.what,
                          grown, goal.megabytes * FATTER);
            unsound(said);
        }
    }

private:
    double start_;
    double resident_;
};

class Harness {
public:
    Harness() {
        // What became of the inputs, for a run to show that it reached the save.
        std::atexit([] {
            std::fprintf(stderr,
                         "picture_cost: %d packages refused, %d opened and saved; the costliest opening took %.2f s "
                         "and %.0f MB, the costliest save %.2f s and %.0f MB\n",
                         refused, saved, costliestOpening.seconds, costliestOpening.megabytes, costliestSave.seconds,
                         costliestSave.megabytes);
        });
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
        const Meter opening;
        facade().sendNotification(document::INIT_EDITOR, {.templateBytes = package});
        run_.driver.settle();
        opening.judge(OPENING, costliestOpening);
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
        const Meter saving;
        facade().sendNotification(tools::SAVE_DIALOG_PREVIEW_SAVE, {"ZeVevuz_" + gid, gid, false});
        run_.driver.settle();
        for (int tick = 0; tick < MOST_SAVE_TICKS && !saved_ && !popupText(); ++tick) run_.runtime.nextFrame();
        if (const auto shown = popupText()) unsound("a package that opened was refused on saving: " + *shown);
        if (saved_ != gid) unsound("the save of a package that opened did not end");
        run_.driver.settle();
        saving.judge(SAVE, costliestSave);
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

namespace varnelt {
namespace {

/// The package that carries an input of only a "theme.xml".
const Bytes& carrier() {
    static const Bytes shipped = test::shippedTemplate("4000");
    return shipped;
}

}  // namespace
}  // namespace varnelt

#ifdef VARNELT_PACKAGE_MUTATOR
extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t maxSize,
                                               unsigned seed) {
    return varnelt::fuzz::mutatePackage(data, size, maxSize, seed, varnelt::carrier());
}
#endif

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace varnelt;
    // To show that the fuzzer finds what a bound refuses, a run can lift the bound of a theme's nodes.
    static const bool lifted = std::getenv("VARNELT_LIFT_THEME_NODES") && (document::Theme::liftNodeBound(), true);
    static const auto harness = std::make_unique<Harness>().release();
    const Bytes& shipped = carrier();
    (void)lifted;

    const Bytes input(reinterpret_cast<const std::byte*>(data), reinterpret_cast<const std::byte*>(data) + size);
    const bool whole = size >= 2 && data[0] == 'P' && data[1] == 'K';
    harness->openAndSave(whole ? input : test::withEntry(shipped, "theme.xml", input));
    return 0;
}
