#include "app/package_trial_run.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "app/application.h"
#include "context/notifications.h"
#include "document/editor_proxy.h"
#include "document/notifications.h"
#include "document/package/package_bounds.h"
#include "document/package/theme.h"
#include "editor/editor_view.h"
#include "mvc/facade.h"
#include "platform/core/trace.h"
#include "platform/host/bounded_process.h"
#include "platform/image/codecs.h"
#include "platform/runtime.h"
#include "platform/storage/zip_archive.h"
#include "platform/time/offscreen_turner.h"
#include "tools/save/save_command.h"
#include "ui/dialogs/dialogs.h"
#include "ui/dialogs/error_display.h"

namespace varnelt::app {
namespace {

/// Of the stepped clock, for each stage: start-up, the opening, the save. Far more than any of them takes, since the
/// clock only moves by frames and timers; the parent's wall clock is the real bound.
constexpr Duration MOST_STARTUP = 10min;
constexpr Duration MOST_OPENING = 10min;
constexpr Duration MOST_SAVE = 30min;

/// The gid of the picture that the trial saves.
constexpr std::string_view TRIAL_GID = "trial";

struct TrialArguments {
    Path package;
    Path home;
    DeviceProfile device = DESKTOP;
};

std::optional<TrialArguments> parse(const std::vector<std::string_view>& arguments) {
    if (arguments.size() < 2 || arguments.size() % 2 != 0) return std::nullopt;
    TrialArguments parsed{.package = arguments[1]};
    bool home = false;
    for (std::size_t index = 2; index + 1 < arguments.size(); index += 2) {
        const std::string_view name = arguments[index];
        const std::string_view value = arguments[index + 1];
        if (name == "--home") {
            parsed.home = value;
            home = !value.empty();
        } else if (name == "--device") {
            const auto device = DeviceProfile::named(value);
            if (!device) return std::nullopt;
            parsed.device = *device;
        } else {
            return std::nullopt;
        }
    }
    if (!home || parsed.package.empty()) return std::nullopt;
    return parsed;
}

std::optional<Bytes> readPackage(const Path& file) {
    std::ifstream stream(file, std::ios::binary);
    if (!stream) return std::nullopt;
    const std::string text((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    if (!stream.eof() && stream.fail()) return std::nullopt;
    const auto* begin = reinterpret_cast<const std::byte*>(text.data());
    return Bytes(begin, begin + text.size());
}

/// A hook for the tests that show what the trial's process does with the packages that the account's later bounds
/// refuse: with VARNELT_TRIAL_LIFT_BOUNDS in its environment, the trial lifts those bounds (the theme's, two entries of
/// one name, a JPEG's scans, what artwork paints over itself and what frames draw) and traces what it does, so that
/// only the account's charges and the process's limits are left to stop such a package.
void liftBoundsIfAsked() {
    if (!std::getenv("VARNELT_TRIAL_LIFT_BOUNDS")) return;
    setTracing(true);
    trace("Trial: the bounds are lifted for a test");
    document::Theme::liftBounds();
    ZipArchive::liftNamesOnceBound();
    liftJpegScanBounds();
    document::liftOverdrawBounds();
}

bool boxShows() {
    return ui::dialog().visible() || ui::ErrorDisplay::visible();
}

int trial(const TrialArguments& arguments) {
    const auto package = readPackage(arguments.package);
    if (!package || package->empty()) {
        trace("Trial: cannot read " + arguments.package.string());
        return editor::TRIAL_NO_INPUT;
    }
    Folders folders = Folders::underHome(arguments.home);
    folders.app = Folders::fromEnvironment().app;

    OffscreenTurner turner;
    const Runtime runtime({.device = arguments.device, .folders = folders, .clock = turner.clock()});
    const Application application;
    mvc::Facade& facade = application.facade();
    if (!turner.turnUntil([] { return !loop().busy(); }, MOST_STARTUP) || application.startupFailed()) {
        trace("Trial: the app did not start");
        return editor::TRIAL_NO_INPUT;
    }
    spendPastLimitsIfAsked();
    liftBoundsIfAsked();

    Object ear;
    std::optional<std::string> refusal;
    std::optional<std::string> saved;
    bool built = false;
    ear.listen(facade, document::TEMPLATE_ERROR_BUILD.event,
               [&refusal](const document::EditorErrorEvent& error) { refusal = error.message; });
    ear.listen(facade, document::TEMPLATE_BUILD_COMPLETE.event, [&built] { built = true; });
    ear.listen(facade, context::EDITOR_TO_GALLERY.event, [&saved](const context::EditorExit& exit) {
        if (exit.gid) saved = *exit.gid;
    });

    facade.sendNotification(document::INIT_EDITOR, {.templateBytes = *package});
    const bool opened =
        turner.turnUntil([&] { return refusal || boxShows() || (built && !loop().busy()); }, MOST_OPENING);
    if (refusal) {
        trace("Trial: refused: " + *refusal);
        return editor::TRIAL_REFUSED;
    }
    // A notice over a picture that was built whole, as of a font that could not be loaded, leaves it to be saved.
    if (!opened || !built || !facade.hasMediator(editor::EditorMediator::NAME)) {
        trace("Trial: the package neither opened nor was refused");
        return editor::TRIAL_UNUSABLE;
    }
    ui::ErrorDisplay::hide();

    const std::string gid(TRIAL_GID);
    facade.sendNotification(tools::SAVE_DIALOG_PREVIEW_SAVE, {"ZeVevuz_" + gid, gid, false});
    turner.turnUntil([&] { return saved || refusal || ui::dialog().visible() || ui::ErrorDisplay::visible(); },
                     MOST_SAVE);
    if (saved != gid) {
        trace("Trial: the package opened and was not saved");
        return editor::TRIAL_REFUSED;
    }
    return editor::TRIAL_OPENED;
}

}  // namespace

std::optional<int> runTrialIfAsked(const std::vector<std::string_view>& arguments) {
    if (arguments.empty() || arguments.front() != TRY_PACKAGE) return std::nullopt;
    watchParent(PARENT_PIPE);
    const auto parsed = parse(arguments);
    // The home is the trial's alone, and all that it holds goes at the end: one that holds anything already is not.
    std::error_code error;
    if (!parsed || !std::filesystem::is_directory(parsed->home, error) ||
        !std::filesystem::is_empty(parsed->home, error)) {
        return editor::TRIAL_NO_INPUT;
    }
    const int status = trial(*parsed);
    // Here rather than in the app, whose files go one at a time: the artwork that start-up unpacked is many.
    for (const auto& entry : std::filesystem::directory_iterator(parsed->home, error)) {
        std::filesystem::remove_all(entry.path(), error);
    }
    return status;
}

}  // namespace varnelt::app
