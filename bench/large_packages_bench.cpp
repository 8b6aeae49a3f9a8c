// The goal: a hostile template package, however many layers or however long a caption it holds, is refused or opened
// within 3 s, and the process stays under 500 MB; one that opened saves within 5 s and 700 MB. Each row opens one
// package in the app, from the layout's tap to the editor shown or the error's dialog, and saves it when it opened;
// peak_mb is the peak of that row's opening alone, save_peak_mb of its save. With VARNELT_BENCH_TRIAL set, each
// package is first tried in a process of its own, as one from outside is: trial_passed says whether it passed, and
// trial_s, trial_cpu_s and trial_peak_mb what the trial took, against its limits. The rows of `TriedUnbounded` try
// the heaviest kinds in their trial's process with the account's later bounds lifted there, to show what the process's
// limits alone make of them.

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "catalog/config.h"
#include "catalog/content/saved_pictures.h"
#include "context/errors.h"
#include "context/notifications.h"
#include "document/editor_proxy.h"
#include "document/package/package_bounds.h"
#include "editor/opening/package_trial.h"
#include "platform/core/trace.h"
#include "platform/image/codecs.h"
#include "platform/runtime.h"
#include "platform/storage/zip_archive.h"
#include "support/app/app_run.h"
#include "support/document/document_run.h"
#include "support/process_memory.h"
#include "support/progressive_jpeg.h"
#include "support/test_runtime.h"
#include "tools/save/save_command.h"
#include "ui/dialogs/dialogs.h"
#include "ui/dialogs/error_display.h"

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

/// Package stamps shown by `count` layers at `scale`, each layer the next stamp in turn: one for each of `files`, in
/// the entry `source` of its folder, or else one small picture. With a `step`, each layer is that much larger than the
/// one before.
Bytes packageStamps(int count, const std::string& scale, const std::string& source, const std::vector<Bytes>& files,
                    double step = 0) {
    const std::size_t stamps = std::max<std::size_t>(1, files.size());
    std::string layers;
    for (int i = 0; i < count; ++i) {
        const std::string size = step == 0 ? scale : std::to_string(std::stod(scale) + i * step);
        layers += "<layer type=\"layer.stamp\"><overlay><overlay_id>" + std::to_string(101 + i % stamps) +
                  "</overlay_id></overlay><sX>" + size + "</sX><sY>" + size + "</sY><x>100</x><y>100</y></layer>\n";
    }
    std::string overlays;
    for (std::size_t i = 0; i < stamps; ++i) {
        overlays += "<overlay id=\"" + std::to_string(101 + i) + "\" source=\"" + source + "\" icon=\"icon.png\"/>";
    }
    std::string theme = shippedTheme();
    theme.replace(theme.find("<layout>"), std::string("<layout>").size(), "<layout>" + layers);
    theme.replace(theme.find("</theme>"), std::string("</theme>").size(),
                  "<overlays type=\"Stamp\">" + overlays + "</overlays></theme>");
    Bytes package = withTheme(theme);
    const Bytes picture = *ZipArchive::open(package)->read("masks/400001/icon.png");
    for (std::size_t i = 0; i < stamps; ++i) {
        const std::string folder = "stamps/" + std::to_string(101 + i) + "/";
        package = test::withEntry(test::withEntry(package, folder + "icon.png", picture), folder + source,
                                  files.empty() ? picture : files[i]);
    }
    return package;
}

Bytes stamps(int count) {
    return packageStamps(count, "1", "stamp.png", {});
}

enum class Script { Words, Emoji, RightToLeft, ManyEmoji, Lines, Hindi, Tamil, Conjuncts };

std::string utf8(char32_t code) {
    std::string text;
    if (code < 0x10000) {
        text += char(0xE0 | code >> 12);
    } else {
        text += char(0xF0 | code >> 18);
        text += char(0x80 | (code >> 12 & 0x3F));
    }
    text += char(0x80 | (code >> 6 & 0x3F));
    text += char(0x80 | (code & 0x3F));
    return text;
}

/// About 1,300 different emoji, in the order of their code points.
const std::vector<std::string>& differentEmoji() {
    static const std::vector<std::string> emoji = [] {
        std::vector<std::string> all;
        for (const auto& [first, last] :
             {std::pair{0x1F300, 0x1F64F}, {0x1F680, 0x1F6C5}, {0x1F900, 0x1F9FF}, {0x1FA70, 0x1FAF8}}) {
            for (char32_t code = first; code <= char32_t(last); ++code) {
                all.push_back(utf8(code));
            }
        }
        return all;
    }();
    return emoji;
}

/// The characters of `text`, each in its UTF-8.
std::vector<std::string> charactersOf(std::string_view text) {
    std::vector<std::string> characters;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t next = at + 1;
        while (next < text.size() && (static_cast<unsigned char>(text[next]) & 0xC0) == 0x80) ++next;
        characters.emplace_back(text.substr(at, next - at));
        at = next;
    }
    return characters;
}

