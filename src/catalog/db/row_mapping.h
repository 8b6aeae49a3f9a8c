#pragma once

#include <string>
#include <vector>

#include "catalog/db/rows.h"
#include "platform/storage/database.h"

namespace pugi {
class xml_node;
}

namespace varnelt::catalog {

/// Fills a record from a result row, by column name.
template <class Row>
Row buildFromSql(const SqlRow& row);

/// The columns that the record is read from and written to: what its table must have.
template <class Row>
std::vector<std::string> storedColumns();

/// The named parameters of the record's insert statement: ":" and the column's name.
template <IEntry Row>
SqlParameters insertParams(const Row& row);

/// Fills a record from an element of a template or an asset package. What is missing reads as 0 or empty.
template <class Row>
Row buildFromXML(const pugi::xml_node& element);

/// The record's stored fields on one line, as the trace shows a record: "id=7 swf=/stamps/7/a.svg icon=".
template <class Row>
std::string traceLine(const Row& row);

/// The number that a whole text spells, as ids in documents and the ids of packages are read; else 0.
int toId(std::string_view text);

}  // namespace varnelt::catalog
