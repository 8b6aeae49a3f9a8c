#pragma once

#include "catalog/db/manager.h"

namespace varnelt::catalog {

struct UserFolders;

/// Makes the user database afresh from the picture and cutout folders, for one that was lost or damaged.
///
/// The new database is filled beside and then takes its place in one step, so that a rebuild that was cut short
/// leaves no database, and the next start rebuilds again.
class UserListRebuild : public Object {
public:
    /// Answers with the number of pictures and cutouts that it listed.
    void run(const Path& database, Callback<Result<int>> done);

private:
    void fill(const Connection& scratch, const UserFolders& found);
    void finish(Result<int> outcome);

    Path database_;
    Path scratch_;
    Callback<Result<int>> done_;
};

}  // namespace varnelt::catalog
