#pragma once

#include <memory>
#include <set>
#include <string>

#include "packer/packer.h"
#include "platform/storage/database.h"
#include "platform/storage/zip_archive.h"

namespace varnelt::packer {

/// Collects the catalogue's files and rows. Nothing reaches the app folder before `write`.
class CatalogueWriter {
public:
    /// Ids above this are left to the assets that come inside template packages.
    static constexpr int MAX_ID = 9999;

    /// Reserves `id`. One that another asset has, of whatever kind, is a `Defect`.
    void claim(int id);

    /// Adds a file under the assets folder, and returns its path as rows store it.
    std::string addFile(const std::string& path, Bytes bytes);
    /// `values` are named after their columns, without a colon.
    void addRow(const std::string& table, const SqlParameters& values);

    /// Makes both databases and the archive, which holds the databases too.
    void write(const Roots& roots);

private:
    struct Insert {
        std::string statement;
        SqlParameters parameters;
    };

    void writeDatabase(const Roots& roots, const std::string& name, const std::vector<Insert>& inserts);

    std::set<int> ids_;
    std::vector<Insert> inserts_;
    ZipArchive archive_;
};

}  // namespace varnelt::packer