/// `length` characters of one script: words of five letters, emoji without a space, Hebrew and Arabic words, every
/// emoji in turn from the `from`th, a "W" on each line of its own, or a plain sentence of Hindi or Tamil, or Hindi
/// words of conjuncts, repeated.
std::string textOf(Script script, std::size_t length, std::size_t from = 0) {
    static const std::vector<std::string> emoji{"\U0001F600", "\U0001F602", "\U0001F44D", "\U0001F525", "\u2764"};
    static const std::vector<std::string> rightToLeft{"\u05E9", "\u05DC", "\u05D5", "\u05DD",
                                                      "\u0633", "\u0644", "\u0627", "\u0645"};
    static const std::vector<std::string> hindi = charactersOf(
        "\u092F\u0939 \u090F\u0915 \u0938\u093E\u0927\u093E\u0930\u0923 \u0935\u093E\u0915\u094D\u092F "
        "\u0939\u0948\u0964 ");
    static const std::vector<std::string> tamil = charactersOf(
        "\u0B87\u0BA4\u0BC1 \u0B92\u0BB0\u0BC1 \u0B8E\u0BB3\u0BBF\u0BAF "
        "\u0BB5\u0BBE\u0B95\u0BCD\u0B95\u0BBF\u0BAF\u0BAE\u0BCD. ");
    // Consonants joined by viramas into clusters of three.
    static const std::vector<std::string> conjuncts =
        charactersOf("\u0938\u094D\u0924\u094D\u0930 \u0915\u094D\u0937\u094D\u092E \u0926\u094D\u0927\u094D\u0935 ");
    std::string text;
    for (std::size_t i = 0; i < length; ++i) {
        switch (script) {
            case Script::Words: text += i % 6 == 5 ? " " : "W"; break;
            case Script::Emoji: text += emoji[i % emoji.size()]; break;
            case Script::RightToLeft: text += i % 6 == 5 ? " " : rightToLeft[i % rightToLeft.size()]; break;
            case Script::ManyEmoji: text += differentEmoji()[(from + i) % differentEmoji().size()]; break;
            case Script::Lines: text += i % 2 == 1 ? "\n" : "W"; break;
            case Script::Hindi: text += hindi[i % hindi.size()]; break;
            case Script::Tamil: text += tamil[i % tamil.size()]; break;
            case Script::Conjuncts: text += conjuncts[i % conjuncts.size()]; break;
        }
    }
    return text;
}

/// `count` callouts of the shipped kind, each `length` characters of `script` long, stretched by `scale` and fitted
/// into their bubbles or not. Of many emoji, each callout starts where the one before ended, and the shipped second
/// callout is emptied, so that ten callouts hold the most characters that a picture may.
Bytes longTexts(int count, Script script, std::size_t length, double scale, bool fitted) {
    std::string theme = shippedTheme();
    const auto replace = [&](const std::string& from, const std::string& to) {
        theme.replace(theme.find(from), from.size(), to);
    };
    const std::string marker = "@TEXT@";
    replace("<![CDATA[TOP TEXT]]>",
            "<![CDATA[" + (script == Script::ManyEmoji ? marker : textOf(script, length)) + "]]>");
    if (script == Script::ManyEmoji) replace("<![CDATA[BOTTOM TEXT]]>", "<![CDATA[]]>");
    const std::size_t callout = theme.find("<layer name=\"com.ostrik.graphics::Callout\"");
    const std::string scaled = "<sX>" + std::to_string(scale) + "</sX><sY>" + std::to_string(scale) + "</sY>";
    theme.replace(theme.find("<sX>1</sX>", callout), std::string("<sX>1</sX>").size(), scaled);
    theme.replace(theme.find("<sY>1</sY>", callout), std::string("<sY>1</sY>").size(), "");
    if (!fitted) replace("<autofill>true</autofill>", "<autofill>false</autofill>");
    theme = test::withLayerRepeated(theme, "com.ostrik.graphics::Callout", count);
    for (std::size_t i = 0, at = 0; (at = theme.find(marker, at)) != std::string::npos; ++i) {
        theme.replace(at, marker.size(), textOf(script, length, i * length));
    }
    return withTheme(theme);
}

/// SVG artwork as costly as the artwork's limits let it be: 4,000 paths of 24 points each, in the colour `color`.
Bytes costlyArtwork(int color) {
    std::string art = "<svg xmlns='http://www.w3.org/2000/svg' width='1000' height='1000'>";
    for (int i = 0; i < 4000; ++i) {
        art += "<path fill='#" + (i % 2 ? std::string("c03") : std::to_string(100 + color % 900)) + "' d='M" +
               std::to_string(i % 790) + " " + std::to_string(i / 4);
        for (int j = 0; j < 23; ++j) art += j % 2 ? "l9 -9" : "l9 9";
        art += "z'/>";
    }
    art += "</svg>";
    return toBytes(art);
}

/// `count` layers at a twentieth of the size of `stamps` package stamps of the costliest artwork, each different;
/// with a `step`, each layer that much larger than the one before.
Bytes costlyStamps(int count, int stamps, double step = 0) {
    std::vector<Bytes> files;
    for (int i = 0; i < stamps; ++i) files.push_back(costlyArtwork(i));
    return packageStamps(count, "0.05", "stamp.svg", files, step);
}

/// `count` package stamps listed among the resources, which no layer uses.
Bytes resources(int count) {
    std::string overlays = "<overlays type=\"Stamp\">";
    for (int i = 0; i < count; ++i) {
        overlays += "<overlay id=\"" + std::to_string(1000 + i) + "\" source=\"s.png\" icon=\"s.png\"/>";
    }
    std::string theme = shippedTheme();
    theme.replace(theme.find("</theme>"), std::string("</theme>").size(), overlays + "</overlays></theme>");
    return withTheme(theme);
}

/// A gradient of `stops` stops, all black.
std::string gradientOf(std::size_t stops) {
    std::string zeros;
    zeros.reserve(2 * stops);
    for (std::size_t i = 0; i < stops; ++i) zeros += i > 0 ? ",0" : "0";
    return "<textFill type=\"FillTypeGradient\">linear,90::" + zeros + "::" + zeros + "::" + zeros + "::</textFill>";
}

