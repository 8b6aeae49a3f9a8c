/*
 * Fills the lists one select after another, in the order in which they were declared, each answer
 * starting the next statement.
 */
#include "catalog/db/manager.h"

#include "platform/core/trace.h"

namespace varnelt::catalog {

void Manager::build() {
    // All lists are emptied before the first statement runs, so none keeps old rows if the series
    // ends early.
    for (const Select& select : selects_) select.fill({});
    runFrom(0);
}

void Manager::runFrom(std::size_t index) {
    if (index == selects_.size()) {
        onBuilt();
        return dispatch(COMPLETE);
    }
    const Select& select = selects_[index];
    select.connection->execute(
        select.sql, select.parameters, pending([this, index](Result<SqlResult> result) {
            const Select& answered = selects_[index];
            if (result) {
                answered.fill(result->rows);
                return runFrom(index + 1);
            }
            constexpr std::string_view FROM = " FROM ";
            trace("error selecting " + answered.sql.substr(answered.sql.find(FROM) + FROM.size()));
            trace(result.error().message);
            // Jumping to the end still calls `onBuilt` and raises `COMPLETE`.
            runFrom(selects_.size());
        }));
}

}  // namespace varnelt::catalog
