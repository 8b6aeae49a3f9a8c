/*
 * Gathers the catalogue in memory, as archive entries and ready INSERT statements, and turns it
 * into two databases and a zip file in write. Each database joins the archive once it is built, so
 * the archive has to be serialized last.
 */
#include "packer/catalogue/catalogue_writer.h"

#include "packer/catalogue/source.h"

namespace varnelt::packer {

void CatalogueWriter::claim(int id) {
    if (id < 1 || id > MAX_ID) throw Defect("the id must lie between 1 and " + std::to_string(MAX_ID));
    if (!ids_.insert(id).second) throw Defect("the id " + std::to_string(id) + " is taken");
}

std::string CatalogueWriter::addFile(const std::string& path, Bytes bytes) {
    archive_.put("assets/" + path, std::move(bytes));
    return "/" + path;
}

void CatalogueWriter::addRow(const std::string& table, const SqlParameters& values) {
    std::string columns, placeholders;
    SqlParameters parameters;
    // The columns id and name give "(id, name) VALUES (:id, :name)". Names become part of the
    // statement as they are, while values are bound.
    for (const auto& [column, value] : values) {
        const std::string comma = columns.empty() ? "" : ", ";
        columns += comma + column;
        placeholders += comma + ":" + column;
        parameters.emplace(":" + column, value);
    }
    inserts_.push_back({"INSERT INTO " + table + " (" + columns + ") VALUES (" + placeholders + ")", parameters});
}

void CatalogueWriter::write(const Roots& roots) {
    writeDatabase(roots, "assets", inserts_);
    // This database gets its schema but no rows.
    writeDatabase(roots, "ugc", {});
    const Path file = roots.out / "assets/assets.zip";
    writeFile(file, blaming(file, [&] { return must(archive_.serialize()); }));
}

void CatalogueWriter::writeDatabase(const Roots& roots, const std::string& name, const std::vector<Insert>& inserts) {
    const Path schema = locate(roots, "catalogue/sql/" + name + ".sql");
    const Path file = roots.out / (name + ".db3");
    std::filesystem::create_directories(roots.out);
    // The tables and rows of an earlier run would otherwise still be there when the schema runs.
    std::filesystem::remove(file);
    blaming(schema, [&] {
        // A build step that is interrupted runs again, so nothing here has to wait for the disk.
        const auto database = must(Database::create(file, "PRAGMA synchronous = OFF;\n" + readText(schema)));
        // One transaction spares a commit for each row.
        must(database->execute("BEGIN"));
        for (const Insert& insert : inserts) must(database->execute(insert.statement, insert.parameters));
        must(database->execute("COMMIT"));
    });
    // Read after the lambda has let go of its database handle and the rows are committed.
    archive_.put(file.filename(), readFile(file));
}

}  // namespace varnelt::packer
