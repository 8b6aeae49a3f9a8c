/*
 * Deletes saved pictures and cutouts for the page and for the previews. Each command asks first,
 * then deletes the database rows, and touches the disk only once that has worked, so a failed row
 * delete leaves the files alone. The models leave their proxy after the files, and notifications
 * then tell the page, and for a single delete an open preview, to follow. Most steps run in
 * callbacks, so a command keeps its item, its kind and its queue in members. The mark on a model
 * ties the steps together: it names what goes, and it is taken back when a single delete fails.
 */
#include <algorithm>

#include "catalog/asset_manager_proxy.h"
#include "catalog/config.h"
#include "catalog/db/assets_manager.h"
#include "context/analytics.h"
#include "gallery/my_stuff/my_stuff.h"
#include "gallery/previews/previews.h"
#include "platform/core/trace.h"
#include "platform/storage/file_system.h"
#include "ui/dialogs/dialogs.h"
#include "ui/dialogs/error_display.h"

namespace varnelt::gallery {
namespace {

using catalog::Config;
using context::TA;

// Shown when the row delete fails, before any file is touched.
constexpr std::string_view ROWS_FAILED = "The items could not be deleted. Nothing was changed.";
// Shown last, when the items have already left the lists: a file left on disk does not bring its
// item back.
constexpr std::string_view FILES_FAILED = "Some files could not be deleted.";

/// What the deletes share: the question, and the files going one after another.
class DeleteCommand : public mvc::Command {
protected:
    catalog::AssetsManager& assets() const { return proxy<catalog::AssetManagerProxy>()->assetManager(); }

    void askFirst(std::string question, const std::function<void()>& confirmed) {
        // The answer is compared with plain "OK", without the suffix of the label. Any other
        // answer ends the command with nothing changed. `confirmed` is captured by copy, because
        // the answer comes after this method has returned.
        ui::dialog().ask(std::move(question), {"Cancel", "OK:b"}, pending([confirmed](const std::string& button) {
                             if (button == "OK") confirmed();
                         }));
    }

    /// Deletes the files and folders one at a time, the last first. One that fails is counted and the others go on;
    /// one that is not there counts as deleted.
    void deleteInTurn(std::vector<Path> queue, std::function<void(const Path&)> each, std::function<void(int)> done) {
        // The run lives in members because next() carries on from callback to callback. A second
        // call before `done` would overwrite the first one's queue, so a command has one run at a
        // time.
        queue_ = std::move(queue);
        each_ = std::move(each);
        done_ = std::move(done);
        failures_ = 0;
        next();
    }

    static void addPath(std::vector<Path>& queue, const Result<Path>& path) {
        // A path that cannot be resolved is traced and left out, so it never adds to the failures.
        if (path)
            queue.push_back(*path);
        else
            trace("Delete: " + path.error().message);
    }

private:
    // Takes one path, and calls itself again when its removal has been answered. With three paths
    // of which the second fails, `each_` runs three times and `done_` gets 1. An empty queue goes
    // straight to `done_` with 0.
    void next() {
        if (queue_.empty()) return done_(failures_);
        const Path path = queue_.back();
        queue_.pop_back();
        files().remove(path, pending([this, path](const Result<void>& removed) {
                           if (!removed) {
                               ++failures_;
                               trace("Delete: " + removed.error().message);
                           }
                           each_(path);
                           next();
                       }));
    }

