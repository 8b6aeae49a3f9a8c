// The gallery's start, a large photo on its way to the chooser, and MY STUFF with many pictures, each beside the
// yardstick that its goal is set against: an empty window, the bare decoding of the photo.
#include <benchmark/benchmark.h>

#include <QImage>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "catalog/asset_manager_proxy.h"
#include "catalog/config.h"
#include "catalog/db/assets_manager.h"
#include "gallery/choosers/select_template.h"
#include "gallery/create/home_view.h"
#include "platform/image/codecs.h"
#include "platform/storage/file_system.h"
#include "platform/storage/zip_archive.h"
#include "support/app/app_run.h"
#include "support/document/document_run.h"

namespace varnelt {
namespace {

/// What the process holds in memory now.
double residentMegabytes() {
    // The kernel gives the value in kB: "VmRSS: 204800 kB" yields 200, as stod skips the blanks
    // and stops at the unit. Without that line or file the result is 0.
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmRSS:")) return std::stod(line.substr(6)) / 1024;
    }
    return 0;
}

/// A run in a home that outlasts it; the first one installs the assets and shows the news.
struct Home {
    test::TemporaryFolder folder;
    std::unique_ptr<test::AppRun> start() {
        test::TestOptions options;
        options.home = folder.path();
        return std::make_unique<test::AppRun>(std::move(options));
    }
};

/// Beside this program, off screen.
int runBeside(const std::string& command) {
    // The link leads to the running program itself, so its neighbours are found from any working
    // directory.
    const Path beside = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    // The shell runs the whole string, which is why a command may carry arguments and
    // redirections. Anything but 0 means that the program did not start or ended with an error.
    return std::system(("QT_QPA_PLATFORM=offscreen " + (beside / command).string() + " >/dev/null 2>&1").c_str());
}

// This goes through the same shell and process start as WarmStartProcessToCreate, so the two times
// can be compared directly.
void EmptyQtWindowProcess(benchmark::State& state) {
    for (auto _ : state) {
        if (runBeside("empty_window") != 0) state.SkipWithError("no empty window");
    }
}
BENCHMARK(EmptyQtWindowProcess)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

/// The whole process: start, the assets read, CREATE on the stage, and the end.
void WarmStartProcessToCreate(benchmark::State& state) {
    Home home;
    // This run ends at once; it installs the assets, so the processes timed below find them in
    // place.
    home.start();
    const std::string command = "varnelt-drive --home " + home.folder.path().string() + " </dev/null";
    for (auto _ : state) {
        if (runBeside(command) != 0) state.SkipWithError("the app did not start");
    }
    state.counters["goal"] = 6;  // times EmptyQtWindowProcess
}
BENCHMARK(WarmStartProcessToCreate)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

// A fresh home in each iteration means that the assets are installed every time. Taking down the
// run and its folder falls within the timed part as well.
void FirstStartToCreate(benchmark::State& state) {
    for (auto _ : state) {
        Home home;
        const auto run = home.start();
        if (!run->application.facade().hasMediator(gallery::HomeMediator::NAME)) state.SkipWithError("no CREATE");
    }
    state.counters["goal_ms"] = 2000;
}
BENCHMARK(FirstStartToCreate)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void WarmStartToCreate(benchmark::State& state) {
    Home home;
    home.start();
    double resident = 0;
    for (auto _ : state) {
        const auto run = home.start();
        if (!run->application.facade().hasMediator(gallery::HomeMediator::NAME)) state.SkipWithError("no CREATE");
        // The two idle seconds and the memory reading are not timed, but the end of the run is,
        // since it is destroyed after the clock resumes. The memory is that of the whole benchmark
        // process, and the last iteration's value is reported.
        state.PauseTiming();
        run->driver.wait(std::chrono::seconds(2));
        resident = residentMegabytes();
        state.ResumeTiming();
    }
    state.counters["idle_rss_mb"] = resident;
    state.counters["goal_rss_mb"] = 120;
}
BENCHMARK(WarmStartToCreate)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

Bytes largePhoto() {
    BitmapData pixels = BitmapData::opaque(4000, 3000, 0x3366CC).orEmpty();
    return encodeJpeg(pixels, 90).orEmpty();
}

// The yardstick for LargePhotoToChooser, which opens a photo made by the same function.
// DoNotOptimize keeps the compiler from dropping the unused result.
void DecodeLargePhoto(benchmark::State& state) {
    const Bytes jpeg = largePhoto();
    for (auto _ : state) benchmark::DoNotOptimize(decodeImage(jpeg));
}
BENCHMARK(DecodeLargePhoto)->Unit(benchmark::kMillisecond)->UseRealTime();

/// Decodes `png` by our own decoder, or (for the yardstick) by Qt's reader, converted to what a bitmap holds.
void decodePngBy(bool qt, const Bytes& png) {
    if (qt) {
        QImage image;
        image.loadFromData(reinterpret_cast<const uchar*>(png.data()), int(png.size()), "PNG");
        // The conversion is timed too, so Qt's reader is charged for reaching the same kind of
        // pixels: premultiplied where there is alpha, plain RGB where there is none.
        image.convertTo(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
        benchmark::DoNotOptimize(image);
    } else {
        benchmark::DoNotOptimize(decodeImage(png));
    }
}

/// Every PNG of the shipped templates, decoded once each; `qt:1` by Qt's reader.
void DecodeShippedPngs(benchmark::State& state) {
    // The packages are unzipped before the loop, so only decoding is timed.
    std::vector<Bytes> pngs;
    for (const std::string& name : test::shippedTemplates()) {
        const ZipArchive package = *ZipArchive::open(test::shippedTemplate(name));
        for (const std::string& entry : package.names()) {
            if (entry.ends_with(".png")) pngs.push_back(*package.read(entry));
        }
    }
    for (auto _ : state) {
        // One iteration decodes the whole set; divide by the "pictures" counter for the mean time
        // of one.
        for (const Bytes& png : pngs) decodePngBy(state.range(0) != 0, png);
    }
    state.counters["pictures"] = double(pngs.size());
}
BENCHMARK(DecodeShippedPngs)->ArgName("qt")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

/// A photo of 2048 × 1536 as a PNG: smooth colours with a little noise, as a camera's are; `qt:1` by Qt's reader.
void DecodePhotoPng(benchmark::State& state) {
    BitmapData pixels = BitmapData::opaque(2048, 1536).orEmpty();
    std::uint32_t noise = 1;
    for (int y = 0; y < 1536; ++y) {
        for (int x = 0; x < 2048; ++x) {
            // The unsigned product wraps at 32 bits, and the fixed seed makes the same picture in
            // every run. The top three bits give a grain of 0 to 7: the first step yields
            // 1015568748 and thus grain 1, so pixel (0, 0) is 0xFF010100.
            noise = noise * 1664525 + 1013904223;
            const int grain = int(noise >> 29);
            // The divisors spread each ramp over 0 to 255 across the picture. Grain can push red
            // and green past 255, and the mask wraps them: at x = 2047 with grain 7, red is 262
            // and becomes 6. Blue has no grain and ends at 255.
            pixels.setPixel(x, y,
                            0xFF000000 | std::uint32_t((x / 8 + grain) & 0xFF) << 16 |
                                std::uint32_t((y / 6 + grain) & 0xFF) << 8 | std::uint32_t(((x + y) / 14) & 0xFF));
        }
    }
    const Bytes png = encodePng(pixels).orEmpty();
    for (auto _ : state) decodePngBy(state.range(0) != 0, png);
    state.counters["png_kb"] = double(png.size()) / 1024;
}
BENCHMARK(DecodePhotoPng)->ArgName("qt")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void LargePhotoToChooser(benchmark::State& state) {
    Home home;
    const auto run = home.start();
    const Path photo = home.folder.path() / "large.jpg";
    if (!files().writeAtomically(photo, largePhoto())) return state.SkipWithError("no photo");
    // A new home shows the news first; it is dismissed here, outside the timing.
    run->driver.tap("skip");
    for (auto _ : state) {
        run->driver.tap("MY PHOTO GALLERY");
        run->driver.pick(photo);
        if (!run->application.facade().hasMediator(gallery::SelectTemplateMediator::NAME)) {
            state.SkipWithError("no chooser");
        }
        state.PauseTiming();
        // Goes back untimed, so that the next iteration can tap the gallery button again.
        run->driver.back();
        state.ResumeTiming();
    }
    state.counters["goal"] = 2;  // times DecodeLargePhoto
}
BENCHMARK(LargePhotoToChooser)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

/// 500 saved pictures, each with its files.
bool fillMyStuff(test::AppRun& run) {
    auto& assets = run.application.facade().retrieveProxy<catalog::AssetManagerProxy>()->assetManager();
    const Bytes thumb = encodeJpeg(BitmapData::opaque(200, 150, 0x808080).orEmpty(), 80).orEmpty();
    // The rows get the gids 1700000000001 to 1700000000500. The loop below counts the same way, so
    // that row 1 finds its thumbnail as ZeVevuz_1700000000001_tn.jpg; the two must change
    // together.
    const auto rows = assets.connectionUGC()->execute(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 500) "
        "INSERT INTO my_zumbo (gid, name, title, width, height, size, type) "
        "SELECT 1700000000000 + i, 'ZeVevuz_' || (1700000000000 + i), 'Picture ' || i, 400, 300, 1000, 2 FROM n");
    if (!rows) return false;
    for (int i = 1; i <= 500; ++i) {
        const std::string gid = std::to_string(1700000000000LL + i);
        const Result<Path> file = catalog::Config::resolveMyOstrik(gid, "ZeVevuz_" + gid + "_tn.jpg");
        if (!file || !files().writeAtomically(*file, thumb)) return false;
    }
    return true;
}

void MyStuffFirstScreen(benchmark::State& state) {
    Home home;
    // The run that fills the tables is gone by the end of this condition, so the next one starts
    // on a home that already has the pictures.
    if (!fillMyStuff(*home.start())) return state.SkipWithError("no pictures");
    const auto run = home.start();
    double grown = 0;
    for (auto _ : state) {
        run->driver.tap("MY STUFF");
        state.PauseTiming();
        // Read once the screen is open, so the difference shows what the swiping adds, not what
        // opening the screen costs.
        const double before = residentMegabytes();
        // Even swipes go from 1100 up to 400 and odd ones back, so the list is moved there and
        // back 50 times. None of this is timed; the measured part is the tap on MY STUFF.
        for (int swipe = 0; swipe < 100; ++swipe) {
            const bool down = swipe % 2 == 0;
            run->driver.drag(Point{360, down ? 1100.0 : 400.0}, {360, down ? 400.0 : 1100.0},
                             std::chrono::milliseconds(150));
        }
        grown = residentMegabytes() - before;
        // Leaves the screen before the clock resumes, so that each iteration opens it anew.
        run->driver.tap("CREATE");
        state.ResumeTiming();
    }
    state.counters["goal_ms"] = 200;
    state.counters["rss_growth_mb_100_swipes"] = grown;
}
BENCHMARK(MyStuffFirstScreen)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
}  // namespace varnelt
