#pragma once

#include <functional>

#include "catalog/packages/package_installer.h"
#include "catalog/packages/package_loader.h"
#include "catalog/packages/package_remover.h"

namespace varnelt::catalog {

class AssetsManager;

/// Installs and removes asset packages for the `AssetsManager`, on its assets connection, and raises its package
/// events. One package is installed or removed at a time.
class Packages : public Object {
public:
    /// `reload` reads the catalogue's tables into their managers again, and calls back when it is done.
    Packages(AssetsManager& events, Connection assets, std::function<void(Callback<>)> reload);

    void install(const pugi::xml_node& descriptor, std::string_view lastInstalled, Callback<Result<void>> done);
    void remove(std::string id, Callback<Result<void>> done);

private:
    enum class Job { NONE, INSTALL, REMOVE };

    /// Whether the job may start now; if not, `done` is told so.
    bool start(Job job, Callback<Result<void>> done);
    void onZipInstalled(const Result<void>& installed);
    /// Reloads the managers, whatever the outcome: earlier zips may have been installed.
    void finish(const Result<void>& outcome);

    AssetsManager& events_;
    std::function<void(Callback<>)> reload_;
    std::shared_ptr<PackageLoader> loader_ = std::make_shared<PackageLoader>();
    std::shared_ptr<PackageInstaller> installer_ = std::make_shared<PackageInstaller>();
    std::shared_ptr<PackageRemover> remover_;
    Job job_ = Job::NONE;
    Callback<Result<void>> done_;
};

}  // namespace varnelt::catalog
