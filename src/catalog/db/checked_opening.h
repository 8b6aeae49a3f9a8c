#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/db/manager.h"

namespace varnelt::catalog {

/// How a database of the storage folder came to be open.
struct CheckedDatabase {
    Connection connection;
    /// It was missing or damaged, and was made afresh.
    bool madeAfresh = false;
    /// It was damaged, and lies beside under another name.
    bool setAside = false;
    /// What making it afresh recovered.
    int recovered = 0;
};

/// A table as the app reads and writes it.
struct TableShape {
    std::string name;
    std::vector<std::string> columns;
};

/// Opens a database of the storage folder and checks that it is whole and holds `tables` with their columns. One that
/// is missing is made afresh by `makeAfresh`; one that is damaged (not a database, cut short, a folder, lacking a table
/// or a column, or emptied, below) is first set aside under a name of its own, never deleted. A failure of the disk is
/// not damage: it fails, and leaves the file.
class CheckedOpening : public Object {
public:
    /// Puts a sound database at the path it is given, and answers with what it recovered.
    using MakeAfresh = std::function<void(const Callback<Result<int>>&)>;

    /// With `shipped`, the database that the app ships and that nothing writes to once it is in place: a table of
    /// `tables` that is empty where the shipped one holds rows was emptied, and counts as damage. Without it, as for
    /// the user's own lists, an empty table is one that the user emptied.
    CheckedOpening(Path file, std::vector<TableShape> tables, MakeAfresh makeAfresh,
                   std::optional<Path> shipped = std::nullopt);
    void start(Callback<Result<CheckedDatabase>> done);

    /// The shipped database of that name copied to `to`, with no journal of an earlier file to play back into it.
    /// The steps between belong to `scope`.
    static void copyShipped(std::string_view name, const Path& to, Scope& scope, const Callback<Result<void>>& done);

private:
    void open(bool afresh);
    void check(const Connection& connection, bool afresh);
    /// The first of the tables, or of their columns, that the listing of every table's columns lacks.
    std::optional<std::string> firstLacking(const SqlResult& columns) const;
    /// Fails as damaged where a table that the shipped database fills is empty here.
    void checkFilled(const Connection& connection, bool afresh);
    void compareWithShipped(const Connection& connection, const std::vector<std::string>& empty, bool afresh);
    void accept(const Connection& connection);
    /// Damage that a fresh database shows too is not the old file's fault.
    void damaged(const Error& error, bool afresh);
    void setAside();
    void makeAfresh();
    void fail(const Error& error);

    Path file_;
    std::vector<TableShape> tables_;
    MakeAfresh makeAfresh_;
    std::optional<Path> shipped_;
    CheckedDatabase outcome_;
    Callback<Result<CheckedDatabase>> done_;
};

}  // namespace varnelt::catalog