/// `count` callouts of 1,500 characters of words, whose text and outline are filled with gradients of `stops` stops.
Bytes manyStops(int count, std::size_t stops) {
    std::string theme = shippedTheme();
    const auto replace = [&](const std::string& from, const std::string& to) {
        theme.replace(theme.find(from), from.size(), to);
    };
    replace("<![CDATA[TOP TEXT]]>", "<![CDATA[" + textOf(Script::Words, 1500) + "]]>");
    replace("<![CDATA[BOTTOM TEXT]]>", "<![CDATA[]]>");
    const std::string gradient = gradientOf(stops);
    std::string outline = gradient;
    outline.replace(outline.find("textFill"), 8, "outlineFill");
    outline.replace(outline.rfind("textFill"), 8, "outlineFill");
    replace("<textFill type=\"uint\">16777215</textFill>", gradient);
    replace("<outlineFill type=\"uint\">0</outlineFill>", outline);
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

/// A grey PNG of `width` × `height` pixels that decodes as it says: its rows are compressed as they are made, so
/// that no picture of that size is held to make it. Interlaced, its rows are those of the seven passes in turn.
Bytes greyPng(std::uint32_t width, std::uint32_t height, bool interlaced = false) {
    std::string png("\x89PNG\r\n\x1a\n", 8);
    const auto chunk = [&](const char* type, const std::string& data) {
        const auto put = [&](std::uint32_t value) {
            for (int shift = 24; shift >= 0; shift -= 8) png += char(value >> shift & 0xFF);
        };
        put(std::uint32_t(data.size()));
        const std::string typed = std::string(type, 4) + data;
        png += typed;
        put(std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>(typed.data()), uInt(typed.size()))));
    };
    std::string header(13, '\0');
    for (int i = 0; i < 4; ++i) {
        header[i] = char(width >> (24 - 8 * i) & 0xFF);
        header[4 + i] = char(height >> (24 - 8 * i) & 0xFF);
    }
    header[8] = 8;  // bits a sample; colour type 0 is grey
    header[12] = char(interlaced);
    chunk("IHDR", header);

    // Where each pass starts, and its step, across and down; a plain picture is one pass of every pixel.
    constexpr std::array<std::array<std::uint32_t, 4>, 7> PASSES{
        {{0, 8, 0, 8}, {4, 8, 0, 8}, {0, 4, 4, 8}, {2, 4, 0, 4}, {0, 2, 2, 4}, {1, 2, 0, 2}, {0, 1, 1, 2}}};
    std::vector<std::array<std::uint32_t, 2>> passes;  // columns and rows of each pass
    if (!interlaced) passes.push_back({width, height});
    for (const auto& [left, across, top, down] : PASSES) {
        if (!interlaced) break;
        const std::uint32_t columns = width > left ? (width - left + across - 1) / across : 0;
        const std::uint32_t rows = height > top ? (height - top + down - 1) / down : 0;
        if (columns > 0 && rows > 0) passes.push_back({columns, rows});
    }
    z_stream stream{};
    deflateInit(&stream, Z_BEST_SPEED);
    std::string compressed;
    std::array<char, 1 << 16> out{};
    const auto deflated = [&](const std::string* row) {
        stream.next_in = row ? reinterpret_cast<Bytef*>(const_cast<char*>(row->data())) : nullptr;
        stream.avail_in = row ? uInt(row->size()) : 0;
        do {
            stream.next_out = reinterpret_cast<Bytef*>(out.data());
            stream.avail_out = uInt(out.size());
            deflate(&stream, row ? Z_NO_FLUSH : Z_FINISH);
            compressed.append(out.data(), out.size() - stream.avail_out);
        } while (stream.avail_out == 0);
    };
    for (const auto& [columns, rows] : passes) {
        std::string row(columns + 1, char(0x80));
        row[0] = 0;  // no filter
        for (std::uint32_t y = 0; y < rows; ++y) deflated(&row);
    }
    deflated(nullptr);
    deflateEnd(&stream);
    chunk("IDAT", compressed);
    chunk("IEND", "");
    return toBytes(png);
}

/// Template 4000 without its layers, on a background of `side` × `side` stored pixels.
Bytes bareBackground(std::uint32_t side, bool interlaced = false) {
    std::string theme = shippedTheme();
    const std::size_t start = theme.find("<layout>") + std::string("<layout>").size();
    theme.erase(start, theme.find("</layout>") - start);
    return test::withEntry(withTheme(theme), "backgrounds/01.png", greyPng(side, side, interlaced));
}

/// Template 4000 without its layers, on a background that is a progressive JPEG of `side` × `side` pixels in three
/// components at full resolution, in `scans` scans, or its first scan `scans` times.
Bytes scannedBackground(int side, int scans, bool repeated) {
    const Bytes bare = bareBackground(1);
    return test::withEntry(bare, "backgrounds/01.png", toBytes(test::progressiveJpeg(side, side, scans, repeated)));
}

/// The animated template 4002, its frames cut from a sheet of `side` × `side` stored pixels.
Bytes largeSheet(std::uint32_t side) {
    return test::withEntry(test::shippedTemplate("4002"), "backgrounds/01.png", greyPng(side, side));
}

/// Artwork that paints its page over and over: `rectangles` rectangles as large as its page of 1000², each half opaque
/// and filled with a gradient of the most stops that artwork may hold. It has few elements, but each rectangle paints
/// every pixel of the raster.
Bytes overdrawnArtwork(int rectangles) {
    constexpr int GRADIENTS = 8;
    constexpr int STOPS = 64;
    std::string art = "<svg xmlns='http://www.w3.org/2000/svg' width='1000' height='1000'><defs>";
    for (int g = 0; g < GRADIENTS; ++g) {
        art += "<linearGradient id='g" + std::to_string(g) + "' x1='0' y1='0' x2='1' y2='1'>";
        for (int i = 0; i < STOPS; ++i) {
            art += "<stop offset='" + std::to_string(double(i) / (STOPS - 1)) + "' stop-color='#" +
                   std::string(i % 2 ? "c03" : "3a9") + "'/>";
        }
        art += "</linearGradient>";
    }
    art += "</defs>";
    for (int i = 0; i < rectangles; ++i) {
        art +=
            "<rect width='1000' height='1000' fill-opacity='0.5' fill='url(#g" + std::to_string(i % GRADIENTS) + ")'/>";
    }
    return toBytes(art + "</svg>");
}

/// `layers` layers of one package stamp of 199 overdrawn rectangles, the first drawn about `width` pixels wide and
/// each next one a little wider, so that no two share a raster.
Bytes overdrawnStamps(int layers, int width) {
    return packageStamps(layers, std::to_string(width / 1000.0), "stamp.svg", {overdrawnArtwork(199)}, 0.01);
}

