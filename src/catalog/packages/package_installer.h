#pragma once

#include <pugixml.hpp>

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/packages/sql_steps.h"

/// Turns the document of an asset package into rows of the assets database.
namespace varnelt::catalog {

/// The paths that a package's `config` gives its assets. In each template the first ":id" becomes the asset's id and
/// the first placeholder of its kind (":source", ":icon", ":square", ":tall", ":wide") the element's attribute; what
/// the config does not give is empty.
class PathResolver {
public:
    explicit PathResolver(const pugi::xml_node& config);

    std::string getTemplateSource(int id) const;
    std::string getTemplateThumb(int id) const;
    std::string getTemplatePreview(int id) const;
    std::string getFrameIcon(int id, std::string_view file) const;
    std::string getFrameSquare(int id, std::string_view file) const;
    std::string getFrameTall(int id, std::string_view file) const;
    std::string getFrameWide(int id, std::string_view file) const;
    std::string getStampSwf(int id, std::string_view file) const;
    std::string getStampIcon(int id, std::string_view file) const;
    std::string getFontSource(int id, std::string_view file) const;
    std::string getFontIcon(int id, std::string_view file) const;
    std::string getPatternSwf(int id, std::string_view file) const;
    std::string getPatternIcon(int id, std::string_view file) const;
    /// The fonts and patterns that come with presets, and the presets' icons.
    std::string getPresetFontSwf(int id, std::string_view file) const;
    std::string getPresetFontIcon(int id, std::string_view file) const;
    std::string getPresetPatternSwf(int id, std::string_view file) const;
    std::string getPresetPatternIcon(int id, std::string_view file) const;
    std::string getPresetIcon(int id, std::string_view file) const;

private:
    pugi::xml_node config() const { return config_.first_child(); }
    std::string expand(const pugi::xml_node& from, const char* attribute, int id, std::string_view placeholder = {},
                       std::string_view file = {}) const;

    pugi::xml_document config_;
};

/// The insert of each table that a package fills.
struct InsertStatement {
    static constexpr std::string_view pack = "INSERT INTO package (id,name) VALUES (:id,:name)";
    static constexpr std::string_view template_ =
        "INSERT INTO template (id, file, thumb, name, preview) VALUES (:id, :file, :thumb, :name,:preview)";
    static constexpr std::string_view frame =
        "INSERT INTO frame (id,square_swf,tall_swf,wide_swf,icon) VALUES (:id,:square_swf,:tall_swf,:wide_swf,:icon)";
    static constexpr std::string_view categoryFrames =
        "INSERT INTO cat_frames (id,parent_id,name) VALUES (:id,:parent_id,:name)";
    static constexpr std::string_view frameCategory = "INSERT INTO frame_category (aid,cid) VALUES (:aid,:cid)";
    static constexpr std::string_view stamp = "INSERT INTO stamp (id,swf,icon) VALUES (:id,:swf,:icon)";
    static constexpr std::string_view categoryStamps =
        "INSERT INTO cat_stamps (id,parent_id,name) VALUES (:id,:parent_id,:name)";
    static constexpr std::string_view stampCategory = "INSERT INTO stamp_category (aid,cid) VALUES (:aid,:cid)";
    static constexpr std::string_view font =
        "INSERT INTO font (id,swf,icon,ttf,name,offsetX,offsetY,offsetW,offsetH,leftSpace,rightSpace) VALUES "
        "(:id,:swf,:icon,:ttf,:name,:offsetX,:offsetY,:offsetW,:offsetH,:leftSpace,:rightSpace)";
    static constexpr std::string_view pattern =
        "INSERT INTO pattern (id,swf,icon,png,animated) VALUES (:id,:swf,:icon,:png,:animated)";
    static constexpr std::string_view preset = "INSERT INTO preset (id,xml,icon) VALUES (:id,:xml,:icon)";
    static constexpr std::string_view callout = "INSERT INTO callout (id,swf,icon,xml) VALUES (:id,:swf,:icon,:xml)";
    static constexpr std::string_view assetPackage =
        "INSERT INTO asset_package (aid,pid,type) VALUES (:aid,:pid,:type)";
};

/// Runs queued inserts one at a time, the one queued last first.
class MultipleInsert : public Object {
public:
    Connection connection;

    template <class Row>
    void add(std::string_view statement, const Row& row) {
        queue_.push_back({std::string(statement), insertParams(row)});
    }
    /// Answers once the queue is empty, after `COMPLETE`, or at the first insert that fails, after `ERROR`; that
    /// pair and those not yet run stay queued.
    void start(const Callback<Result<void>>& done);
    void clear() { queue_.clear(); }

private:
    struct Insert {
        std::string sql;
        SqlParameters parameters;
    };
    void runLast(const Callback<Result<void>>& done);

    std::vector<Insert> queue_;
};

struct PackageInstallerEvent {
    static constexpr Event<> INSTALL_COMPLETE{"PackageInstallerEvent.InstallComplete"};
};

/// Inserts the rows of one zip of a package: all of them, or, when one fails, none.
class PackageInstaller : public Object {
public:
    void setConnection(Connection connection) { insert_->connection = std::move(connection); }

    /// `xml` is the zip's package document, with `config` and `elements` below its root. `unpack` runs once the rows
    /// are in, before they are committed; its failure takes them out again. Raises `INSTALL_COMPLETE` before it
    /// answers with success.
    ///
    /// The package row and categories that the database already holds are not inserted again, so that the zips of
    /// one package and packages that share a category can be installed.
    void install(const pugi::xml_node& xml, std::string packageID, std::string name, const Step& unpack,
                 const Callback<Result<void>>& done);

private:
    struct Known {
        bool package = false;
        std::set<int> stampCategories;
        std::set<int> frameCategories;
    };

    void readKnown(const Callback<Result<Known>>& done);
    void queue(const Known& known);

    pugi::xml_document xml_;
    std::string packageID_;
    std::string name_;
    std::shared_ptr<MultipleInsert> insert_ = std::make_shared<MultipleInsert>();
};

}  // namespace varnelt::catalog
