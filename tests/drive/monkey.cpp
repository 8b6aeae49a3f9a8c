// Runs the monkey for as long as one asks, for the long runs that do not belong in every test run.
//   varnelt-monkey [--device NAME] [--seed N] [--actions N]

#include "support/app/monkey.h"

#include <charconv>
#include <cstdlib>
#include <iostream>
#include <string_view>

namespace varnelt::test {
namespace {

// Returns 2, so that a wrong call can be told from a failed run, which ends with 1.
int usage() {
    std::cerr << "Usage: varnelt-monkey [--device desktop|phone|tablet] [--seed N] [--actions N]\n";
    return 2;
}

// The number has to use up the whole text: "12x" stops at the x and is refused, as is a text
// without digits.
template <class Number>
bool parse(std::string_view text, Number& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc{} && end == text.data() + text.size();
}

int monkey(int argc, char** argv) {
    // The line is flushed each time, so that progress shows during a long run even through a pipe.
    MonkeyRun run{.actions = 10000, .progress = [](const std::string& line) { std::cout << line << std::endl; }};
    // Options come as pairs of name and value, and a last name without a value is not visited
    // here. In the conditions below, parse also stores the number into the run.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string_view name = argv[i], value = argv[i + 1];
        if (name == "--device") {
            const auto device = DeviceProfile::named(value);
            if (!device) return usage();
            run.device = *device;
        } else if (!(name == "--seed" && parse(value, run.seed)) &&
                   !(name == "--actions" && parse(value, run.actions))) {
            return usage();
        }
    }
    // The program's name counts too, so complete pairs make argc odd; "--seed" alone gives 2 and
    // is refused.
    if (argc % 2 == 0) return usage();
    const MonkeyOutcome outcome = runMonkey(run);
    for (const auto& [action, count] : outcome.counts) std::cout << action << ' ' << count << '\n';
    for (const auto& [screen, after] : outcome.reached) std::cout << screen << " after " << after << " actions\n";
    std::cout << "restarts " << outcome.restarts << "\nreopened " << outcome.reopened << '\n';
    return EXIT_SUCCESS;
}

}  // namespace
}  // namespace varnelt::test

int main(int argc, char** argv) {
    try {
        return varnelt::test::monkey(argc, argv);
    } catch (const std::exception& problem) {
        std::cerr << problem.what() << '\n';
        return EXIT_FAILURE;
    }
}
