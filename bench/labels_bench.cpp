// The goal, on the phone: flattening the labels of a filter row at the best quality costs no more than five times a
// plain flattening of the same labels. Only the flattening is timed; the labels are laid out before it.

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <string_view>

#include "support/ui/test_shell.h"
#include "ui/buttons/labelled_buttons.h"
#include "ui/view/text_view.h"

namespace varnelt {
namespace {

using Clock = std::chrono::steady_clock;

/// The filter row of the online galleries, each label as it shows unselected and selected.
constexpr std::array<std::string_view, 4> FILTERS{"Featured", "Popular", "New", "Trending"};

void flattenFilterRow(benchmark::State& state, bool highQuality) {
    test::TestShell shell;
    const std::array<ui::TextStyle, 2> looks{
        ui::TextStyle{.size = dp(30), .color = 0x767676, .bold = false},
        ui::TextStyle{.size = dp(30), .color = ui::ACTIVE_GREEN},
    };
    for (auto _ : state) {
        Clock::duration spent{};
        for (const std::string_view text : FILTERS) {
            for (const ui::TextStyle& look : looks) {
                const auto label = shell.show(ui::make<ui::TextView>(std::string(text), look));
                const auto start = Clock::now();
                label->rasterize(highQuality);
                spent += Clock::now() - start;
                label->close();
            }
        }
        state.SetIterationTime(std::chrono::duration<double>(spent).count());
    }
}

void PlainLabelFlattening(benchmark::State& state) {
    flattenFilterRow(state, false);
}
BENCHMARK(PlainLabelFlattening)->UseManualTime()->Unit(benchmark::kMillisecond);

void LabelFlattening(benchmark::State& state) {
    flattenFilterRow(state, true);
    state.counters["goal"] = 5;  // times PlainLabelFlattening
}
BENCHMARK(LabelFlattening)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace varnelt
