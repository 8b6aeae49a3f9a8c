#pragma once

#include <string>
#include <vector>

#include "catalog/packages/sql_steps.h"

namespace varnelt::catalog {

/// Takes an installed asset package out of the assets database and the assets folder: its category links and the
/// categories that only it used; every asset that no other package shares, with the asset's folder and, for frames and
/// stamps, its category links and the categories left without assets; its asset links; and its package row.
///
/// The rows go in one transaction, all or none. Only then are the folders deleted, and only below the assets folder:
/// a kind's folder that is a link is left alone, and a link inside one is removed without following it.
class PackageRemover : public Object {
public:
    explicit PackageRemover(Connection connection) : connection_(std::move(connection)) {}

    /// Answers once the rows and the folders are gone. A failure of a statement leaves every row in place; a failure
    /// to delete a folder leaves the rows deleted and says which folder is left.
    void remove(std::string id, const Callback<Result<void>>& done);

private:
    /// An asset, named by its id and its kind.
    struct Asset {
        int aid = 0;
        AssetType type{};
        auto operator<=>(const Asset&) const = default;
    };

    void removeRows(const Callback<Result<void>>& done);
    void removeAssets(const std::vector<AssetPackage>& own, const std::vector<AssetPackage>& all,
                      const Callback<Result<void>>& done);
    /// Deletes the links of `owner` from `links`, and the categories of `categories` that only those links used.
    Step removeCategoryLinks(const std::string& links, const std::string& ownerColumn, SqlValue owner,
                             const std::string& categories);
    void removeFolders(const Callback<Result<void>>& done);

    Connection connection_;
    std::string id_;
    std::vector<Path> folders_;
};

}  // namespace varnelt::catalog