    std::vector<Path> queue_;
    std::function<void(const Path&)> each_;
    std::function<void(int)> done_;
    int failures_ = 0;
};

/// Deletes what is marked on a MY STUFF page: the rows first, then the files.
class ZeVevuzDeleteSlectedCommand : public DeleteCommand {
public:
    void execute() {
        // Kept for the later callbacks, which choose the proxy, the paths and the table by it.
        cutouts_ = sentAs(CUTOUTS_TAB_DELETE_MARKED);
        askFirst("Are you sure you want to delete the selected items?", [this] { confirmed(); });
    }

private:
    void confirmed() {
        std::vector<std::string> gids;
        std::vector<Path> queue;
        if (cutouts_) {
            for (const auto& cutout : proxy<catalog::CutoutAssetsProxy>()->markedForDelete()) {
                gids.push_back(cutout->gid());
                // A cutout is two files, the image and its icon, so it puts up to two paths in the
                // queue; a picture below is one folder.
                addPath(queue, Config::resolveCutout(cutout->gid()));
                addPath(queue, Config::resolveCutoutIcon(cutout->gid()));
            }
        } else {
            for (const auto& picture : proxy<catalog::VaRidevoAssetsProxy>()->markedForDelete()) {
                gids.push_back(picture->gid());
                addPath(queue, Config::resolveMyOstrikDir(picture->gid()));
            }
        }
        // Nothing is marked: stops before the loading box is shown, as no callback would come to
        // hide it.
        if (gids.empty()) return;
        // One picture gives "single from list"; three pictures, or any number of cutouts, give
        // "multiple from list".
        const std::string action = (!cutouts_ && gids.size() == 1 ? "single" : "multiple") + std::string(" from list");
        // The queue and the action are copied into the callback, which runs when these locals are
        // gone.
        const auto rowsDeleted = pending([this, queue, action](const Result<void>& deleted) {
            if (!deleted) {
                // The rows are there still, and so are the items, their files and their marks.
                trace("Delete: " + deleted.error().message);
                ui::loadingBox().hide();
                return ui::ErrorDisplay::showMisc(std::string(ROWS_FAILED));
            }
            deleteInTurn(
                queue,
                [this, action](const Path&) { TA::event(cutouts_ ? "delete cutout" : "delete myzumbo", action); },
                [this](int failures) { finished(failures); });
        });
        cutouts_ ? assets().deleteCutouts(gids, rowsDeleted) : assets().deleteVaRidevo(gids, rowsDeleted);
        ui::loadingBox().show("Deleting");
    }

    void finished(int failures) {
        // The models leave the proxy before the notification. The page answers it by counting what
        // is left to decide on its empty text, and the pictures' page counts the proxy's own list.
        cutouts_ ? proxy<catalog::CutoutAssetsProxy>()->removeMarked()
                 : proxy<catalog::VaRidevoAssetsProxy>()->removeMarked();
        ui::loadingBox().hide();
        sendNotification(VA_RIDEVO_VIEW_REMOVE_DELETED);
        if (failures > 0) ui::ErrorDisplay::showMisc(std::string(FILES_FAILED));
    }

    bool cutouts_ = false;
};

/// A single delete acts on its own item alone: marks pending on the page are let go first.
template <class Models>
void clearMarks(const Models& models) {
    for (const auto& model : models) model->setToDelete(false);
}

/// Deletes the picture in view in its preview: its row, and then its folder.
class ZeVevuzDeleteSingleCommand : public DeleteCommand {
public:
    void execute(const std::shared_ptr<catalog::ZeVevuzModel>& picture) {
        picture_ = picture;
        askFirst("Are you sure you want to delete this items?", [this] { confirmed(); });
    }

private:
    void confirmed() {
        // Clearing comes first, as it would wipe the mark of this picture too. The mark is what
        // the page later finds the cell by.
        clearMarks(proxy<catalog::VaRidevoAssetsProxy>()->all());
        picture_->setToDelete(true);
        assets().deleteVaRidevo({picture_->gid()},
                                pending([this](const Result<void>& deleted) { rowDeleted(deleted); }));
        ui::loadingBox().show("Deleting");
    }

    void rowDeleted(const Result<void>& deleted) {
        if (!deleted) {
            trace("Delete: " + deleted.error().message);
            // The picture stays, so its mark must not: a later delete of marked items would take
            // it along. Marks cleared in confirmed() are not put back.
            picture_->setToDelete(false);
            ui::loadingBox().hide();
            return ui::ErrorDisplay::showMisc(std::string(ROWS_FAILED));
        }
        TA::event("delete myzumbo", "single from details");
        std::vector<Path> queue;
        addPath(queue, Config::resolveMyOstrikDir(picture_->gid()));
        // The queue holds one folder at most. If its path could not be resolved the queue is
        // empty, and finished(0) runs at once.
        deleteInTurn(
            queue, [](const Path&) {}, [this](int failures) { finished(failures); });
    }