/// `count` frame layers, each the next of the catalogue's frames, on a grey background of `side`².
Bytes manyFrames(int count, std::uint32_t side) {
    std::string layers;
    for (int i = 0; i < count; ++i) {
        layers += "<layer type=\"layer.frame\"><frame><frame_id>" + std::to_string(2001 + i % 5) +
                  "</frame_id></frame><sX>1</sX><sY>1</sY></layer>\n";
    }
    std::string theme = shippedTheme();
    theme.replace(theme.find("<layout>"), std::string("<layout>").size(), "<layout>" + layers);
    return test::withEntry(withTheme(theme), "backgrounds/01.png", greyPng(side, side));
}

void open(benchmark::State& state, const Bytes& package) {
    // The trace says why a package was refused.
    if (std::getenv("VARNELT_TRACE")) setTracing(true);
    test::TemporaryFolder home;
    // The views are drawn at the canvas's resolution, which the device decides; the phone's, unless it is named.
    const char* named = std::getenv("VARNELT_BENCH_DEVICE");
    test::AppRun run({.device = DeviceProfile::named(named ? named : "phone").value_or(PHONE), .home = home.path()});
    if (run.driver.sees("skip")) run.driver.tap("skip");
    mvc::Facade& facade = run.application.facade();
    // With VARNELT_BENCH_TRIAL, each package comes from outside, and is tried in a process of its own first.
    const bool tried = std::getenv("VARNELT_BENCH_TRIAL") != nullptr;
    for (auto _ : state) {
        test::resetPeak();
        const auto start = Clock::now();
        facade.sendNotification(document::INIT_EDITOR, {.templateBytes = package, .fromOutside = tried});
        run.driver.settle();
        const double opening = secondsSince(start);
        if (const auto& end = runtime().instanceOf<editor::TrialUnderWay>().lastEnd; tried && end) {
            state.counters["trial_passed"] = end->exitedWith(0);
            state.counters["trial_s"] = std::chrono::duration<double>(end->wallClock).count();
            state.counters["trial_cpu_s"] = std::chrono::duration<double>(end->processorTime).count();
            state.counters["trial_peak_mb"] = double(end->peakResident) / (1024 * 1024);
        }
        // A refused package may leave the editor's frame behind its dialog until the dialog is closed.
        const bool opened = facade.hasMediator("MainMenuMediator") && !run.driver.sees("Close");
        state.counters["open_s"] = opening;
        state.counters["bounds_refusal"] = run.driver.sees(context::EditorErrorMessage::TOO_LARGE);
        state.counters["opened"] = opened;
        // What is refused is refused within a second; what opens may take the opening's whole allowance.
        state.counters["refused_s"] = opened ? 0 : opening;
        state.counters["peak_mb"] = test::peakMegabytes();
        state.SetIterationTime(opening);
        if (opened) {
            test::resetPeak();
            const auto saving = std::chrono::steady_clock::now();
            run.driver.tap("SAVE");
            run.driver.tap("OK");
            while (ui::loadingBox().visible()) run.driver.wait(std::chrono::milliseconds(100));
            run.driver.settle();
            state.counters["save_s"] = secondsSince(saving);
            // A save that was refused leaves the editor; one that was made shows the picture.
            state.counters["saved"] = run.driver.sees(test::Target::view("ZeVevuzPreviewView"));
            state.counters["save_peak_mb"] = test::peakMegabytes();
            // The package that the save wrote beside the picture.
            std::uintmax_t written = 0;
            for (const auto& file : std::filesystem::recursive_directory_iterator(home.path())) {
                const bool picture = file.path().string().find("/ugc/") != std::string::npos;
                if (picture && file.path().extension() == ".zip") written = std::max(written, file.file_size());
            }
            state.counters["saved_package_kb"] = double(written) / 1024;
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

/// A package with no layers whose background is stored at `side`², past the bound at 8500 (72 million pixels).
void BareBackground(benchmark::State& state) {
    open(state, bareBackground(std::uint32_t(state.range(0))));
}
BENCHMARK(BareBackground)->Arg(8500)->Apply(once);

/// The same, interlaced, at 7999², within the bounds: the picture is held whole until its last pass, and, past what a
/// picture is decoded at whole, arrives halved.
void InterlacedBackground(benchmark::State& state) {
    open(state, bareBackground(std::uint32_t(state.range(0)), true));
}
BENCHMARK(InterlacedBackground)->Arg(7999)->Apply(once);

/// A background of many scans, each a pass over the whole picture however few bytes it has: 99 of 7999², which zip
/// into a few kilobytes, its first scan repeated, and the scans of a large photo.
void ScannedBackground(benchmark::State& state) {
    open(state, scannedBackground(int(state.range(0)), int(state.range(1)), state.range(2) != 0));
}
BENCHMARK(ScannedBackground)
    ->ArgNames({"side", "scans", "repeated"})
    ->Args({7999, 99, 0})
    ->Args({7999, 100, 1})
    ->Args({4000, 10, 0})
    ->Apply(once);

/// An animation whose sheet is stored at `side`²: 6000 holds 36 million pixels, past what a sheet may be decoded at
/// whole, and 8000 64 million.
void LargeSheet(benchmark::State& state) {
    open(state, largeSheet(std::uint32_t(state.range(0))));
}
BENCHMARK(LargeSheet)->Arg(6000)->Arg(8000)->Apply(once);

/// The corners of the bounds: the most layers and the longest texts, of each script, at the smallest scale that a
/// user pinches to and at their own size, fitted into their bubbles or not; and the packages past them that once took
/// minutes and gigabytes.
///   callouts, script, characters each, scale in thousandths, fitted
void LongTexts(benchmark::State& state) {
    open(state, longTexts(int(state.range(0)), Script(state.range(1)), std::size_t(state.range(2)),
                          double(state.range(3)) / 1000, state.range(4) != 0));
}
constexpr int WORDS = int(Script::Words), EMOJI = int(Script::Emoji), RTL = int(Script::RightToLeft),
              MANY_EMOJI = int(Script::ManyEmoji), LINES = int(Script::Lines), HINDI = int(Script::Hindi),
              TAMIL = int(Script::Tamil), CONJUNCTS = int(Script::Conjuncts);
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
    ->Args({10, MANY_EMOJI, 1500, 20, 1})
    ->Args({100, MANY_EMOJI, 150, 20, 1})
    // Work that the forecast from the package leaves out, bounded where it is paid: lines without fitting, each laid
    // out and drawn at its own size, and many different emoji. With the template's other caption they hold all the
    // characters that a picture may; the last is what a user can type.
    ->Args({9, LINES, 1500, 1000, 0})
    ->Args({99, LINES, 150, 1000, 0})
    ->Args({9, MANY_EMOJI, 1500, 20, 1})
    ->Args({99, MANY_EMOJI, 150, 1000, 1})
    // Scripts that a font of the machine may lack: shaped as quickly with a font as without.
    ->Args({1, HINDI, 1500, 1000, 1})
    ->Args({6, HINDI, 250, 1000, 1})
    ->Args({1, TAMIL, 1500, 1000, 1})
    ->Args({1, CONJUNCTS, 1500, 1000, 1})
    ->Apply(once);

/// One package stamp of the costliest artwork, shown by many layers.
void SharedArtwork(benchmark::State& state) {
    open(state, costlyStamps(int(state.range(0)), 1));
}
BENCHMARK(SharedArtwork)->Arg(50)->Arg(497)->Apply(once);

/// The same stamp in as many layers, each at a size of its own from a twentieth up to about a third, so that no two
/// layers share a raster.
void SharedArtworkAtManySizes(benchmark::State& state) {
    open(state, costlyStamps(int(state.range(0)), 1, 0.0005));
}
BENCHMARK(SharedArtworkAtManySizes)->Arg(497)->Apply(once);

/// As many package stamps of the costliest artwork, each different, as layers.
void DifferentArtwork(benchmark::State& state) {
    open(state, costlyStamps(int(state.range(0)), int(state.range(0))));
}
BENCHMARK(DifferentArtwork)->Arg(6)->Arg(50)->Apply(once);

/// Resources that no layer uses.
void UnusedResources(benchmark::State& state) {
    open(state, resources(int(state.range(0))));
}
BENCHMARK(UnusedResources)->Arg(500)->Arg(100'000)->Apply(once);

/// Callouts whose text and outline are filled with gradients of many stops: the most that a gradient may have, and
/// far more.
void ManyStops(benchmark::State& state) {
    open(state, manyStops(int(state.range(0)), std::size_t(state.range(1))));
}
BENCHMARK(ManyStops)
    ->ArgNames({"callouts", "stops"})
    ->Args({10, 256})
    ->Args({10, 1'000'000})
    ->Args({1, 3'000'000})
    ->Apply(once);

/// Template 4000 with `text` just inside the root of its "theme.xml", or before its first layer.
std::string insideTheme(const std::string& text, bool beforeTheLayers) {
    std::string theme = shippedTheme();
    theme.insert(theme.find(beforeTheLayers ? "<layer " : "<id>"), text);
    return theme;
}

std::string repeated(const std::string& piece, std::size_t times) {
    std::string text;
    text.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i) text += piece;
    return text;
}

enum class Bomb { Elements, Attributes, Nesting, LayersOfNoKind };

/// A "theme.xml" that would build a tree of `count` elements, attributes, nested elements or layers of no kind.
std::string bombTheme(Bomb bomb, std::size_t count) {
    switch (bomb) {
        case Bomb::Elements: return insideTheme(repeated("<a/>", count), false);
        case Bomb::Attributes: return insideTheme("<a " + repeated("b=\"\" ", count) + "/>", false);
        case Bomb::Nesting: return insideTheme(repeated("<a>", count) + repeated("</a>", count), false);
        case Bomb::LayersOfNoKind: return insideTheme(repeated("<layer type=\"x\"/>", count), true);
    }
    return {};
}

/// What once built the whole tree first: millions of elements, attributes, nested elements and layers of no kind in
/// a package of some tens of KB, and the heaviest as the first of two entries named "theme.xml".
///   kind, count, twice
void ThemeBombs(benchmark::State& state) {
    const std::string theme = bombTheme(Bomb(state.range(0)), std::size_t(state.range(1)));
    const Bytes package =
        state.range(2) != 0 ? test::withThemeTwice(test::shippedTemplate("4000"), toBytes(theme)) : withTheme(theme);
    state.counters["package_kb"] = double(package.size()) / 1024;
    open(state, package);
}
constexpr int ELEMENTS = int(Bomb::Elements), ATTRIBUTES = int(Bomb::Attributes), NESTING = int(Bomb::Nesting),
              NO_KIND = int(Bomb::LayersOfNoKind);
BENCHMARK(ThemeBombs)
    ->ArgNames({"kind", "count", "twice"})
    ->Args({ELEMENTS, 8'000'000, 0})
    ->Args({ELEMENTS, 31'000'000, 0})
    ->Args({ATTRIBUTES, 15'000'000, 0})
    ->Args({NESTING, 18'000'000, 0})
    ->Args({NO_KIND, 7'000'000, 0})
    ->Args({ELEMENTS, 31'000'000, 1})
    ->Apply(once);

/// The archive again with every entry deflated, pictures too, as a sender may write it: padding then takes next to
/// nothing of the package.
Bytes deflatedWhole(const Bytes& package) {
    const auto archive = ZipArchive::open(package);
    std::string zip, directory;
    const auto put = [](std::string& to, std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) to += char(value >> 8 * i & 0xFF);
    };
    std::uint32_t entries = 0;
    for (const std::string& name : archive->names()) {
        const Bytes bytes = *archive->read(name);
        const auto crc = std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), uInt(bytes.size())));
        z_stream stream{};
        deflateInit2(&stream, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
        std::string packed(deflateBound(&stream, uLong(bytes.size())), '\0');
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<std::byte*>(bytes.data()));
        stream.avail_in = uInt(bytes.size());
        stream.next_out = reinterpret_cast<Bytef*>(packed.data());
        stream.avail_out = uInt(packed.size());
        deflate(&stream, Z_FINISH);
        packed.resize(stream.total_out);
        deflateEnd(&stream);
        const auto offset = std::uint32_t(zip.size());
        // The fields that the local header and the directory's record share, from the version needed on.
        std::string common;
        put(common, 20, 2);
        put(common, 0, 2);  // flags
        put(common, 8, 2);  // deflated
        put(common, 0, 4);  // time and date
        put(common, crc, 4);
        put(common, std::uint32_t(packed.size()), 4);
        put(common, std::uint32_t(bytes.size()), 4);
        put(common, std::uint32_t(name.size()), 2);
        put(common, 0, 2);  // extra field
        zip += "PK\x03\x04" + common + name + packed;
        directory += "PK\x01\x02";
        put(directory, 20, 2);  // made by
        directory += common;
        put(directory, 0, 2 + 2 + 2 + 4);  // comment, disk, internal and external attributes
        put(directory, offset, 4);
        directory += name;
        ++entries;
    }
    std::string end = "PK\x05\x06";
    put(end, 0, 4);
    put(end, entries, 2);
    put(end, entries, 2);
    put(end, std::uint32_t(directory.size()), 4);
    put(end, std::uint32_t(zip.size()), 4);
    put(end, 0, 2);
    return toBytes(zip + directory + end);
}

