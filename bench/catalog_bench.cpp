/*
 * Times how long the gallery takes to build from a catalogue with thousands of extra rows.
 * LargeCatalog fills both databases once by SQL and notes whether that worked; the benchmark then
 * rebuilds the gallery over the same data in each iteration.
 */
#include <benchmark/benchmark.h>

#include "catalog/db/assets_manager.h"
#include "support/catalog/test_catalog.h"

namespace varnelt {
namespace {

constexpr std::int64_t ROWS_PER_TABLE = 2500;
// Reported as a counter beside the result; a slower run does not fail.
constexpr double GOAL_MS = 100;

/// The shipped catalogue, with 2,500 more stamps and 2,500 saved pictures.
class LargeCatalog {
public:
    LargeCatalog() {
        // Counts from 1 up to and including :rows, so the stamps get the ids 100001 to 102500.
        const std::string numbers = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < :rows) ";
        const SqlParameters rows{{":rows", ROWS_PER_TABLE}};
        const auto stamps =
            manager.connectionAssets()->execute(numbers +
                                                    "INSERT INTO stamp SELECT 100000 + i, '/stamps/' || i || "
                                                    "'/stamp.svg', '/stamps/' || i || '/icon.png' FROM n",
                                                rows);
        const auto pictures = manager.connectionUGC()->execute(
            numbers +
                "INSERT INTO my_zumbo (gid, name, width, height, size, type) "
                "SELECT 1700000000000 + i, 'ZeVevuz_' || (1700000000000 + i), 1000, 1000, 250000, 2 FROM n",
            rows);
        filled = stamps && pictures;
    }

    // Must stand before the manager, whose initializer uses it.
    test::TestContext run;
    catalog::AssetsManager& manager = test::connectCatalog(run);
    bool filled = false;
};

void CatalogLoadChain(benchmark::State& state) {
    LargeCatalog large;
    if (!large.filled) return state.SkipWithError("the tables could not be filled");
    for (auto _ : state) {
        large.manager.buildGallery();
        // Inside the timed part, so work that the build leaves to the loop counts too.
        loop().finishWork();
    }
    const catalog::Managers& managers = large.manager.managers();
    state.counters["rows"] = double(managers.stamps->stamps().size() + managers.vaRidevo->varidevo().size());
    state.counters["goal_ms"] = GOAL_MS;
}
BENCHMARK(CatalogLoadChain)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace varnelt
