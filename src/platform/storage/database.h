#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/core/result.h"
#include "platform/core/scope.h"
#include "platform/storage/path.h"

namespace varnelt::inline platform {

using SqlValue = std::variant<std::monostate, std::int64_t, double, std::string>;
/// By their names in the statement, with the colon: `{{":gid", gid}}`.
using SqlParameters = std::map<std::string, SqlValue>;

/// Values are converted to the type asked for. NULL, and a column that is not there, read as 0 or empty.
class SqlRow {
public:
    using Columns = std::vector<std::string>;
    SqlRow(std::shared_ptr<const Columns> columns, std::vector<SqlValue> values)
        : columns_(std::move(columns)), values_(std::move(values)) {}

    std::int64_t integer(std::string_view column) const;
    double real(std::string_view column) const;
    std::string text(std::string_view column) const;

private:
    std::shared_ptr<const Columns> columns_;
    std::vector<SqlValue> values_;
};

struct SqlResult {
    std::vector<SqlRow> rows;
    std::int64_t lastInsertId = 0;
    int rowsAffected = 0;
};

/// A connection to an SQLite file. Statements run on a worker in the order in which they were started, even when their
/// callbacks are cancelled or the connection is dropped meanwhile.
class Database {
public:
    /// Never creates the file. Fails for one that is not a database. Here and in statements, a file that is not a
    /// database or is damaged fails with `Invalid`.
    static void open(const Path& path, Callback<Result<std::shared_ptr<Database>>> done);

    void execute(std::string sql, SqlParameters parameters, Callback<Result<SqlResult>> done);

    /// Blocking forms, for tools and tests. `create` makes the file afresh and runs `script`, of any number of
    /// statements.
    static Result<std::shared_ptr<Database>> open(const Path& path);
    static Result<std::shared_ptr<Database>> create(const Path& path, std::string_view script);
    Result<SqlResult> execute(const std::string& sql, const SqlParameters& parameters = {});

    struct Connection;
    explicit Database(std::shared_ptr<Connection> connection) : connection_(std::move(connection)) {}

private:
    std::shared_ptr<Connection> connection_;
};

}  // namespace varnelt::inline platform