/// Template 4000 whose background, mask picture and the photo in its mask are each followed by `padding` bytes:
/// application segments of the JPEG photo, private chunks of the two PNGs.
Bytes paddedPictures(std::size_t padding) {
    const auto shipped = ZipArchive::open(test::shippedTemplate("4000"));
    BitmapData photo = *BitmapData::opaque(1200, 900, 0x204080);
    photo.fillRect({0, 0, 600, 450}, 0xFFFF0000);
    std::string theme = shippedTheme();
    const std::string visible = "<visible>true</visible>";
    theme.replace(theme.find(visible), visible.size(), visible + "<photo><fileName>photos/1.jpg</fileName></photo>");
    Bytes package = withTheme(theme);
    for (const auto& [name, bytes] : {std::pair{"backgrounds/01.png", *shipped->read("backgrounds/01.png")},
                                      std::pair{"masks/400001/mask.png", *shipped->read("masks/400001/mask.png")},
                                      std::pair{"photos/1.jpg", *encodeJpeg(photo, 90)}}) {
        package = test::withEntry(package, name, test::paddedPicture(bytes, padding));
    }
    return deflatedWhole(package);
}

/// Pictures padded by 126 MB each, and the same package as the save wrote it, opened again.
///   padding in MB, reopened
void PaddedPictures(benchmark::State& state) {
    const Bytes package = paddedPictures(std::size_t(state.range(0)) << 20);
    state.counters["package_kb"] = double(package.size()) / 1024;
    if (state.range(1) == 0) return open(state, package);
    // The package that a save of it wrote.
    Bytes saved;
    {
        test::DocumentRun run;
        if (!run.open(package)) return state.SkipWithError("the padded package does not open");
        saved = run.save();
    }
    state.counters["package_kb"] = double(saved.size()) / 1024;
    open(state, saved);
}
BENCHMARK(PaddedPictures)->ArgNames({"padding_mb", "reopened"})->Args({126, 0})->Args({126, 1})->Apply(once);
}  // namespace

