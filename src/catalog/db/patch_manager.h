#pragma once

#include <memory>

#include "platform/core/object.h"
#include "platform/core/result.h"

namespace varnelt::inline platform {
class Database;
}

namespace varnelt::catalog {

/// Brings the user-content database up to the schema that the app expects.
///
/// The schema itself says which patches are due. A stored version cannot: the settings and the database can each be
/// lost without the other.
class PatchManager : public Object {
public:
    explicit PatchManager(std::shared_ptr<Database> ugc) : connection_(std::move(ugc)) {}

    /// Runs the patches that are due, in ascending order, and answers with the version that the database now has.
    /// It stops at a patch that fails.
    void exec(const Callback<Result<int>>& done);

private:
    void runFrom(std::size_t index, const Callback<Result<int>>& done);

    std::shared_ptr<Database> connection_;
};

}  // namespace varnelt::catalog
