#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "catalog/db/row_mapping.h"
#include "platform/core/object.h"

namespace varnelt::catalog {

using Connection = std::shared_ptr<Database>;

/// Holds the rows of some tables in memory. A subclass declares its selects in its constructor.
class Manager : public Object {
public:
    /// Empties the lists, runs the selects one at a time and raises `COMPLETE`. An SQL error ends the series, and the
    /// lists that were not read stay empty.
    void build();

protected:
    template <class Row>
    void select(std::vector<Row>& list, Connection connection, std::string sql, SqlParameters parameters = {}) {
        const auto fill = [&list](const std::vector<SqlRow>& rows) {
            list.clear();
            list.reserve(rows.size());
            for (const SqlRow& row : rows) list.push_back(buildFromSql<Row>(row));
        };
        selects_.push_back({std::move(connection), std::move(sql), std::move(parameters), fill});
    }

    /// Runs just before `COMPLETE`.
    virtual void onBuilt() {}

private:
    struct Select {
        Connection connection;
        std::string sql;
        SqlParameters parameters;
        std::function<void(const std::vector<SqlRow>&)> fill;
    };

    void runFrom(std::size_t index);

    std::vector<Select> selects_;
};

/// A manager whose first select reads one whole table, in the order in which it is stored.
template <class Row>
class TableManager : public Manager {
public:
    const std::vector<Row>& rows() const { return rows_; }

protected:
    TableManager(const Connection& connection, const std::string& table) {
        select(rows_, connection, "SELECT * FROM " + table);
    }

    std::vector<Row> rows_;
};

}  // namespace varnelt::catalog