/// `count` package stamps at `scale`, each with the costliest shadow that a package may give: blurred and spread the
/// most, in a gradient of the most stops.
Bytes shadowedStamps(int count, const std::string& scale) {
    const Bytes package = packageStamps(count, scale, "stamp.png", {});
    std::string theme(asText(*ZipArchive::open(package)->read("theme.xml")));
    std::string fill = gradientOf(document::PackageBounds::MAX_GRADIENT_STOPS);
    fill.replace(fill.find("textFill"), 8, "shadowGraphicFill");
    fill.replace(fill.rfind("textFill"), 8, "shadowGraphicFill");
    const std::string shadow =
        "<shadowGraphicBlur>1</shadowGraphicBlur><shadowSpread>1</shadowSpread>"
        "<shadowGraphicAlpha>1</shadowGraphicAlpha><shadowGraphicDistance>40"
        "</shadowGraphicDistance>" +
        fill;
    const std::string layer = "<layer type=\"layer.stamp\">";
    for (std::size_t at = 0; (at = theme.find(layer, at)) != std::string::npos; at += layer.size()) {
        theme.insert(at + layer.size(), shadow);
    }
    return test::withEntry(package, "theme.xml", toBytes(theme));
}

void ShadowedStamps(benchmark::State& state) {
    open(state, shadowedStamps(int(state.range(0)), std::to_string(state.range(1))));
}
BENCHMARK(ShadowedStamps)->ArgNames({"stamps", "scale"})->Args({497, 5})->Apply(once);

/// `count` free texts of 30 characters of words at `fontSize`, outlined and shadowed the most.
Bytes freeTexts(int count, int fontSize) {
    std::string layers;
    for (int i = 0; i < count; ++i) {
        layers += "<layer type=\"layer.text\"><text><![CDATA[" + textOf(Script::Words, 30) + "]]></text><fontSize>" +
                  std::to_string(fontSize) +
                  "</fontSize><outline>true</outline><outlineWidth>1</outlineWidth><shadowBlur>1</shadowBlur>"
                  "<shadowSpread>1</shadowSpread><shadowAlpha>1</shadowAlpha><shadowDistance>30</shadowDistance>"
                  "<x>10</x><y>10</y></layer>";
    }
    std::string theme = shippedTheme();
    theme.replace(theme.find("</layout>"), std::string("</layout>").size(), layers + "</layout>");
    return withTheme(theme);
}

