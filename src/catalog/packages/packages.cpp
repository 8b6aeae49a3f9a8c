/*
 * Runs one install or removal at a time and answers its callback after reload_ has answered. An
 * install goes round between two parts: the loader's COMPLETE starts the installer, which calls
 * back into the loader to unpack, and onZipInstalled then asks for the next zip or finishes. An
 * accepted job holds job_ until finish frees it, so each path through a job has to end there.
 */
#include "catalog/packages/packages.h"

#include <utility>

#include "catalog/db/assets_manager.h"
#include "platform/time/event_loop.h"

namespace varnelt::catalog {

Packages::Packages(AssetsManager& events, Connection assets, std::function<void(Callback<>)> reload)
    : events_(events), reload_(std::move(reload)), remover_(std::make_shared<PackageRemover>(assets)) {
    installer_->setConnection(std::move(assets));
    listen(*loader_, PackageLoaderEvent::COMPLETE, [this] {
        installer_->install(
            loader_->xml(), loader_->packageID(), loader_->name(),
            [this](const Callback<Result<void>>& unpacked) { loader_->unpack(unpacked); },
            pending([this](const Result<void>& installed) { onZipInstalled(installed); }));
    });
    listen(*loader_, PackageLoaderEvent::ERROR, [this](const Error& error) { finish(error); });
}

bool Packages::start(Job job, Callback<Result<void>> done) {
    if (job_ != Job::NONE) {
        // The refused caller gets its answer from the loop, and the running job's done_ is left
        // untouched.
        loop().post(done, Error{ErrorCode::Invalid, "Another package is being installed or removed"});
        return false;
    }
    job_ = job;
    done_ = std::move(done);
    return true;
}

void Packages::install(const pugi::xml_node& descriptor, std::string_view lastInstalled, Callback<Result<void>> done) {
    if (!start(Job::INSTALL, std::move(done))) return;
    // Checked before loading, because a loader with nothing to read counts as success below.
    if (!descriptor.child("zip")) {
        const std::string id = descriptor.attribute("id").value();
        return loop().post(pending([this, id] {
            finish(Error{ErrorCode::Invalid, "The package \"" + id + "\" lists no zip"});
        }));
    }
    loader_->load(descriptor, lastInstalled);
    // Every zip is in already.
    if (!loader_->hasZip()) loop().post(pending([this] { finish({}); }));
}

void Packages::onZipInstalled(const Result<void>& installed) {
    // The first failure ends the install; zips that went in before it stay installed.
    if (!installed) {
        return finish(Error{installed.error().code,
                            "Could not install " + loader_->currentZip() + ": " + installed.error().message});
    }
    if (!loader_->moreToLoad()) return finish({});
    // The event goes out before loadNext, which makes currentZip name the following zip.
    events_.dispatch(AssetManagerEvent::ZIP_INSTALLED, {loader_->currentZip()});
    loader_->loadNext();
}

void Packages::remove(std::string id, Callback<Result<void>> done) {
    if (!start(Job::REMOVE, std::move(done))) return;
    remover_->remove(std::move(id), pending([this](const Result<void>& removed) { finish(removed); }));
}

void Packages::finish(const Result<void>& outcome) {
    // The reload also runs after a failure, when earlier zips of the package may already have
    // added rows.
    reload_(pending([this, outcome] {
        const Job job = std::exchange(job_, Job::NONE);
        if (job == Job::REMOVE && outcome) events_.dispatch(AssetManagerEvent::PACKAGE_REMOVED);
        if (job == Job::INSTALL && outcome) events_.dispatch(AssetManagerEvent::PACKAGE_INSTALLED);
        if (job == Job::INSTALL && !outcome) events_.dispatch(AssetManagerEvent::PACKAGE_ERROR, outcome.error());
        std::exchange(done_, {})(outcome);
    }));
}

}  // namespace varnelt::catalog
