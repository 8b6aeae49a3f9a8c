/*
 * Builds asynchronous SQL work out of callbacks, so that each statement starts from the answer to
 * the one before. `select` and `statement` only describe work: the database is not touched until
 * the step they return is called. `runInTurn` walks a list of such steps, and can itself be
 * wrapped in a step to become the `work` of `inTransaction`. The closures keep `owner` by plain
 * reference, so it has to exist whenever a step is started.
 */
#include "catalog/packages/sql_steps.h"

#include <memory>

namespace varnelt::catalog {
namespace {

// Each answer calls this again with the next index. The list is shared because every pending
// callback needs it until the last step has answered.
void runFrom(Object& owner, const std::shared_ptr<std::vector<Step>>& steps, std::size_t index,
             const Callback<Result<void>>& done) {
    // An empty list succeeds at once, as index 0 already equals its size.
    if (index == steps->size()) return done({});
    (*steps)[index](owner.pending([&owner, steps, index, done](Result<void> outcome) {
        if (!outcome) return done(std::move(outcome));
        runFrom(owner, steps, index + 1, done);
    }));
}

}  // namespace

void runInTurn(Object& owner, std::vector<Step> steps, const Callback<Result<void>>& done) {
    runFrom(owner, std::make_shared<std::vector<Step>>(std::move(steps)), 0, done);
}

Step select(Object& owner, const Connection& database, std::string sql, SqlParameters parameters,
            std::function<void(const SqlResult&)> take) {
    return [&owner, database, sql = std::move(sql), parameters = std::move(parameters),
            take = std::move(take)](const Callback<Result<void>>& done) {
        database->execute(sql, parameters, owner.pending([take, done](Result<SqlResult> result) {
            if (!result) return done(result.error());
            // `statement` passes no `take`, and calling an empty function would throw.
            if (take) take(*result);
            done({});
        }));
    };
}

Step statement(Object& owner, const Connection& database, std::string sql, SqlParameters parameters) {
    return select(owner, database, std::move(sql), std::move(parameters), nullptr);
}

void inTransaction(Object& owner, const Connection& database, const Step& work, const Callback<Result<void>>& done) {
    database->execute("BEGIN", {}, owner.pending([&owner, database, work, done](const Result<SqlResult>& begun) {
        if (!begun) return done(begun.error());
        work(owner.pending([&owner, database, done](const Result<void>& outcome) {
            const char* end = outcome ? "COMMIT" : "ROLLBACK";
            database->execute(end, {}, owner.pending([database, outcome, done](const Result<SqlResult>& ended) {
                // The work's own error is what the caller hears, even if the rollback failed too.
                if (!outcome) return done(outcome);
                if (ended) return done({});
                // A commit that fails leaves the transaction open.
                database->execute("ROLLBACK", {}, {});
                done(ended.error());
            }));
        }));
    }));
}

// Values 7 and 9 give "(:in0,:in1)", with :in0 = 7 and :in1 = 9. Numbering restarts at 0 on each
// call, so one `parameters` can carry just one list.
std::string inList(const std::vector<std::int64_t>& values, SqlParameters& parameters) {
    std::string list = "(";
    for (std::size_t index = 0; index < values.size(); ++index) {
        const std::string name = ":in" + std::to_string(index);
        list.append(index ? "," : "").append(name);
        parameters[name] = values[index];
    }
    return list + ")";
}

}  // namespace varnelt::catalog