/// Free texts, the most that a picture may hold, at the largest size that the bounds let them have (62 px), and
/// one pixel past it.
void FreeTexts(benchmark::State& state) {
    open(state, freeTexts(int(state.range(0)), int(state.range(1))));
}
BENCHMARK(FreeTexts)->ArgNames({"texts", "size"})->Args({497, 62})->Args({497, 65})->Apply(once);

/// The animated template 4002, its callout `count` times, each `length` characters of `script` stretched by `scale`.
Bytes animatedCallouts(int count, Script script, std::size_t length, double scale) {
    std::string theme = test::shippedTheme("4002");
    const std::size_t callout = theme.find("<layer name=\"com.ostrik.graphics::Callout\"");
    const std::size_t text = theme.find("<![CDATA[", callout) + std::string("<![CDATA[").size();
    theme.replace(text, theme.find("]]>", text) - text, textOf(script, length));
    theme.replace(theme.find("<sX>1</sX>", callout), std::string("<sX>1</sX>").size(),
                  "<sX>" + std::to_string(scale) + "</sX>");
    theme = test::withLayerRepeated(theme, "com.ostrik.graphics::Callout", std::size_t(count));
    return test::withEntry(test::shippedTemplate("4002"), "theme.xml", toBytes(theme));
}

/// The most callouts on the animated template, at the largest scale that the bounds let them have: every frame of
/// the save draws them all.
void AnimatedCallouts(benchmark::State& state) {
    open(state, animatedCallouts(int(state.range(0)), Script::Words, 30, double(state.range(1)) / 1000));
}
BENCHMARK(AnimatedCallouts)->ArgNames({"callouts", "scale"})->Args({497, 700})->Apply(once);
/// One package stamp that paints its page 199 times over, at about 4,000 pixels wide: in one layer, and in three.
void OverdrawnStamps(benchmark::State& state) {
    open(state, overdrawnStamps(int(state.range(0)), int(state.range(1))));
}
BENCHMARK(OverdrawnStamps)->ArgNames({"layers", "width"})->Args({1, 4090})->Args({3, 4000})->Apply(once);

/// Frame layers on a large background: each is drawn across the whole picture.
void ManyFrames(benchmark::State& state) {
    open(state, manyFrames(int(state.range(0)), std::uint32_t(state.range(1))));
}
BENCHMARK(ManyFrames)->ArgNames({"frames", "side"})->Args({497, 4000})->Apply(once);
/// In the editor, as a user would make it: the overdrawn stamp at half its size, pinched by `first` tenths, copied
/// five times, and the last copy pinched by `second` tenths; then saved, and the saved picture opened again from its
/// preview. What the editor saves must open again within the goals; a picture past the bounds is not saved, at once.
void EditedOverdrawnStamp(benchmark::State& state) {
    if (std::getenv("VARNELT_TRACE")) setTracing(true);
    test::TemporaryFolder home;
    test::AppRun run({.device = PHONE, .home = home.path()});
    if (run.driver.sees("skip")) run.driver.tap("skip");
    mvc::Facade& facade = run.application.facade();
    const Bytes package = packageStamps(1, "0.5", "stamp.svg", {overdrawnArtwork(199)});
    for (auto _ : state) {
        facade.sendNotification(document::INIT_EDITOR, {.templateBytes = package});
        run.driver.settle();
        const auto stamp = [&] { return run.driver.rectOf(test::Target::view("StampLayer")).center(); };
        run.driver.tap(stamp());
        run.driver.pinch(stamp(), double(state.range(0)) / 10);
        for (int i = 0; i < 5; ++i) run.driver.tap("COPY");
        // The copies lie near each other, the last on top.
        run.driver.pinch(stamp(), double(state.range(1)) / 10);

        test::resetPeak();
        const auto saving = std::chrono::steady_clock::now();
        run.driver.tap("SAVE");
        // A picture past the bounds is refused before the question.
        if (run.driver.sees("OK")) run.driver.tap("OK");
        while (ui::loadingBox().visible()) run.driver.wait(std::chrono::milliseconds(100));
        run.driver.settle();
        const double save = secondsSince(saving);
        const bool saved = run.driver.sees(test::Target::view("ZeVevuzPreviewView"));
        state.counters["save_s"] = save;
        state.counters["saved"] = saved;
        state.counters["save_refused"] = run.driver.sees(ui::ErrorDisplay::PICTURE_TOO_LARGE_TO_SAVE.text);
        state.counters["refused_s"] = saved ? 0 : save;
        state.counters["save_peak_mb"] = test::peakMegabytes();
        state.SetIterationTime(save);
        if (!saved) continue;
        test::resetPeak();
        const auto reopening = std::chrono::steady_clock::now();
        run.driver.tap("VIZUVER");
        run.driver.settle();
        state.counters["reopen_s"] = secondsSince(reopening);
        state.counters["reopened"] = facade.hasMediator("MainMenuMediator") && !run.driver.sees("Close");
        state.counters["reopen_peak_mb"] = test::peakMegabytes();
    }
}
BENCHMARK(EditedOverdrawnStamp)->ArgNames({"first", "second"})->Args({20, 12})->Args({14, 8})->Apply(once);

/// The heavy kinds that the account's later bounds refuse, or that once took seconds and gigabytes.
enum class Heavy { Elements, Attributes, Nesting, TwoThemes, RepeatedScans, Padded, Overdrawn, Frames, Hindi };

Bytes heavyPackage(Heavy kind) {
    switch (kind) {
        case Heavy::Elements: return withTheme(bombTheme(Bomb::Elements, 31'000'000));
        case Heavy::Attributes: return withTheme(bombTheme(Bomb::Attributes, 15'000'000));
        case Heavy::Nesting: return withTheme(bombTheme(Bomb::Nesting, 18'000'000));
        case Heavy::TwoThemes:
            return test::withThemeTwice(test::shippedTemplate("4000"), toBytes(bombTheme(Bomb::Elements, 31'000'000)));
        case Heavy::RepeatedScans: return scannedBackground(7999, 100, true);
        case Heavy::Padded: return paddedPictures(std::size_t(126) << 20);
        case Heavy::Overdrawn: return overdrawnStamps(3, 4000);
        case Heavy::Frames: return manyFrames(497, 4000);
        case Heavy::Hindi: return longTexts(1, Script::Hindi, 1500, 1, true);
    }
    return {};
}

