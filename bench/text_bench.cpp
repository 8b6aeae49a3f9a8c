// The goals, on a phone: three lines with an outline and a shadow redraw in at most 20 ms on screen and 120 ms at
// the 2048 pixels of a saved picture; 150 characters fit a callout's box on screen in at most 20 ms.

#include <benchmark/benchmark.h>

#include "canvas/text/constrained_text_block.h"
#include "canvas/text/text_block.h"
#include "platform/core/account.h"
#include "platform/text/text_field.h"
#include "support/context/test_context.h"

namespace varnelt {
namespace {

/// The work of fitting a callout's text: 30 new words, laid out again after each word, at each of 30 sizes.
void fitTextIntoBox(benchmark::State& state) {
    constexpr double BOX_WIDTH = 500;
    test::TestRuntime run;
    TextField field;
    int serial = 0;
    for (auto _ : state) {
        std::vector<std::string> words(30);
        for (std::string& word : words) word = "w" + std::to_string(++serial % 10000);
        for (double size = 60; size > 30; --size) {
            field.setFormat({.size = size});
            std::string text;
            for (const std::string& word : words) {
                field.setText(text + ' ' + word);
                if (field.textWidth() > BOX_WIDTH) field.setText(text + '\n' + word);
                benchmark::DoNotOptimize(field.textHeight());
                text = field.text();
            }
        }
    }
}
BENCHMARK(fitTextIntoBox)->Unit(benchmark::kMillisecond);

/// A caption as a free text draws it: the lines at the render scale, their outline, and the shadow from them.
/// The default size is 40 dp, and a new text takes two thirds of the width of a phone's canvas.
/// The work charged to a picture's account, which no allowance stops: the cost of charging, beside the same row
/// without it.
std::shared_ptr<Account> unbounded() {
    constexpr std::int64_t ALL = std::int64_t(1) << 62;
    return Account::make({.memory = ALL, .work = ALL, .what = "the benchmark"});
}

void redraw(benchmark::State& state, const std::shared_ptr<Account>& account) {
    const double scale = double(state.range(0)) / 720 * 1.6;
    test::TestContext run;
    const Charging charging(account);
    canvas::TextBlock block;
    document::Fill outline = document::Fill::plain(0x0240B1);
    document::Fill shadow = document::Fill::plain(0x000000, 0.7);
    int serial = 0;
    for (auto _ : state) {
        block.setFormat({.font = "Roboto", .size = dp(40), .color = 0xFFFFF7});
        block.setText("WHEN THE CODE\ncompiles the first time " + std::to_string(++serial % 10) +
                      "\nÉCOLE Йёж 🙂");
        block.setInnerScaleX(scale);
        block.setInnerScaleY(scale);
        block.setFill(document::Fill::plain(0xFFFFF7));
        if (!block.invalidate()) state.SkipWithError("no memory for the lines");
        block.drawOutline(outline, 0.4 * dp(20) * scale);
        const double blur = 0.18 * dp(25) * scale;
        benchmark::DoNotOptimize(canvas::renderShadow(block.lineBitmaps(), shadow, {blur, blur}));
    }
    state.counters["width"] = block.realWidth();
}

void redrawCaption(benchmark::State& state) {
    redraw(state, nullptr);
}
BENCHMARK(redrawCaption)->Arg(720)->Arg(2048)->Unit(benchmark::kMillisecond);

void chargedRedrawCaption(benchmark::State& state) {
    redraw(state, unbounded());
}
BENCHMARK(chargedRedrawCaption)->Arg(720)->Arg(2048)->Unit(benchmark::kMillisecond);

/// 150 characters into the box of a callout that covers half a phone's canvas, on screen or in a saved picture.
void fit(benchmark::State& state, const std::shared_ptr<Account>& account) {
    const double scale = double(state.range(0)) / 720;
    test::TestContext run;
    const Charging charging(account);
    canvas::ConstrainedTextBlock block;
    const std::string text =
        "When the meeting could have been an email and everybody knows it, the one person who "
        "asks a question at five to five is the real villain of the day!!!";
    for (auto _ : state) {
        block.setConstraintWidth(300 * scale);
        block.setConstraintHeight(200 * scale);
        block.setFormat({.font = "Roboto", .size = std::trunc(dp(30)), .color = 0x000000});
        block.setText(text);
        block.setFill(document::Fill::plain(0x000000));
        if (!block.invalidate()) state.SkipWithError("no memory for the lines");
        block.removeOutline();
    }
    state.counters["size"] = block.fontSizeK() * canvas::LineBlock::FONT_SIZE_REF;
}

void fitCalloutText(benchmark::State& state) {
    fit(state, nullptr);
}
BENCHMARK(fitCalloutText)->Arg(720)->Arg(2048)->Unit(benchmark::kMillisecond);

void chargedFitCalloutText(benchmark::State& state) {
    fit(state, unbounded());
}
BENCHMARK(chargedFitCalloutText)->Arg(720)->Arg(2048)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace varnelt
