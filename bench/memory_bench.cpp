// The goal, on a phone: fifty rounds of opening a photo in the editor, adding a caption, saving and closing leave
// memory flat. The first ten rounds fill what is meant to stay (fonts, artwork, the thumbnails of MY STUFF); the
// forty after them are measured.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <fstream>
#include <string>

#include "catalog/content/saved_pictures.h"
#include "document/template_proxy.h"
#include "platform/image/codecs.h"
#include "platform/storage/file_system.h"
#include "support/app/app_run.h"
#include "support/process_memory.h"
#include "support/test_runtime.h"
#include "ui/dialogs/dialogs.h"

namespace varnelt {
namespace {

using namespace std::chrono_literals;
using test::Target;

double residentMegabytes() {
    return test::statusMegabytes("VmRSS");
}

/// What the program holds on its heap now, freed blocks aside.
double heapMegabytes() {
    malloc_trim(0);
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd) / (1024 * 1024);
}

/// From the create screen, as a user does it: a photo, a caption on it, SAVE, and back to the create screen.
bool oneRound(test::AppRun& run, const Path& photo, int round) {
    test::Driver& driver = run.driver;
    if (!driver.sees("TAKE A SHOT")) driver.tap("CREATE");
    driver.tap("TAKE A SHOT");
    driver.pick(photo);
    driver.tap(Target::image("gallery/open-blank"));
    driver.tap("NEXT");
    const auto store = run.application.facade().retrieveProxy<document::TemplateProxy>();
    if (!store || !store->document()) return false;
    const std::size_t layers = store->document()->layers.size();
    driver.tap(Target::image("editor/gallery-button"));
    driver.tap("TEXT");
    driver.tap(Target::image("editor/add-new-text"));
    driver.type("ROUND " + std::to_string(round));
    driver.tap("DONE");
    if (store->document()->layers.size() != layers + 1) return false;
    driver.tap("SAVE");
    driver.tap("OK");
    for (int wait = 0; wait < 100 && ui::loadingBox().visible(); ++wait) driver.wait(100ms);
    driver.settle();
    if (!driver.sees(Target::view("ZeVevuzPreviewView"))) return false;
    if (driver.sees("NEVER")) driver.tap("NEVER");
    driver.back();
    if (!driver.sees("TAKE A SHOT")) driver.tap("CREATE");
    return driver.sees("TAKE A SHOT");
}

void FiftyRoundsOfOpenEditSaveClose(benchmark::State& state) {
    test::TemporaryFolder home;
    test::AppRun run({.home = home.path()});
    if (run.driver.sees("skip")) run.driver.tap("skip");
    const Path photo = home.path() / "photo.png";
    BitmapData picture = BitmapData::opaque(1200, 900, 0x2878C8).orEmpty();
    picture.fillRect({300, 200, 500, 400}, 0xFFE0A020);
    if (!files().writeAtomically(photo, encodePng(picture).orEmpty())) return state.SkipWithError("no photo");

    double heapAfterTen = 0, residentAfterTen = 0, heapGrowth = 0, residentGrowth = 0;
    for (auto _ : state) {
        for (int round = 1; round <= 50; ++round) {
            if (!oneRound(run, photo, round)) {
                return state.SkipWithError(("round " + std::to_string(round) + " did not save").c_str());
            }
            if (round == 10) {
                heapAfterTen = heapMegabytes();
                residentAfterTen = residentMegabytes();
            }
        }
        const auto pictures = run.application.facade().retrieveProxy<catalog::VaRidevoAssetsProxy>();
        if (pictures->all().size() != 50) return state.SkipWithError("not every round's picture is in MY STUFF");
        heapGrowth = heapMegabytes() - heapAfterTen;
        residentGrowth = residentMegabytes() - residentAfterTen;
    }
    state.counters["heap_growth_mb_40_rounds"] = heapGrowth;
    state.counters["rss_growth_mb_40_rounds"] = residentGrowth;
    state.counters["heap_mb_after_10"] = heapAfterTen;
}
BENCHMARK(FiftyRoundsOfOpenEditSaveClose)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace
}  // namespace varnelt
