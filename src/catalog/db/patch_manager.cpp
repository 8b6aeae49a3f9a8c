/*
 * Walks the list of patches by index, with a probe for each and its change only where the probe
 * finds no row.
 */
#include "catalog/db/patch_manager.h"

#include <array>

#include "platform/storage/database.h"

namespace varnelt::catalog {
namespace {

struct Patch {
    int version;
    /// A select that yields a row exactly when the database has the change.
    const char* probe;
    const char* change;
};

/// Saved pictures get a title.
struct UgcPatch2 : Patch {
    constexpr UgcPatch2()
        : Patch{2, "SELECT 1 FROM pragma_table_info('my_zumbo') WHERE name = 'title'",
                "ALTER TABLE my_zumbo ADD COLUMN title VARCHAR(255) DEFAULT 'My Image Zumbo'"} {}
};

// Kept in ascending order of version, since `runFrom` answers with the version of the last one.
constexpr std::array<Patch, 1> PATCHES{UgcPatch2{}};

}  // namespace

void PatchManager::exec(const Callback<Result<int>>& done) {
    runFrom(0, done);
}

void PatchManager::runFrom(std::size_t index, const Callback<Result<int>>& done) {
    if (index == PATCHES.size()) return done(PATCHES.back().version);
    const auto goOn = [this, index, done](const Result<SqlResult>& result) {
        result ? runFrom(index + 1, done) : done(result.error());
    };
    connection_->execute(PATCHES[index].probe, {}, pending([this, index, goOn](Result<SqlResult> probed) {
                             // A failed probe and a row found both go to `goOn`, which reports the
                             // error or moves on. With the column already there, index 0 leads to
                             // index 1 and the answer 2.
                             if (!probed || !probed->rows.empty()) return goOn(probed);
                             connection_->execute(PATCHES[index].change, {}, pending(goOn));
                         }));
}

}  // namespace varnelt::catalog
