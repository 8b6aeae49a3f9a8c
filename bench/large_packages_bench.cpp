// The goal: a hostile template package, however many layers or however long a caption it holds, is refused or opened
// within 3 s, and the process stays under 500 MB; one that opened saves within 5 s and 700 MB. Each row opens one
// package in the app, from the layout's tap to the editor shown or the error's dialog, and saves it when it opened;
// peak_mb is the peak of that row's opening alone, save_peak_mb of its save.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "context/notifications.h"
#include "document/editor_proxy.h"
#include "platform/core/trace.h"
#include "platform/storage/zip_archive.h"
#include "process_memory.h"
#include "support/app/app_run.h"
#include "support/document/document_run.h"
#include "support/test_runtime.h"
#include "ui/dialogs/dialogs.h"

namespace varnelt {
namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

/// The process's resident peak since the last reset, in MB.
std::string shippedTheme() {
    return test::shippedTheme("4000");
}

Bytes withTheme(const std::string& theme) {
    return test::withEntry(test::shippedTemplate("4000"), "theme.xml", toBytes(theme));
}

Bytes masks(int count) {
    return withTheme(test::withLayerRepeated(shippedTheme(), "com.ostrik.graphics::Overlay", count));
}

Bytes callouts(int count) {
    return withTheme(test::withLayerRepeated(shippedTheme(), "com.ostrik.graphics::Callout", count));
}

/// A package stamp, a small picture, `count` times.
Bytes stamps(int count) {
    const std::string layer =
        "<layer type=\"layer.stamp\"><overlay><overlay_id>101</overlay_id></overlay>"
        "<sX>1</sX><sY>1</sY><x>100</x><y>100</y></layer>\n";
    std::string layers;
    for (int i = 0; i < count; ++i) layers += layer;
    std::string theme = shippedTheme();
    theme.replace(theme.find("<layout>"), std::string("<layout>").size(), "<layout>" + layers);
    theme.replace(theme.find("</theme>"), std::string("</theme>").size(),
                  "<overlays type=\"Stamp\"><overlay id=\"101\" source=\"stamp.png\" icon=\"stamp.png\"/>"
                  "</overlays></theme>");
    const Bytes package = withTheme(theme);
    const Bytes picture = *ZipArchive::open(package)->read("masks/400001/icon.png");
    return test::withEntry(package, "stamps/101/stamp.png", picture);
}

enum class Script { Words, Emoji, RightToLeft, Lines, DifferentEmoji };

/// The code point as UTF-8.
std::string utf8(char32_t code) {
    std::string text;
    if (code < 0x80) return text += char(code);
    if (code < 0x800) return text.append({char(0xC0 | code >> 6), char(0x80 | (code & 0x3F))});
    if (code < 0x10000) {
        return text.append({char(0xE0 | code >> 12), char(0x80 | (code >> 6 & 0x3F)), char(0x80 | (code & 0x3F))});
    }
    return text.append({char(0xF0 | code >> 18), char(0x80 | (code >> 12 & 0x3F)), char(0x80 | (code >> 6 & 0x3F)),
                        char(0x80 | (code & 0x3F))});
}

/// About 1,300 emoji, each different, that the colour emoji font draws.
const std::vector<std::string>& differentEmoji() {
    static const std::vector<std::string> all = [] {
        std::vector<std::string> emoji;
        for (const auto& [first, last] : {std::pair<char32_t, char32_t>{0x1F300, 0x1F5FF},
                                          {0x1F600, 0x1F64F},
                                          {0x1F680, 0x1F6C5},
                                          {0x1F900, 0x1F9FF},
                                          {0x1FA70, 0x1FAF8}}) {
            for (char32_t code = first; code <= last; ++code) emoji.push_back(utf8(code));
        }
        return emoji;
    }();
    return all;
}

/// `length` characters of one script: words of five letters, emoji without a space, Hebrew and Arabic words, a "W"
/// on each line of its own, or emoji each different from the last 1,300.
std::string textOf(Script script, std::size_t length) {
    static const std::vector<std::string> emoji{"\U0001F600", "\U0001F602", "\U0001F44D", "\U0001F525", "\u2764"};
    static const std::vector<std::string> rightToLeft{"\u05E9", "\u05DC", "\u05D5", "\u05DD",
                                                      "\u0633", "\u0644", "\u0627", "\u0645"};
    std::string text;
    for (std::size_t i = 0; i < length; ++i) {
        switch (script) {
            case Script::Words: text += i % 6 == 5 ? " " : "W"; break;
            case Script::Emoji: text += emoji[i % emoji.size()]; break;
            case Script::RightToLeft: text += i % 6 == 5 ? " " : rightToLeft[i % rightToLeft.size()]; break;
            case Script::Lines: text += i % 2 == 1 ? "\n" : "W"; break;
            case Script::DifferentEmoji: text += differentEmoji()[i % differentEmoji().size()]; break;
        }
    }
    return text;
}

/// `count` callouts of the shipped kind, each `length` characters of `script` long, stretched by `scale` and fitted
/// into their bubbles or not.
Bytes longTexts(int count, Script script, std::size_t length, double scale, bool fitted) {
    std::string theme = shippedTheme();
    const auto replace = [&](const std::string& from, const std::string& to) {
        theme.replace(theme.find(from), from.size(), to);
    };
    replace("<![CDATA[TOP TEXT]]>", "<![CDATA[" + textOf(script, length) + "]]>");
    const std::size_t callout = theme.find("<layer name=\"com.ostrik.graphics::Callout\"");
    const std::string scaled = "<sX>" + std::to_string(scale) + "</sX><sY>" + std::to_string(scale) + "</sY>";
    theme.replace(theme.find("<sX>1</sX>", callout), std::string("<sX>1</sX>").size(), scaled);
    theme.replace(theme.find("<sY>1</sY>", callout), std::string("<sY>1</sY>").size(), "");
    if (!fitted) replace("<autofill>true</autofill>", "<autofill>false</autofill>");
    return withTheme(test::withLayerRepeated(theme, "com.ostrik.graphics::Callout", count));
}

/// The top caption made `length` characters long: words of five letters, or a single word.
Bytes caption(std::size_t length, bool oneWord) {
    std::string text;
    text.reserve(length);
    while (text.size() < length) text += oneWord ? "W" : (text.size() % 6 == 5 ? " " : "W");
    std::string theme = shippedTheme();
    const std::string top = "TOP TEXT";
    theme.replace(theme.find(top), top.size(), text);
    return withTheme(theme);
}

void open(benchmark::State& state, const Bytes& package) {
    // The trace says why a package was refused.
    if (std::getenv("VARNELT_TRACE")) setTracing(true);
    test::TemporaryFolder home;
    test::AppRun run({.home = home.path()});
    if (run.driver.sees("skip")) run.driver.tap("skip");
    mvc::Facade& facade = run.application.facade();
    for (auto _ : state) {
        bench::resetPeak();
        const auto start = Clock::now();
        facade.sendNotification(document::INIT_EDITOR, {.templateBytes = package});
        run.driver.settle();
        const double opening = secondsSince(start);
        // A refused package may leave the editor's frame behind its dialog until the dialog is closed.
        const bool opened = facade.hasMediator("MainMenuMediator") && !run.driver.sees("Close");
        state.counters["open_s"] = opening;
        state.counters["opened"] = opened;
        state.counters["peak_mb"] = bench::peakMegabytes();
        state.SetIterationTime(opening);
        if (opened) {
            bench::resetPeak();
            const auto saving = Clock::now();
            run.driver.tap("SAVE");
            run.driver.tap("OK");
            while (ui::loadingBox().visible()) run.driver.wait(std::chrono::milliseconds(100));
            run.driver.settle();
            state.counters["save_s"] = secondsSince(saving);
            state.counters["save_peak_mb"] = bench::peakMegabytes();
        } else if (run.driver.sees("Close")) {
            run.driver.tap("Close");
        }
        if (facade.hasMediator("MainMenuMediator")) facade.sendNotification(context::EDITOR_TO_GALLERY, {});
        run.driver.settle();
    }
}

/// A row is one run: it opens a whole app of its own.
void once(benchmark::internal::Benchmark* row) {
    row->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
}

void Masks(benchmark::State& state) {
    open(state, masks(int(state.range(0))));
}
BENCHMARK(Masks)->Arg(20)->Arg(200)->Arg(1000)->Apply(once);

void Callouts(benchmark::State& state) {
    open(state, callouts(int(state.range(0))));
}
BENCHMARK(Callouts)->Arg(100)->Arg(300)->Arg(1000)->Arg(3000)->Arg(10000)->Apply(once);

void Stamps(benchmark::State& state) {
    open(state, stamps(int(state.range(0))));
}
BENCHMARK(Stamps)->Arg(300)->Arg(400)->Arg(3000)->Arg(10000)->Apply(once);

/// The top caption in words of five letters.
void Caption(benchmark::State& state) {
    open(state, caption(std::size_t(state.range(0)), false));
}
BENCHMARK(Caption)->Arg(1500)->Arg(100'000)->Arg(1 << 20)->Apply(once);

/// The top caption as one word.
void Word(benchmark::State& state) {
    open(state, caption(std::size_t(state.range(0)), true));
}
BENCHMARK(Word)->Arg(1500)->Arg(200'000)->Apply(once);

/// The corners of the bounds: the most layers and the longest texts, of each script, at the smallest scale that a
/// user pinches to and at their own size, fitted into their bubbles or not; and the packages past them that once took
/// minutes and gigabytes.
///   callouts, script, characters each, scale in thousandths, fitted
void LongTexts(benchmark::State& state) {
    open(state, longTexts(int(state.range(0)), Script(state.range(1)), std::size_t(state.range(2)),
                          double(state.range(3)) / 1000, state.range(4) != 0));
}
constexpr int WORDS = int(Script::Words), EMOJI = int(Script::Emoji), RTL = int(Script::RightToLeft);
constexpr int LINES = int(Script::Lines), DIFFERENT_EMOJI = int(Script::DifferentEmoji);
BENCHMARK(LongTexts)
    ->ArgNames({"callouts", "script", "length", "scale", "fitted"})
    ->Args({9, WORDS, 1500, 1000, 1})
    ->Args({9, WORDS, 1500, 1000, 0})
    ->Args({9, WORDS, 1500, 20, 1})
    ->Args({9, EMOJI, 1500, 20, 1})
    ->Args({9, EMOJI, 1500, 20, 0})
    ->Args({9, EMOJI, 1500, 1000, 1})
    ->Args({9, RTL, 1500, 20, 1})
    ->Args({9, RTL, 1500, 1000, 0})
    ->Args({1, WORDS, 1500, 100'000, 1})
    ->Args({1, EMOJI, 30, 100'000, 0})
    ->Args({497, WORDS, 30, 1000, 1})
    ->Args({497, WORDS, 30, 20, 1})
    ->Args({497, EMOJI, 30, 20, 0})
    ->Args({497, RTL, 30, 20, 1})
    ->Args({240, WORDS, 1500, 1000, 1})
    ->Args({497, WORDS, 1500, 1000, 1})
    ->Args({497, RTL, 1500, 20, 1})
    ->Args({100, EMOJI, 1500, 20, 1})
    // Work that the forecast from the package leaves out, bounded where it is paid: lines without fitting, each laid
    // out and drawn at its own size, and many different emoji, each a picture of its own. With the template's other
    // caption they hold all the characters that a picture may; the last is what a user can type.
    ->Args({9, LINES, 1500, 1000, 0})
    ->Args({99, LINES, 150, 1000, 0})
    ->Args({9, DIFFERENT_EMOJI, 1500, 20, 1})
    ->Args({99, DIFFERENT_EMOJI, 150, 1000, 1})
    ->Apply(once);

}  // namespace
}  // namespace varnelt
