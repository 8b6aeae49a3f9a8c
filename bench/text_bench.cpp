#include <benchmark/benchmark.h>

#include "platform/text/text_field.h"
#include "support/test_runtime.h"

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

}  // namespace
}  // namespace varnelt
