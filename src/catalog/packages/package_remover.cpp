/*
 * Deletes a package's rows inside one transaction and, once that has succeeded, the folders of the
 * assets that went with it. The work is cut into steps that runInTurn runs in order; deletes that
 * depend on what the tables hold are built inside the query callbacks, when the rows are known.
 * While removeAssets queues its deletes it notes folders in folders_, which removeFolders reads
 * after the transaction. Both id_ and folders_ serve a single removal, so a second remove must
 * wait until the first has answered.
 */
#include "catalog/packages/package_remover.h"

#include <algorithm>
#include <memory>
#include <set>
#include <utility>

#include "catalog/config.h"
#include "platform/storage/file_system.h"

namespace varnelt::catalog {
namespace {

/// Where the rows and files of one kind of asset are kept.
struct Kind {
    AssetType type;
    const char* table;
    const char* folder;  ///< Below the assets folder; null for a kind without files of its own.
};

constexpr Kind KINDS[] = {
    {AssetType::FRAME, "frame", "frames"},       {AssetType::STAMP, "stamp", "stamps"},
    {AssetType::FONT, "font", "fonts"},          {AssetType::PATTERN, "pattern", "patterns"},
    {AssetType::PRESET, "preset", nullptr},      {AssetType::TEMPLATE, "template", "templates"},
    {AssetType::CALLOUT, "callout", "callouts"},
};

// Null means that the type has no entry in KINDS; removeAssets then deletes the package's link and
// touches no asset row or folder.
const Kind* kindOf(AssetType type) {
    const auto kind = std::ranges::find(KINDS, type, &Kind::type);
    return kind == std::end(KINDS) ? nullptr : kind;
}

}  // namespace

void PackageRemover::remove(std::string id, const Callback<Result<void>>& done) {
    id_ = std::move(id);
    // Without this, the folders noted by an earlier removal would be deleted again along with this
    // package's.
    folders_.clear();
    inTransaction(
        *this, connection_, [this](const Callback<Result<void>>& removed) { removeRows(removed); },
        pending([this, done](Result<void> removed) {
            // A failed transaction must not reach removeFolders: folders_ may already be filled,
            // but the rows are still there and need their files.
            if (!removed) return done(std::move(removed));
            removeFolders(done);
        }));
}

void PackageRemover::removeRows(const Callback<Result<void>>& done) {
    const Step assets = [this](const Callback<Result<void>>& removed) {
        connection_->execute(
            "SELECT * FROM asset_package WHERE pid=:pid", {{":pid", id_}},
            pending([this, removed](Result<SqlResult> links) {
                if (!links) return removed(links.error());
                // A package without assets is no failure: the next step still deletes its package
                // row. Returning here also keeps an empty id list from inList.
                if (links->rows.empty()) return removed({});
                std::vector<AssetPackage> own;
                std::vector<std::int64_t> aids;
                for (const SqlRow& row : links->rows) {
                    own.push_back(buildFromSql<AssetPackage>(row));
                    aids.push_back(own.back().aid);
                }
                SqlParameters parameters;
                // This finds the links of all packages to these ids, the package's own among them.
                // It goes by id alone, so it can also bring in assets of another kind with the
                // same id, which removeAssets tells apart by type.
                const std::string sql = "SELECT * FROM asset_package WHERE aid IN " + inList(aids, parameters);
                connection_->execute(sql, parameters, pending([this, own, removed](Result<SqlResult> shared) {
                                         if (!shared) return removed(shared.error());
                                         std::vector<AssetPackage> all;
                                         for (const SqlRow& row : shared->rows) {
                                             all.push_back(buildFromSql<AssetPackage>(row));
                                         }
                                         removeAssets(own, all, removed);
                                     }));
            }));
    };
    runInTurn(*this,
              {removeCategoryLinks("package_category", "pid", id_, "cat_packages"), assets,
               statement(*this, connection_, "DELETE FROM package WHERE id=:id", {{":id", id_}})},
              done);
}

void PackageRemover::removeAssets(const std::vector<AssetPackage>& own, const std::vector<AssetPackage>& all,
                                  const Callback<Result<void>>& done) {
    std::vector<Step> steps;
    std::set<Asset> handled;
    for (const AssetPackage& link : own) {
        const Asset asset{link.aid, link.type};
        // With id_ "7", a frame 5 that package 9 also links is shared, and only the link of
        // package 7 goes. A font 5 in package 9 does not keep frame 5, because the type differs.
        const bool shared = std::ranges::any_of(all, [&](const AssetPackage& other) {
            return other.aid == link.aid && other.type == link.type && other.pid != id_;
        });
        const Kind* kind = kindOf(link.type);
        // The insert stands last in the condition, so an asset is marked as handled only when its
        // deletes are queued. A second link to the same asset then adds no further deletes or
        // folder, but its link row still goes below.
        if (!shared && kind && handled.insert(asset).second) {
            const SqlParameters ofAsset{{":id", std::int64_t{link.aid}}};
            steps.push_back(
                statement(*this, connection_, std::string("DELETE FROM ") + kind->table + " WHERE id=:id", ofAsset));
            if (link.type == AssetType::FRAME || link.type == AssetType::STAMP) {
                const std::string table = kind->table;
                // The step runs its queries when its turn comes, after the links of the assets
                // before it are gone. If two frames of this package share a category, the first
                // leaves it because the second still holds it, and the second deletes it. For
                // "frame" the tables are "frame_category" and "cat_frames".
                steps.push_back(
                    removeCategoryLinks(table + "_category", "aid", std::int64_t{link.aid}, "cat_" + table + "s"));
            }
            if (kind->folder) folders_.push_back(Config::assetsDir() / kind->folder / std::to_string(link.aid));
        }
        steps.push_back(
            statement(*this, connection_, "DELETE FROM asset_package WHERE id=:id", {{":id", std::int64_t{link.id}}}));
    }
    runInTurn(*this, std::move(steps), done);
}

Step PackageRemover::removeCategoryLinks(const std::string& links, const std::string& ownerColumn, SqlValue owner,
                                         const std::string& categories) {
    // The step runs after this method has returned, so it captures copies of the names, which came
    // in by reference.
    return [=, this](const Callback<Result<void>>& done) {
        const std::string selectOwn = "SELECT id,cid FROM " + links + " WHERE " + ownerColumn + "=:owner";
        connection_->execute(
            selectOwn, {{":owner", owner}}, pending([=, this](Result<SqlResult> own) {
                if (!own) return done(own.error());
                if (own->rows.empty()) return done({});
                std::set<std::int64_t> ownIds;
                std::vector<std::int64_t> cids;
                for (const SqlRow& row : own->rows) {
                    ownIds.insert(row.integer("id"));
                    cids.push_back(row.integer("cid"));
                }
                SqlParameters parameters;
                const std::string selectShared =
                    "SELECT id,cid FROM " + links + " WHERE cid IN " + inList(cids, parameters);
                connection_->execute(
                    selectShared, parameters, pending([=, this](Result<SqlResult> all) {
                        if (!all) return done(all.error());
                        // A category goes when no link but these holds it.
                        std::set<std::int64_t> used;
                        for (const SqlRow& row : all->rows) {
                            if (!ownIds.contains(row.integer("id"))) used.insert(row.integer("cid"));
                        }
                        std::vector<Step> steps;
                        // Say the owner's links 1 and 2 hold categories 10 and 11, and link 3 of
                        // another owner holds 11 too. Then used is 11 alone, so category 10 goes,
                        // category 11 stays, and links 1 and 2 are deleted. The set takes a
                        // category that several own links hold only once.
                        for (const std::int64_t cid : std::set(cids.begin(), cids.end())) {
                            if (used.contains(cid)) continue;
                            steps.push_back(statement(*this, connection_,
                                                      "DELETE FROM " + categories + " WHERE id=:cid", {{":cid", cid}}));
                        }
                        for (const std::int64_t id : ownIds) {
                            steps.push_back(
                                statement(*this, connection_, "DELETE FROM " + links + " WHERE id=:id", {{":id", id}}));
                        }
                        runInTurn(*this, std::move(steps), done);
                    }));
            }));
    };
}

void PackageRemover::removeFolders(const Callback<Result<void>>& done) {
    const auto left = std::make_shared<std::vector<std::string>>();
    std::vector<Step> steps;
    for (const Path& folder : folders_) {
        steps.push_back([this, folder, left](const Callback<Result<void>>& removed) {
            // The kind's folder must be a real folder below the assets folder, so that no link leads elsewhere.
            if (!files().isFolder(folder.parent_path())) return removed({});
            files().remove(folder, pending([folder, left, removed](const Result<void>& outcome) {
                               // A failed delete is noted but answered as success, so that
                               // runInTurn goes on to the other folders. The final answer then
                               // reports the first message noted.
                               if (!outcome) left->push_back(outcome.error().message);
                               removed({});
                           }));
        });
    }
    runInTurn(*this, std::move(steps), pending([this, left, done](const Result<void>&) {
        if (left->empty()) return done({});
        done(
            Error{ErrorCode::Io, "The package \"" + id_ + "\" is removed, but not all of its files: " + left->front()});
    }));
}

}  // namespace varnelt::catalog
