// What trying a package costs, once per package: a template from outside opened with its trial beside the same
// template opened without one, and a saved picture opened again as the app wrote it beside the same picture after its
// file changed. Each row is the wall clock from the request to the editor shown; a tried row has a package that was
// never tried before, and trial_s is its process's own time, trial_peak_mb and trial_cpu_s what it took.

#include <benchmark/benchmark.h>

#include <chrono>

#include "catalog/config.h"
#include "catalog/content/saved_pictures.h"
#include "context/notifications.h"
#include "document/editor_proxy.h"
#include "editor/opening/package_trial.h"
#include "gallery/previews/previews.h"
#include "platform/runtime.h"
#include "platform/storage/file_system.h"
#include "support/app/app_run.h"
#include "support/document/document_run.h"
#include "support/test_runtime.h"
#include "tools/save/save_command.h"
#include "ui/dialogs/dialogs.h"

namespace varnelt {
namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

/// The package with the time of its first entry changed, which its reader passes over: another package to the trial.
Bytes variant(Bytes package, int index) {
    package[10] = std::byte(0x40 + index % 64);
    package[11] = std::byte(index / 64);
    return package;
}

class Opening {
public:
    Opening() {
        if (run_.driver.sees("skip")) run_.driver.tap("skip");
    }

    mvc::Facade& facade() { return run_.application.facade(); }

    /// Settles, fails the row unless the editor is open, and leaves it.
    bool opened(benchmark::State& state) {
        run_.driver.settle();
        const bool open = facade().hasMediator("MainMenuMediator") && !ui::dialog().visible();
        if (!open) state.SkipWithError("The editor did not open");
        return open;
    }

    void leave() {
        facade().sendNotification(context::EDITOR_TO_GALLERY, {});
        run_.driver.settle();
    }

    void countTrial(benchmark::State& state) {
        const auto& end = runtime().instanceOf<editor::TrialUnderWay>().lastEnd;
        if (!end) return;
        state.counters["trial_s"] = std::chrono::duration<double>(end->wallClock).count();
        state.counters["trial_cpu_s"] = std::chrono::duration<double>(end->processorTime).count();
        state.counters["trial_peak_mb"] = double(end->peakResident) / (1024 * 1024);
    }

    /// Saves the open editor as the picture "1".
    void save() {
        facade().sendNotification(tools::SAVE_DIALOG_PREVIEW_SAVE, {"ZeVevuz_1", "1", false});
        while (ui::loadingBox().visible()) run_.driver.wait(std::chrono::milliseconds(100));
        run_.driver.settle();
    }

private:
    test::TemporaryFolder home_;
    test::AppRun run_{{.home = home_.path()}};
};

void templateRow(benchmark::State& state, bool fromOutside) {
    Opening app;
    const Bytes package = test::shippedTemplate("4004");
    int index = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        app.facade().sendNotification(
            document::INIT_EDITOR,
            {.templateBytes = fromOutside ? variant(package, index++) : package, .fromOutside = fromOutside});
        if (!app.opened(state)) break;
        state.SetIterationTime(secondsSince(start));
        if (fromOutside) app.countTrial(state);
        app.leave();
    }
}

void OpenATemplate(benchmark::State& state) {
    templateRow(state, false);
}
BENCHMARK(OpenATemplate)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void OpenATemplateFromOutside(benchmark::State& state) {
    templateRow(state, true);
}
BENCHMARK(OpenATemplateFromOutside)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void savedPictureRow(benchmark::State& state, bool changed) {
    Opening app;
    app.facade().sendNotification(document::INIT_EDITOR, {.templateBytes = test::shippedTemplate("4004")});
    if (!app.opened(state)) return;
    app.save();
    const auto picture = app.facade().retrieveProxy<catalog::VaRidevoAssetsProxy>()->getModelByGid("1");
    const Path file = *catalog::Config::resolveMyOstrikDir("1") / "ZeVevuz_1.zip";
    const Bytes written = *files().read(file);
    int index = 0;
    for (auto _ : state) {
        if (changed && !files().writeAtomically(file, variant(written, index++))) state.SkipWithError("No write");
        const auto start = Clock::now();
        app.facade().sendNotification(gallery::ZE_VEVUZ_PREVIEW_VIZUVER, picture);
        if (!app.opened(state)) break;
        state.SetIterationTime(secondsSince(start));
        if (changed) app.countTrial(state);
        app.leave();
    }
}

void OpenASavedPicture(benchmark::State& state) {
    savedPictureRow(state, false);
}
BENCHMARK(OpenASavedPicture)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void OpenASavedPictureWhoseFileChanged(benchmark::State& state) {
    savedPictureRow(state, true);
}
BENCHMARK(OpenASavedPictureWhoseFileChanged)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace varnelt