    void finished(int failures) {
        ui::loadingBox().hide();
        // The preview may have closed while the files were going, so it is told only if its
        // mediator is registered. The picture is disposed last because both notifications still
        // hand it over.
        if (facade().hasMediator(PreviewZeVevuzMediator::NAME)) {
            sendNotification(PREVIEW_DELETE_CURRENT, picture_);
        }
        proxy<catalog::VaRidevoAssetsProxy>()->removeZeVevuz(*picture_);
        sendNotification(VA_RIDEVO_DELETE_ZE_VEVUZ, picture_);
        picture_->dispose();
        if (failures > 0) ui::ErrorDisplay::showMisc(std::string(FILES_FAILED));
    }

    std::shared_ptr<catalog::ZeVevuzModel> picture_;
};

/// Deletes the cutout in view in its preview: its row first, so that a failure leaves it whole, then its files.
class CutoutDeleteSingleCommand : public DeleteCommand {
public:
    void execute(const std::shared_ptr<CutoutModel>& cutout) {
        cutout_ = cutout;
        askFirst("Are you sure you want to delete this items?", [this] { confirmed(); });
    }

private:
    void confirmed() {
        const auto store = proxy<catalog::CutoutAssetsProxy>();
        // The marks must be down to this one cutout, since rowDeleted() ends with removeMarked(),
        // which goes by marks and not by a given item.
        clearMarks(store->ugc());
        cutout_->setToDelete(true);
        assets().deleteCutouts({cutout_->gid()}, pending([this](const Result<void>& deleted) { rowDeleted(deleted); }));
    }

    void rowDeleted(const Result<void>& deleted) {
        if (!deleted) {
            trace("Delete: " + deleted.error().message);
            cutout_->setToDelete(false);
            return ui::ErrorDisplay::showMisc(std::string(ROWS_FAILED));
        }
        TA::event("delete cutout", "single from preview");
        int failures = 0;
        for (const Result<Path>& file :
             {Config::resolveCutout(cutout_->gid()), Config::resolveCutoutIcon(cutout_->gid())}) {
            // Removed directly, without the queue. Unlike in addPath(), a path that cannot be
            // resolved counts as a failure here.
            const Result<void> removed = file ? files().remove(*file) : Result<void>(file.error());
            if (!removed) {
                ++failures;
                trace("Delete: " + removed.error().message);
            }
        }
        // Done before the page is notified, because the page then fetches a fresh list from this
        // proxy.
        proxy<catalog::CutoutAssetsProxy>()->removeMarked();
        if (facade().hasMediator(PreviewZeVevuzMediator::NAME)) sendNotification(PREVIEW_DELETE_CURRENT, cutout_);
        sendNotification(VA_RIDEVO_DELETE_CUTOUT, cutout_);
        cutout_->dispose();
        if (failures > 0) ui::ErrorDisplay::showMisc(std::string(FILES_FAILED));
    }

    std::shared_ptr<CutoutModel> cutout_;
};

}  // namespace

void registerMyStuff(mvc::Facade& facade) {
    // One class serves both pages and tells them apart by the notification that started it.
    facade.registerCommand<ZeVevuzDeleteSlectedCommand>(VA_RIDEVO_TAB_DELETE_MARKED);
    facade.registerCommand<ZeVevuzDeleteSlectedCommand>(CUTOUTS_TAB_DELETE_MARKED);
    facade.registerCommand<ZeVevuzDeleteSingleCommand>(ZE_VEVUZ_PREVIEW_DELETE);
    facade.registerCommand<CutoutDeleteSingleCommand>(CUTOUTS_PREVIEW_DELETE);
    registerPreviews(facade);
}

}  // namespace varnelt::gallery
