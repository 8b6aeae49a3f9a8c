// The goals, on a phone: a template opens with a 12-megapixel photo, from the layout's tap to the photo in its mask,
// in 400 ms, and the editor closes in 100 ms, animations aside. The editor's first opening in a run, when none of its
// screens has been built before, is measured too.

#include <benchmark/benchmark.h>

#include <chrono>

#include "context/notifications.h"
#include "document/editor_proxy.h"
#include "support/app/app_run.h"
#include "support/document/document_run.h"
#include "support/test_runtime.h"

namespace varnelt {
namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void OpenATemplateWithA12MegapixelPhoto(benchmark::State& state) {
    test::TemporaryFolder home;
    test::AppRun run({.home = home.path()});
    if (run.driver.sees("skip")) run.driver.tap("skip");
    const Bytes package = test::shippedTemplate("4000");
    const BitmapData photo = *BitmapData::opaque(4000, 3000, 0x607080);
    mvc::Facade& facade = run.application.facade();
    for (auto _ : state) {
        const auto start = Clock::now();
        facade.sendNotification(document::INIT_EDITOR,
                                {.templateBytes = package, .userImage = photo, .type = catalog::ZeVevuzType::TEMPLATE});
        run.driver.settle();
        state.SetIterationTime(secondsSince(start));
        if (!facade.hasMediator("MainMenuMediator")) state.SkipWithError("The editor did not open");
        facade.sendNotification(context::EDITOR_TO_GALLERY, {});
        run.driver.settle();
    }
}
BENCHMARK(OpenATemplateWithA12MegapixelPhoto)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void CloseTheEditor(benchmark::State& state) {
    test::TemporaryFolder home;
    test::AppRun run({.home = home.path()});
    if (run.driver.sees("skip")) run.driver.tap("skip");
    const Bytes package = test::shippedTemplate("4004");
    mvc::Facade& facade = run.application.facade();
    for (auto _ : state) {
        facade.sendNotification(document::INIT_EDITOR, {.templateBytes = package});
        run.driver.settle();
        // The closing itself: the turn's wait is one frame, and the snapshot's shrinking is animation.
        const auto start = Clock::now();
        facade.sendNotification(context::EDITOR_TO_GALLERY, {});
        run.driver.wait(std::chrono::milliseconds(20));
        state.SetIterationTime(secondsSince(start));
        if (facade.hasMediator("EditorMediator")) state.SkipWithError("The editor did not close");
        run.driver.settle();
    }
}
BENCHMARK(CloseTheEditor)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

/// A template, from its bytes to the editor on the screen, in a run that has not opened the editor before.
void FirstOpeningOfTheEditor(benchmark::State& state) {
    test::TemporaryFolder home;
    {
        test::AppRun installing({.home = home.path()});
        if (installing.driver.sees("skip")) installing.driver.tap("skip");
    }
    const Bytes package = test::shippedTemplate("4004");
    for (auto _ : state) {
        test::AppRun run({.home = home.path()});
        mvc::Facade& facade = run.application.facade();
        const auto start = Clock::now();
        facade.sendNotification(document::INIT_EDITOR, {.templateBytes = package});
        run.driver.settle();
        state.SetIterationTime(secondsSince(start));
        if (!facade.hasMediator("MainMenuMediator")) state.SkipWithError("The editor did not open");
    }
}
BENCHMARK(FirstOpeningOfTheEditor)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
}  // namespace varnelt
