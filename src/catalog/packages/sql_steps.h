#pragma once

#include <functional>
#include <string>
#include <vector>

#include "catalog/db/manager.h"

/// Chains of statements for the package installer and remover.
namespace varnelt::catalog {

/// One asynchronous piece of work, which answers `done` exactly once.
using Step = std::function<void(Callback<Result<void>> done)>;

/// Runs the steps one after another. The first failure ends the run, and the steps after it do not start.
void runInTurn(Object& owner, std::vector<Step> steps, const Callback<Result<void>>& done);

/// Runs `work` inside one transaction of `database`: either all of its changes are made, or, when it or the commit
/// fails, none of them.
void inTransaction(Object& owner, const Connection& database, const Step& work, const Callback<Result<void>>& done);

/// A step that runs one statement and hands its rows to `take`.
Step select(Object& owner, const Connection& database, std::string sql, SqlParameters parameters,
            std::function<void(const SqlResult&)> take);
/// The same for a statement whose rows nobody reads.
Step statement(Object& owner, const Connection& database, std::string sql, SqlParameters parameters = {});

/// "(:in0,:in1,…)" for `values`, whose parameters are added to `parameters`: how a list of ids reaches a statement.
std::string inList(const std::vector<std::int64_t>& values, SqlParameters& parameters);

}  // namespace varnelt::catalog
