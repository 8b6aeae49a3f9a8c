#pragma once

#include <optional>
#include <string>

#include "catalog/db/manager.h"

namespace varnelt::catalog {

/// What became of a package that came from outside when it was first tried, or that the app wrote itself.
enum class PackageVerdict {
    Opens,
    Refused,
};

/// The verdicts on packages, kept in the user's list by the digest of each package's bytes, so that a package is tried
/// once. A list from before there were verdicts gains their table in place, with all its rows kept.
struct PackageVerdicts {
    static constexpr std::string_view TABLE = "package_verdict";

    /// Makes the table where it is missing.
    static void upgrade(const Connection& ugc, const Callback<Result<void>>& done);
    /// None for a package that was never tried.
    static void find(const Connection& ugc, const std::string& digest,
                     const Callback<Result<std::optional<PackageVerdict>>>& done);
    /// Replaces what was kept of the same package.
    static void keep(const Connection& ugc, const std::string& digest, PackageVerdict verdict,
                     const Callback<Result<void>>& done);
};

}  // namespace varnelt::catalog
