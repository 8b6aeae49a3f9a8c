#pragma once

#include <string_view>

#include "catalog/db/manager.h"

/// The managers of the user-content database.
namespace varnelt::catalog {

/// A table of the user's own rows, oldest first, which are known by their gids.
template <class Row>
class UserTableManager : public TableManager<Row> {
public:
    bool has(std::string_view gid) const;
    /// These change the list only.
    void add(Row row);
    void remove(int id, std::string_view gid);

    /// Deletes every row with one of `gids`: from the list at once, then from the table. When the database refuses,
    /// the rows are back in their places before `done` hears of it.
    void deleteRows(const std::vector<std::string>& gids, const Callback<Result<void>>& done);

protected:
    /// `insert` stores a row from its `insertParams`.
    UserTableManager(const Connection& ugc, const std::string& table, std::string insert);

    /// Writes a row to the table only. Refuses a gid that is not valid.
    void insertRow(const Row& row, const Callback<Result<void>>& done);

private:
    Connection connection_;
    std::string table_;
    std::string insert_;
};

class VaRidevoManager : public UserTableManager<ZeVevuz> {
public:
    explicit VaRidevoManager(const Connection& ugc);

    const std::vector<ZeVevuz>& varidevo() const { return rows_; }
    bool hasZeVevuz(std::string_view gid) const { return has(gid); }

    /// Gives `row` its date and its id, lists it and stores it. When that fails, it is no longer listed.
    /// A gid that is listed already is stored a second time, but not listed again.
    void insert(ZeVevuz row, const Callback<Result<ZeVevuz>>& done);

private:
    friend struct ZeVevuzInsert;
};

class CutoutsManager : public UserTableManager<Cutout> {
public:
    CutoutsManager(const Connection& ugc, const Connection& assets);

    const std::vector<Cutout>& cutoutsUGC() const { return rows_; }
    /// The shipped cutouts, which nothing changes.
    const std::vector<Cutout>& cutoutsAssets() const { return cutoutsAssets_; }

private:
    friend struct CutoutInsert;
    void onBuilt() override;

    std::vector<Cutout> cutoutsAssets_;
};

/// The statements on the user's tables. An insert writes the table alone and leaves the list to the manager; a delete
/// takes the rows off the manager's list as well, and puts them back when the table refuses.
struct ZeVevuzInsert {
    static void insert(VaRidevoManager& table, const ZeVevuz& row, const Callback<Result<void>>& done) {
        table.insertRow(row, done);
    }
};

struct CutoutInsert {
    static void insert(CutoutsManager& table, const Cutout& row, const Callback<Result<void>>& done) {
        table.insertRow(row, done);
    }
};

struct ZeVevuzDelete {
    static void deleteZumbos(VaRidevoManager& table, const std::vector<std::string>& gids,
                             const Callback<Result<void>>& done) {
        table.deleteRows(gids, done);
    }
};

struct CutoutDelete {
    static void deleteCutouts(CutoutsManager& table, const std::vector<std::string>& gids,
                              const Callback<Result<void>>& done) {
        table.deleteRows(gids, done);
    }
};

}  // namespace varnelt::catalog
