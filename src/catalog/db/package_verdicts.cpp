/*
 * Keeps one row per digest in the user's database, with the verdict as a number. Each function
 * sends one statement and lets `answering` turn the result into what its caller's `done` takes.
 * The table must exist before `find` or `keep` runs, so `upgrade` comes first.
 */
#include "catalog/db/package_verdicts.h"

#include "platform/runtime.h"

namespace varnelt::catalog {
namespace {

/// The statement's answer, turned into what `done` takes. The statement runs whether or not `done` still waits.
template <class T, class Convert>
Callback<Result<SqlResult>> answering(const Callback<Result<T>>& done, Convert convert) {
    // These functions are static and have no object to own the wait, so the callback belongs to
    // the runtime's scope.
    return runtime().scope().pending([done, convert](const Result<SqlResult>& result) {
        if (!result) return done(result.error());
        done(convert(*result));
    });
}

Error closed() {
    return {ErrorCode::Unavailable, "The list of pictures is not open"};
}

}  // namespace

void PackageVerdicts::upgrade(const Connection& ugc, const Callback<Result<void>>& done) {
    // A null connection is answered through the loop, so `done` does not run inside this call.
    if (!ugc) return loop().post(done, closed());
    ugc->execute("CREATE TABLE IF NOT EXISTS " + std::string(TABLE) +
                     " (digest TEXT PRIMARY KEY NOT NULL, opens INTEGER NOT NULL)",
                 {}, answering(done, [](const SqlResult&) { return Result<void>(); }));
}

void PackageVerdicts::find(const Connection& ugc, const std::string& digest,
                           const Callback<Result<std::optional<PackageVerdict>>>& done) {
    if (!ugc) return loop().post(done, closed());
    ugc->execute("SELECT opens FROM " + std::string(TABLE) + " WHERE digest = :digest", {{":digest", digest}},
                 answering(done, [](const SqlResult& found) -> Result<std::optional<PackageVerdict>> {
                     // No row is a valid answer, not an error: the digest has no verdict yet.
                     if (found.rows.empty()) return std::optional<PackageVerdict>();
                     return std::optional(found.rows.front().integer("opens") != 0 ? PackageVerdict::Opens
                                                                                   : PackageVerdict::Refused);
                 }));
}

void PackageVerdicts::keep(const Connection& ugc, const std::string& digest, PackageVerdict verdict,
                           const Callback<Result<void>>& done) {
    if (!ugc) return loop().post(done, closed());
    // The digest is the primary key, so a second verdict replaces the first row. Opens is stored
    // as 1 and Refused as 0, which `find` reads back as nonzero and zero.
    ugc->execute("INSERT OR REPLACE INTO " + std::string(TABLE) + " (digest, opens) VALUES (:digest, :opens)",
                 {{":digest", digest}, {":opens", std::int64_t(verdict == PackageVerdict::Opens ? 1 : 0)}},
                 answering(done, [](const SqlResult&) { return Result<void>(); }));
}

}  // namespace varnelt::catalog
