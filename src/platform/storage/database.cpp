/*
 * Runs SQL statements against SQLite files and turns rows, counts and errors into the platform's
 * own types. The callback forms hand a job to the event loop, the blocking forms do the same work
 * on the calling thread, and both meet in the same helpers. Each statement is prepared, bound,
 * stepped to its end and finalized under the connection's mutex. Opening an existing file runs a
 * small query first, so that a file of another kind is refused at once and not at the first real
 * statement.
 */
#include "platform/storage/database.h"

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <mutex>

#include "platform/storage/file_system.h"
#include "platform/time/event_loop.h"

namespace varnelt::inline platform {

struct Database::Connection {
    Path path;
    // SQLite refuses to close a connection that has unfinalized statements, so no statement may
    // outlive the call that prepared it.
    std::unique_ptr<sqlite3, decltype(&sqlite3_close)> handle{nullptr, &sqlite3_close};
    /// A blocking call may meet the worker.
    std::mutex mutex;
};

namespace {

using Connection = Database::Connection;
using Statement = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

/// How long a statement waits for another process that holds the file.
constexpr int BUSY_TIMEOUT_MS = 2000;

// The first match wins: of two columns named id, the left one is read. The result refers into the
// row, or to a static NULL when no column matches.
const SqlValue& valueOf(const SqlRow::Columns& columns, const std::vector<SqlValue>& values, std::string_view column) {
    static const SqlValue null;
    for (std::size_t index = 0; index < std::min(columns.size(), values.size()); ++index) {
        if (column == columns[index]) return values[index];
    }
    return null;
}

// Reads the number at the start of the text and ignores the rest: "12abc" gives 12. Text that does
// not start with a number, such as "abc" or " 12", and a number out of range leave the initial 0.
template <class Number>
Number parsed(const std::string& text) {
    Number number{};
    std::from_chars(text.data(), text.data() + text.size(), number);
    return number;
}

Error refusal(const Connection& connection, ErrorCode code, const std::string& reason) {
    return {code, connection.path.string() + ": " + reason};
}

// Describes the latest failed call on this connection, so it must run before any other call on the
// handle. A null handle, left when SQLite could not allocate one, is reported as out of memory.
Error lastError(const Connection& connection) {
    sqlite3* handle = connection.handle.get();
    const int status = sqlite3_errcode(handle);
    ErrorCode code = ErrorCode::Sql;
    if (status == SQLITE_FULL) code = ErrorCode::NoSpace;
    if (status == SQLITE_NOTADB || status == SQLITE_CORRUPT) code = ErrorCode::Invalid;
    return refusal(connection, code, sqlite3_errmsg(handle));
}

int bindValue(sqlite3_stmt* statement, int index, const SqlValue& value) {
    if (const auto* integer = std::get_if<std::int64_t>(&value)) return sqlite3_bind_int64(statement, index, *integer);
    if (const auto* real = std::get_if<double>(&value)) return sqlite3_bind_double(statement, index, *real);
    if (const auto* text = std::get_if<std::string>(&value)) {
        // SQLITE_STATIC makes SQLite read the text where it lies, so the parameters must stay
        // alive and unchanged until the statement is finalized.
        return sqlite3_bind_text64(statement, index, text->data(), text->size(), SQLITE_STATIC, SQLITE_UTF8);
    }
    return sqlite3_bind_null(statement, index);
}

SqlValue columnValue(sqlite3_stmt* statement, int index) {
    switch (sqlite3_column_type(statement, index)) {
        case SQLITE_NULL: return {};
        case SQLITE_INTEGER: return std::int64_t{sqlite3_column_int64(statement, index)};
        case SQLITE_FLOAT: return sqlite3_column_double(statement, index);
        default: break;
    }
    // Text and blobs both arrive here. The text is fetched before its length, because fetching may
    // convert the value and change the byte count. Taking the length from SQLite keeps any NUL
    // inside the value.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, index));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, index))) : std::string();
}

Result<Statement> prepare(Connection& connection, const std::string& sql, const SqlParameters& parameters) {
    sqlite3_stmt* prepared = nullptr;
    const char* rest = nullptr;
    if (sqlite3_prepare_v2(connection.handle.get(), sql.c_str(), -1, &prepared, &rest) != SQLITE_OK) {
        return lastError(connection);
    }
    Statement statement(prepared, &sqlite3_finalize);
    // SQLite compiles the first statement and points rest behind it. "SELECT 1; " passes, "SELECT
    // 1; SELECT 2" does not, and neither does a trailing comment. Blank text compiles to no
    // statement at all and is refused too.
    if (!statement || std::string_view(rest).find_first_not_of(" \t\r\n;") != std::string_view::npos) {
        return refusal(connection, ErrorCode::Sql, "exactly one statement is expected");
    }
    // SQLite counts parameters from 1, and a name used twice has one index. Names come with their
    // prefix, as in ":gid". Values that the statement does not mention are ignored.
    for (int index = 1; index <= sqlite3_bind_parameter_count(prepared); ++index) {
        const char* given = sqlite3_bind_parameter_name(prepared, index);
        const std::string name = given ? given : "?";
        const auto parameter = parameters.find(name);
        // SQLite would take an unbound parameter as NULL, so a misspelt name would go unnoticed
        // without this.
        if (parameter == parameters.end()) return refusal(connection, ErrorCode::Sql, "no value for " + name);
        if (bindValue(prepared, index, parameter->second) != SQLITE_OK) return lastError(connection);
    }
    return statement;
}

Result<SqlResult> run(Connection& connection, const std::string& sql, const SqlParameters& parameters) {
    // Held until the statement is finalized, since prepared is declared later and so destroyed
    // earlier. The error message and the insert id belong to the whole connection, and another
    // thread's statement would overwrite them.
    const std::lock_guard lock(connection.mutex);
    sqlite3* handle = connection.handle.get();
    const auto prepared = prepare(connection, sql, parameters);
    if (!prepared) return prepared.error();
    sqlite3_stmt* statement = prepared->get();

    // The running total is compared, because SQLite's count for the last change survives a SELECT.
    // A total that goes from 10 to 13 gives 3, changes made by triggers included; a plain SELECT
    // gives 0.
    const int changesBefore = sqlite3_total_changes(handle);
    int status = sqlite3_step(statement);
    // Only now: the first step prepares the statement anew if the schema has changed.
    const int width = sqlite3_column_count(statement);
    // One list of names, shared by all rows of the result, which may outlive the statement.
    const auto columns = std::make_shared<SqlRow::Columns>();
    for (int index = 0; index < width; ++index) columns->emplace_back(sqlite3_column_name(statement, index));

    SqlResult result;
    for (; status == SQLITE_ROW; status = sqlite3_step(statement)) {
        std::vector<SqlValue> values;
        values.reserve(columns->size());
        for (int index = 0; index < width; ++index) values.push_back(columnValue(statement, index));
        result.rows.emplace_back(columns, std::move(values));
    }
    // A failure midway discards the rows read so far.
    if (status != SQLITE_DONE) return lastError(connection);
    // The connection's latest insert, not necessarily this statement's: a SELECT reports the id of
    // an insert before it.
    result.lastInsertId = sqlite3_last_insert_rowid(handle);
    result.rowsAffected = sqlite3_total_changes(handle) - changesBefore;
    return result;
}

Result<SqlResult> runUnlessFaulted(const FileSystem& system, Connection& connection, const std::string& sql,
                                   const SqlParameters& parameters) {
    if (auto fault = system.injectedFault(IoStep::Sql, connection.path)) return *fault;
    return run(connection, sql, parameters);
}

Result<std::shared_ptr<Connection>> connect(const Path& path, int flags) {
    auto connection = std::make_shared<Connection>();
    connection->path = path;
    sqlite3* handle = nullptr;
    const int status = sqlite3_open_v2(path.c_str(), &handle, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    // Stored before the status is looked at: SQLite usually hands out a handle even when opening
    // fails, and it carries the message and must be closed.
    connection->handle.reset(handle);
    if (status != SQLITE_OK) return lastError(*connection);
    sqlite3_busy_timeout(handle, BUSY_TIMEOUT_MS);
    return connection;
}

Result<std::shared_ptr<Database>> openExisting(const FileSystem& system, const Path& path) {
    if (auto fault = system.injectedFault(IoStep::Open, path)) return *fault;
    const auto size = system.size(path);
    if (!size) return size.error();
    // SQLite would take an empty file for a database without tables.
    if (*size == 0) return Error{ErrorCode::Invalid, path.string() + ": file is not a database"};

    const auto connection = connect(path, SQLITE_OPEN_READWRITE);
    if (!connection) return connection.error();
    // Opening reads nothing. The first statement finds out what the file is.
    if (const auto schema = run(**connection, "SELECT count(*) FROM sqlite_master", {}); !schema) return schema.error();
    return std::make_shared<Database>(*connection);
}

}  // namespace

std::int64_t SqlRow::integer(std::string_view column) const {
    constexpr double LIMIT = 0x1p63;
    const SqlValue& value = valueOf(*columns_, values_, column);
    if (const auto* integer = std::get_if<std::int64_t>(&value)) return *integer;
    if (const auto* text = std::get_if<std::string>(&value)) return parsed<std::int64_t>(*text);
    const auto* real = std::get_if<double>(&value);
    // The upper bound is exclusive: 2^63 is a valid double but one more than the largest int64,
    // and converting it would be undefined. NaN fails both comparisons and gives 0; -2.9 gives -2.
    return real && *real >= -LIMIT && *real < LIMIT ? static_cast<std::int64_t>(*real) : 0;
}

double SqlRow::real(std::string_view column) const {
    const SqlValue& value = valueOf(*columns_, values_, column);
    if (const auto* integer = std::get_if<std::int64_t>(&value)) return static_cast<double>(*integer);
    if (const auto* text = std::get_if<std::string>(&value)) return parsed<double>(*text);
    const auto* real = std::get_if<double>(&value);
    return real ? *real : 0;
}

std::string SqlRow::text(std::string_view column) const {
    const SqlValue& value = valueOf(*columns_, values_, column);
    if (const auto* text = std::get_if<std::string>(&value)) return *text;
    if (const auto* integer = std::get_if<std::int64_t>(&value)) return std::to_string(*integer);
    const auto* real = std::get_if<double>(&value);
    if (!real) return {};
    char digits[32];
    // The shortest digits that read back as the same double: 0.1 gives "0.1" and 2.0 gives "2". No
    // double needs all 32 characters.
    return {digits, std::to_chars(std::begin(digits), std::end(digits), *real).ptr};
}

void Database::open(const Path& path, Callback<Result<std::shared_ptr<Database>>> done) {
    const auto job = [&system = files(), path] { return openExisting(system, path); };
    loop().work(Work::Read, job, std::move(done));
}

void Database::execute(std::string sql, SqlParameters parameters, Callback<Result<SqlResult>> done) {
    // The job shares ownership of the connection, which therefore stays open until the statement
    // has run, even if the Database is dropped.
    auto job = [&system = files(), connection = connection_, sql = std::move(sql), parameters = std::move(parameters)] {
        return runUnlessFaulted(system, *connection, sql, parameters);
    };
    loop().work(Work::Write, std::move(job), std::move(done));
}

Result<std::shared_ptr<Database>> Database::open(const Path& path) {
    return openExisting(files(), path);
}

Result<std::shared_ptr<Database>> Database::create(const Path& path, std::string_view script) {
    // Leaves an empty file, which SQLite takes for a database without tables. The connection can
    // then be opened without the flag that creates files.
    if (auto emptied = files().writeAtomically(path, {}); !emptied) return emptied.error();
    const auto connection = connect(path, SQLITE_OPEN_READWRITE);
    if (!connection) return connection.error();
    // The copy adds the terminating NUL that a string_view need not have. No lock is needed, as
    // nobody else has the connection yet.
    if (sqlite3_exec((*connection)->handle.get(), std::string(script).c_str(), nullptr, nullptr, nullptr) !=
        SQLITE_OK) {
        return lastError(**connection);
    }
    return std::make_shared<Database>(*connection);
}

Result<SqlResult> Database::execute(const std::string& sql, const SqlParameters& parameters) {
    // Does not queue behind statements started with a callback; it waits only for one that holds
    // the mutex at that moment.
    return runUnlessFaulted(files(), *connection_, sql, parameters);
}

}  // namespace varnelt::inline platform
