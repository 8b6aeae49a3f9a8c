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
};

class CutoutsManager : public UserTableManager<Cutout> {
public:
    CutoutsManager(const Connection& ugc, const Connection& assets);

    const std::vector<Cutout>& cutoutsUGC() const { return rows_; }
    /// The shipped cutouts, which nothing changes.
    const std::vector<Cutout>& cutoutsAssets() const { return cutoutsAssets_; }

    using UserTableManager::insertRow;

private:
    void onBuilt() override;

    std::vector<Cutout> cutoutsAssets_;
};

}  // namespace varnelt::catalog