/// The lines of the trial's own trace that say what ended its work: the account's and the trial's.
std::string endingLines(const Path& trace) {
    std::ifstream lines(trace);
    std::string said;
    for (std::string line; std::getline(lines, line);) {
        const bool telling =
            line.starts_with("Account: ") || (line.starts_with("Trial: ") && line.find("lifted") == std::string::npos);
        if (telling) said += (said.empty() ? "" : " | ") + line;
    }
    return said;
}

/// A heavy package put in as a saved picture's package, whose file then no longer matches what the app wrote, opened
/// again from the picture's preview in MY STUFF: it is tried first, in a process whose account has the later bounds
/// lifted (VARNELT_TRIAL_LIFT_BOUNDS), so that only the account's charges and the process's limits stop it. While the
/// trial runs the loop is turned frame by frame, as the window turns it. A row says how the trial ended (trial_passed;
/// trial_limit is the `ProcessEnd::Kind` that ended it, 0 for a process that ended by itself, and its label says the
/// same with the trial's own trace), what the app did then with its own bounds (app_refused, app_opened), what the
/// trial took, the app's own peak while it ran (app_peak_mb, from app_before_mb; app_peak_after_mb with the app's own
/// opening after a trial that passed), and that a tap would land all the while: the turns of the loop while the process
/// ran, the longest of them on the wall clock, the turn from which the box's Cancel was on screen with nothing over it,
/// and the turns after that on which it was not.
void TriedUnbounded(benchmark::State& state) {
    if (std::getenv("VARNELT_TRACE")) setTracing(true);
    test::TemporaryFolder home;
    test::AppRun run({.device = PHONE, .home = home.path()});
    test::Driver& driver = run.driver;
    if (driver.sees("skip")) driver.tap("skip");
    mvc::Facade& facade = run.application.facade();
    facade.sendNotification(document::INIT_EDITOR, {.templateBytes = test::shippedTemplate("4004")});
    driver.settle();
    facade.sendNotification(tools::SAVE_DIALOG_PREVIEW_SAVE, {"ZeVevuz_1", "1", false});
    while (ui::loadingBox().visible()) driver.wait(std::chrono::milliseconds(100));
    driver.settle();
    if (!driver.sees("VIZUVER")) return state.SkipWithError("the saved picture's preview did not show");
    const Path file = *catalog::Config::resolveMyOstrikDir("1") / "ZeVevuz_1.zip";
    {
        const Bytes package = heavyPackage(Heavy(state.range(0)));
        state.counters["package_kb"] = double(package.size()) / 1024;
        if (!files().writeAtomically(file, package)) return state.SkipWithError("the picture's file was not written");
    }
    const Path trace = home.path() / "trial-trace.txt";
    editor::trialSettings().output = trace;
    setenv("VARNELT_TRIAL_LIFT_BOUNDS", "1", 1);
    auto& underWay = runtime().instanceOf<editor::TrialUnderWay>();
    for (auto _ : state) {
        underWay.lastEnd.reset();
        const int started = underWay.started;
        state.counters["app_before_mb"] = test::statusMegabytes("VmRSS");
        test::resetPeak();
        const auto start = std::chrono::steady_clock::now();
        driver.setAutoSettle(false);
        driver.tap("VIZUVER");
        // Of the turns from the tap to the trial's end; the turn that hears of the end is apart, since the tests' clock
        // also waits there for the workers that clear the trial's folder, which the window's loop does not.
        int turns = 0;
        int firstReachable = -1;
        int lost = 0;
        double longest = 0;
        double last = 0;
        double peak = 0;
        while (!underWay.lastEnd && secondsSince(start) < 120) {
            const auto turn = std::chrono::steady_clock::now();
            driver.wait(std::chrono::milliseconds(20));
            const double took = secondsSince(turn);
            if (underWay.lastEnd) {
                last = took;
                break;
            }
            longest = std::max(longest, took);
            peak = test::peakMegabytes();
            if (underWay.started == started) continue;
            const bool reachable = driver.canReach("Cancel");
            if (reachable && firstReachable < 0) firstReachable = turns;
            if (!reachable && firstReachable >= 0) ++lost;
            ++turns;
        }
        state.counters["app_peak_mb"] = peak;
        state.counters["app_peak_after_mb"] = test::peakMegabytes();
        driver.setAutoSettle(true);
        driver.settle();
        state.SetIterationTime(secondsSince(start));
        if (!underWay.lastEnd) {
            state.SkipWithError("no trial ended");
            break;
        }
        const ProcessEnd& end = *underWay.lastEnd;
        state.counters["trial_passed"] = end.exitedWith(editor::TRIAL_OPENED);
        state.counters["app_refused"] = driver.sees(context::EditorErrorMessage::TOO_LARGE);
        state.counters["app_opened"] = facade.hasMediator("MainMenuMediator");
        state.counters["trial_limit"] = int(end.kind);
        state.counters["trial_s"] = std::chrono::duration<double>(end.wallClock).count();
        state.counters["trial_cpu_s"] = std::chrono::duration<double>(end.processorTime).count();
        state.counters["trial_peak_mb"] = double(end.peakResident) / (1024 * 1024);
        state.counters["turns"] = turns;
        state.counters["longest_turn_ms"] = longest * 1000;
        state.counters["end_turn_ms"] = last * 1000;
        state.counters["cancel_from_turn"] = firstReachable;
        state.counters["cancel_lost_turns"] = lost;
        state.SetLabel(end.describe() + ": " + endingLines(trace));
    }
    unsetenv("VARNELT_TRIAL_LIFT_BOUNDS");
}
BENCHMARK(TriedUnbounded)->ArgNames({"kind"})->DenseRange(int(Heavy::Elements), int(Heavy::Hindi))->Apply(once);
}  // namespace varnelt
