/*
 * Carries one opening through a chain of asynchronous steps that ends in a single call of `done_`,
 * from `accept` with the connection or from `fail` with an error. A file that exists is opened,
 * checked for whole pages, then for its tables and columns, then for tables that lost their rows.
 * A step that finds something wrong hands the error to `damaged`, which either fails or has the
 * file set aside, made afresh and opened again. The flag `afresh` goes along with each step, so
 * that this second round cannot start a third. `outcome_` gathers what happened on the way.
 */
#include "catalog/db/checked_opening.h"

#include <algorithm>
#include <set>
#include <utility>

#include "platform/core/trace.h"
#include "platform/host/device.h"
#include "platform/storage/file_system.h"
#include "platform/time/event_loop.h"

namespace varnelt::catalog {

namespace {

/// One statement that names each of `tables` that holds rows, or each that holds none.
std::string namingTables(const std::vector<std::string>& tables, bool filled) {
    // For the tables a and b, with `filled` false, this gives SELECT 'a' AS tbl WHERE NOT EXISTS
    // (SELECT 1 FROM "a") UNION ALL the same for b. An empty list would give an empty statement,
    // so callers pass at least one name.
    std::string sql;
    for (const std::string& table : tables) {
        if (!sql.empty()) sql += " UNION ALL ";
        sql.append("SELECT '").append(table).append("' AS tbl WHERE ").append(filled ? "" : "NOT ");
        sql.append("EXISTS (SELECT 1 FROM \"").append(table).append("\")");
    }
    return sql;
}

std::vector<std::string> namedTables(const SqlResult& result) {
    std::vector<std::string> names;
    for (const SqlRow& row : result.rows) names.push_back(row.text("tbl"));
    return names;
}

}  // namespace

CheckedOpening::CheckedOpening(Path file, std::vector<TableShape> tables, MakeAfresh makeAfresh,
                               std::optional<Path> shipped)
    : file_(std::move(file)),
      tables_(std::move(tables)),
      makeAfresh_(std::move(makeAfresh)),
      shipped_(std::move(shipped)) {}

void CheckedOpening::start(Callback<Result<CheckedDatabase>> done) {
    done_ = std::move(done);
    // A missing file goes straight to `makeAfresh`, as there is nothing to set aside. The test
    // must come before `isFile`, or a missing file would count as damaged.
    if (!files().exists(file_)) return makeAfresh();
    if (!files().isFile(file_)) return damaged({ErrorCode::Invalid, file_.string() + " is not a file"}, false);
    open(false);
}

void CheckedOpening::copyShipped(std::string_view name, const Path& to, Scope& scope,
                                 const Callback<Result<void>>& done) {
    // SQLite would play the journal of a lost database back into the fresh one.
    files().remove(to.string() + "-journal",
                   scope.pending([from = folders().app / name, to, done](const Result<void>& removed) {
                       // The copy starts only once the removal has answered without an error.
                       if (!removed) return done(removed);
                       files().copy(from, to, done);
                   }));
}

void CheckedOpening::open(bool afresh) {
    Database::open(file_, pending([this, afresh](Result<Connection> database) {
                       // Any error of opening goes through `damaged`, which tells by its code
                       // whether the file or something else is at fault.
                       if (!database) return damaged(database.error(), afresh);
                       check(*database, afresh);
                   }));
}

void CheckedOpening::check(const Connection& connection, bool afresh) {
    // Reads every page, so that a file that was cut short or overwritten shows here rather than in a later statement.
    connection->execute(
        "PRAGMA quick_check", {}, pending([this, connection, afresh](const Result<SqlResult>& checked) {
            if (!checked) return damaged(checked.error(), afresh);
            // SQLite answers with the single row "ok" when it finds nothing wrong and otherwise
            // with rows that describe the problems, so the first row is enough.
            if (checked->rows.empty() || checked->rows.front().text("quick_check") != "ok") {
                return damaged({ErrorCode::Invalid, file_.string() + " is damaged"}, afresh);
            }
            // Gives one row for each column of each table, under the names `tbl` and `col` that
            // `firstLacking` reads.
            connection->execute(
                "SELECT m.name AS tbl, c.name AS col FROM sqlite_master AS m, "
                "pragma_table_info(m.name) AS c WHERE m.type = 'table'",
                {}, pending([this, connection, afresh](const Result<SqlResult>& listed) {
                    if (!listed) return damaged(listed.error(), afresh);
                    if (const std::optional<std::string> lacking = firstLacking(*listed)) {
                        return damaged({ErrorCode::Invalid, file_.string() + " lacks " + *lacking}, afresh);
                    }
                    checkFilled(connection, afresh);
                }));
        }));
}

void CheckedOpening::checkFilled(const Connection& connection, bool afresh) {
    // Without a shipped database an empty table proves nothing, and without tables there is no
    // statement to build.
    if (!shipped_ || tables_.empty()) return accept(connection);
    std::vector<std::string> names;
    for (const TableShape& table : tables_) names.push_back(table.name);
    connection->execute(namingTables(names, false), {},
                        pending([this, connection, afresh](const Result<SqlResult>& empty) {
                            if (!empty) return damaged(empty.error(), afresh);
                            if (empty->rows.empty()) return accept(connection);
                            compareWithShipped(connection, namedTables(*empty), afresh);
                        }));
}

// Asks the shipped database only about the tables that are empty here. If b and c are empty here
// and the shipped file has rows in b alone, the answer is one row, b, and the file counts as
// damaged. If it has rows in neither, the file is accepted.
void CheckedOpening::compareWithShipped(const Connection& connection, const std::vector<std::string>& empty,
                                        bool afresh) {
    // Some tables are empty as shipped (those that only an asset package would fill), and stay so.
    Database::open(*shipped_, pending([this, connection, empty, afresh](Result<Connection> shipped) {
        if (!shipped) {
            // Nothing to tell them by; and a copy of it could not replace this one either.
            trace("Cannot read the shipped " + shipped_->string() + ": " + shipped.error().message);
            return accept(connection);
        }
        (*shipped)->execute(
            namingTables(empty, true), {}, pending([this, connection, afresh](const Result<SqlResult>& filled) {
                if (!filled) {
                    trace("Cannot read the shipped " + shipped_->string() + ": " + filled.error().message);
                    return accept(connection);
                }
                if (filled->rows.empty()) return accept(connection);
                damaged({ErrorCode::Invalid,
                         file_.string() + " has lost the rows of its table " + namedTables(*filled).front()},
                        afresh);
            }));
    }));
}

void CheckedOpening::accept(const Connection& connection) {
    outcome_.connection = connection;
    // `done_` is emptied before the call, and the callback lives on in a temporary, so it may
    // destroy this object while it runs. Nothing after this line may touch a member.
    std::exchange(done_, {})(std::move(outcome_));
}

// Names are compared exactly, in the order of `tables_`. A missing table is reported as "table"
// and a missing column as "table.column"; tables and columns beyond those expected are ignored.
std::optional<std::string> CheckedOpening::firstLacking(const SqlResult& columns) const {
    std::set<std::pair<std::string, std::string>> there;
    for (const SqlRow& row : columns.rows) there.emplace(row.text("tbl"), row.text("col"));
    for (const TableShape& table : tables_) {
        if (std::ranges::none_of(there, [&](const auto& column) { return column.first == table.name; })) {
            return table.name;
        }
        for (const std::string& column : table.columns) {
            if (!there.contains({table.name, column})) return table.name + "." + column;
        }
    }
    return std::nullopt;
}

void CheckedOpening::damaged(const Error& error, bool afresh) {
    // Only `Invalid` means damage. With another code the file stays where it is, and with `afresh`
    // set a further round would only repeat the one that has just failed.
    if (error.code != ErrorCode::Invalid || afresh) return fail(error);
    trace("Setting aside a damaged database: " + error.message);
    setAside();
}

void CheckedOpening::setAside() {
    // Whole seconds: 5999 ms give the stamp 5.
    const std::string stamp = std::to_string(loop().clock().epochMilliseconds() / 1000);
    Path aside = file_.string() + ".damaged-" + stamp;
    // Two files set aside within one second need different names: x.db.damaged-5 is followed by
    // x.db.damaged-5-2, then by -3.
    for (int count = 2; files().exists(aside); ++count)
        aside = file_.string() + ".damaged-" + stamp + "-" + std::to_string(count);
    // Its journal belongs to it, and would spoil the fresh one.
    for (const char* ending : {"-journal", "-wal"}) {
        const Path companion = file_.string() + ending;
        if (!files().exists(companion)) continue;
        if (auto moved = files().rename(companion, aside.string() + ending); !moved) return fail(moved.error());
    }
    if (auto moved = files().rename(file_, aside); !moved) return fail(moved.error());
    // Set only after the last rename, when the old file really lies under its new name.
    outcome_.setAside = true;
    makeAfresh();
}

void CheckedOpening::makeAfresh() {
    outcome_.madeAfresh = true;
    makeAfresh_(pending([this](const Result<int>& made) {
        if (!made) return fail(made.error());
        outcome_.recovered = *made;
        // What was made goes through the same checks as an old file, but any damage now ends in
        // `fail`.
        open(true);
    }));
}

void CheckedOpening::fail(const Error& error) {
    std::exchange(done_, {})(error);
}

}  // namespace varnelt::catalog
