/*
 * Keeps the user's pictures and cutouts twice, as a list in memory and as rows in a SQLite table.
 * The template holds what both tables share, and each manager supplies its table's name and insert
 * statement. Listing a new picture and deleting rows change the list at once and the table
 * afterwards; if the database refuses, the callback first undoes the change to the list and then
 * reports the error.
 */
#include "catalog/db/user_managers.h"

#include <algorithm>

#include "catalog/config.h"
#include "platform/time/event_loop.h"

namespace varnelt::catalog {
namespace {

Result<void> outcomeOf(const Result<SqlResult>& result) {
    return result ? Result<void>() : result.error();
}

/// The parameters' names with commas between them.
std::string namesOf(const SqlParameters& parameters) {
    // Two parameters give ":gid0,:gid1", and none give an empty string.
    std::string names;
    for (const auto& [name, value] : parameters) names += (names.empty() ? "" : ",") + name;
    return names;
}

constexpr const char* INSERT_ZE_VEVUZ =
    "INSERT INTO my_zumbo (gid,name,width,height,type,size,animated,frames,framerate,title) "
    "VALUES (:gid,:name,:width,:height,:type,:size,:animated,:frames,:framerate,:title)";
constexpr const char* INSERT_CUTOUT = "INSERT INTO cutout (gid,size) VALUES(:gid,:size)";

}  // namespace

template <class Row>
UserTableManager<Row>::UserTableManager(const Connection& ugc, const std::string& table, std::string insert)
    : TableManager<Row>(ugc, table), connection_(ugc), table_(table), insert_(std::move(insert)) {}

template <class Row>
bool UserTableManager<Row>::has(std::string_view gid) const {
    return std::ranges::find(this->rows_, gid, &Row::gid) != this->rows_.end();
}

template <class Row>
void UserTableManager<Row>::add(Row row) {
    this->rows_.push_back(std::move(row));
}

template <class Row>
void UserTableManager<Row>::remove(int id, std::string_view gid) {
    // Both must match, so another row with the same gid but a different id stays listed.
    std::erase_if(this->rows_, [&](const Row& row) { return row.id == id && row.gid == gid; });
}

template <class Row>
void UserTableManager<Row>::insertRow(const Row& row, const Callback<Result<void>>& done) {
    // A bad gid is answered through the loop instead of inside the call, and no statement is sent.
    if (!isValidGid(row.gid)) return loop().post(done, Error{ErrorCode::Invalid, "\"" + row.gid + "\" is not a gid"});
    connection_->execute(insert_, insertParams(row),
                         this->pending([done](const Result<SqlResult>& result) { done(outcomeOf(result)); }));
}

template <class Row>
void UserTableManager<Row>::deleteRows(const std::vector<std::string>& gids, const Callback<Result<void>>& done) {
    auto& rows = this->rows_;
    const auto doomed = [&gids](const Row& row) { return std::ranges::find(gids, row.gid) != gids.end(); };
    // Keyed by the place before the deletion, and walked in ascending order when rows go back.
    // Taking B and D from A B C D leaves A C; B returns to place 1 and then D to place 3, which
    // restores the order. A place beyond the end of a list that has shrunk meanwhile becomes its
    // end.
    std::map<std::size_t, Row> takenFrom;
    for (std::size_t place = 0; place < rows.size(); ++place) {
        if (doomed(rows[place])) takenFrom.emplace(place, rows[place]);
    }
    std::erase_if(rows, doomed);

    auto answer = [&rows, takenFrom = std::move(takenFrom), done](const Result<SqlResult>& result) {
        if (!result) {
            for (const auto& [place, row] : takenFrom) rows.insert(rows.begin() + std::min(place, rows.size()), row);
        }
        done(outcomeOf(result));
    };
    SqlParameters parameters;
    // The number is the count of parameters so far, so even a repeated gid gets a name of its own.
    // The gids are bound as values and never become part of the SQL text. Without gids the
    // statement ends in "IN ()", which SQLite accepts and which matches no row.
    for (const std::string& gid : gids) parameters.emplace(":gid" + std::to_string(parameters.size()), gid);
    const std::string sql = "DELETE FROM " + table_ + " WHERE gid IN (" + namesOf(parameters) + ")";
    connection_->execute(sql, parameters, this->pending(std::move(answer)));
}

// The template's members are defined in this file, so a manager for another row type needs its own
// line here.
template class UserTableManager<ZeVevuz>;
template class UserTableManager<Cutout>;

void VaRidevoManager::insert(ZeVevuz row, const Callback<Result<ZeVevuz>>& done) {
    // Must be settled before `add`, after which `has` would find the new row itself.
    const bool lists = isValidGid(row.gid) && !has(row.gid);
    // The insert statement does not store this id; it is counted on from the last listed row, so 7
    // is followed by 8, and an empty list starts at 0.
    row.id = lists && !rows_.empty() ? rows_.back().id + 1 : 0;
    row.date = loop().clock().epochMilliseconds();
    if (lists) add(row);
    ZeVevuzInsert::insert(*this, row, pending([this, row, lists, done](const Result<void>& stored) {
        if (stored) return done(row);
        // Only a row that this call listed is taken off again; a failed second store leaves the
        // earlier row alone.
        if (lists) remove(row.id, row.gid);
        done(stored.error());
    }));
}

VaRidevoManager::VaRidevoManager(const Connection& ugc) : UserTableManager(ugc, "my_zumbo", INSERT_ZE_VEVUZ) {}

CutoutsManager::CutoutsManager(const Connection& ugc, const Connection& assets)
    : UserTableManager(ugc, "cutout", INSERT_CUTOUT) {
    select(cutoutsAssets_, assets, "SELECT * FROM cutout");
}

void CutoutsManager::onBuilt() {
    // Reaches only rows that are already in the list, so it has to run after the select has filled
    // it.
    for (Cutout& cutout : cutoutsAssets_) cutout.preinstalled = true;
}

}  // namespace varnelt::catalog
