#include "tools/save/save_command.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <new>
#include <set>

#include "canvas/canvas/canvas.h"
#include "canvas/viewport/viewport.h"
#include "catalog/asset_manager_proxy.h"
#include "catalog/config.h"
#include "catalog/content/saved_pictures.h"
#include "catalog/db/package_verdicts.h"
#include "context/analytics.h"
#include "context/context.h"
#include "context/notifications.h"
#include "context/stores/static_vars.h"
#include "document/crop_view_proxy.h"
#include "document/editor_proxy.h"
#include "document/layers/mask_layer_model.h"
#include "document/template.h"
#include "document/template_loader_proxy.h"
#include "document/template_proxy.h"
#include "document/writers/template_xml_generator.h"
#include "document/writers/template_zip_generator.h"
#include "editor/editor_view.h"
#include "editor/layers/layers_panel.h"
#include "editor/menu/main_menu_mediator.h"
#include "platform/core/arithmetic.h"
#include "platform/core/digest.h"
#include "platform/core/trace.h"
#include "platform/display/stage.h"
#include "platform/host/device.h"
#include "platform/host/services.h"
#include "platform/runtime.h"
#include "platform/storage/file_lock.h"
#include "platform/storage/file_system.h"
#include "platform/time/event_loop.h"
#include "tools/save/generators.h"
#include "ui/dialogs/dialogs.h"
#include "ui/dialogs/error_display.h"

namespace varnelt::tools {
namespace {

using document::LayerModelType;
using ui::ErrorDisplay;

constexpr std::string_view DEFAULT_TITLE = "My Zumbo Image";
constexpr std::string_view CANCEL = "Cancel";
constexpr const char* STAGING_ENDING = ".saving";
/// Where fresh ids of user cutouts begin.
constexpr int FIRST_FRESH_ID = 50000;

/// The canvas, as the editor's canvas mediator holds it.
using ViewportHolder = mvc::ViewMediator<canvas::Viewport>;
constexpr std::string_view VIEWPORT_MEDIATOR = "ViewportMediator";

std::string renderingText(int frame, int frames) {
    return "Rendering frame " + std::to_string(frame) + " of " + std::to_string(frames);
}

}  // namespace

/// The files of one picture, by name, in the order that they are written.
struct SaveCommand::PictureFiles {
    std::vector<std::pair<std::string, Bytes>> files;
    /// Of the picture files, without the package.
    int size = 0;
    int width = 0, height = 0;
    bool animated = false;
    int frames = 0;
    int framerate = 0;

    void add(std::string name, Bytes bytes, bool counted = true) {
        if (counted) size += int(bytes.size());
        files.emplace_back(std::move(name), std::move(bytes));
    }
};

void showLayersStrip(bool shown) {
    if (const auto strip = editor::LayersPanelView::instance()) strip->setVisible(shown);
}

/// The one save that runs, while it runs.
struct SaveUnderWay {
    std::weak_ptr<SaveCommand> save;
};

std::shared_ptr<SaveCommand> SaveCommand::underWay() {
    return runtime().instanceOf<SaveUnderWay>().save.lock();
}

Path SaveCommand::stagingFolder(const Path& pictureFolder) {
    return pictureFolder.parent_path() / ("." + pictureFolder.filename().string() + STAGING_ENDING);
}

namespace {

/// How long a save waits for another copy that is making or clearing a staging folder: moments, unless that one hangs.
constexpr std::chrono::milliseconds STAGING_PATIENCE{2000};

/// Staging folders are made and cleared only under the lock of the folder that holds them, so that no other copy of
/// the app finds a new one before its save holds it.
Result<FileLock> holdPictures(const Path& pictures) {
    Result<FileLock> held = FileLock::take(pictures, STAGING_PATIENCE);
    if (!held && held.error().code == ErrorCode::Unavailable) {
        return Error{ErrorCode::Unavailable, "Another copy of the app keeps " + pictures.string() + " locked"};
    }
    return held;
}

/// A name for a staging folder that could not be removed, which the staging folders' clearing still finds.
Path asideOf(const Path& staging) {
    const std::string name = staging.filename().string();
    const std::string stem = name.substr(0, name.size() - std::string_view(STAGING_ENDING).size());
    for (int count = 1;; ++count) {
        Path aside = staging.parent_path() / (stem + "." + std::to_string(count) + STAGING_ENDING);
        if (!files().exists(aside)) return aside;
    }
}

/// Deletes the staging folders that nobody holds; for one who holds `pictures`.
void clearUnheld(const Path& pictures) {
    // A running save holds the lock on its staging folder, in this copy of the app or in another. One that nobody
    // holds is what a kill left: new files that never took their folder's place, or the old files of an overwrite
    // that did. Neither is anyone's picture.
    for (const Path& path : files().list(pictures).orEmpty()) {
        const std::string name = path.filename().string();
        if (!name.starts_with('.') || !name.ends_with(STAGING_ENDING)) continue;
        const Result<FileLock> unowned = FileLock::take(path);
        if (!unowned) continue;
        if (auto removed = files().removeWorkingFolder(path); !removed) {
            trace("Save: cannot remove a staging folder that an earlier save left: " + removed.error().message);
        }
    }
}

}  // namespace

void SaveCommand::clearStagingFolders(const Path& pictures) {
    if (!files().isFolder(pictures)) return;
    const Result<FileLock> held = holdPictures(pictures);
    if (!held) return trace("Save: " + held.error().message);
    clearUnheld(pictures);
}

void SaveCommand::execute(const SaveRequest& request) {
    try {
        start(request);
    } catch (const std::bad_alloc&) {
        fail(canvas::SAVE_OUT_OF_MEMORY);
    }
}

void SaveCommand::start(const SaveRequest& request) {
    const auto store = proxy<document::TemplateProxy>();
    const auto holder = facade().retrieveMediator<ViewportHolder>(VIEWPORT_MEDIATOR);
    const auto editorInputs = proxy<document::EditorProxy>();
    const auto crop = proxy<document::CropViewProxy>();
    if (!store || !store->document() || !holder || !editorInputs || !crop || !crop->getData().cropLayerModel) {
        return trace("Save: the editor is not open");
    }
    // Whatever is under way ends when the editor closes.
    belongsTo(store->scope());
    // Memory that runs out in any step of the save fails it, as a picture past the bounds would.
    scope().whenMemoryRunsOut([this] { fail(canvas::SAVE_OUT_OF_MEMORY); });
    viewport_ = holder->getViewComponent();
    request_ = request;
    // Only the picture that was opened again can be overwritten.
    request_.edit = request.edit && editorInputs->zeVevuz && editorInputs->zeVevuz->gid() == request.gid;
    const auto pictures = proxy<catalog::VaRidevoAssetsProxy>();
    if (!request_.edit && pictures && pictures->getModelByGid(request.gid)) {
        return fail({ErrorCode::Invalid, request.gid + " is another picture's"});
    }
    // What a save writes must open again. Adding refuses what would take the picture past the bounds, but a layer
    // stretched far enough can still do it: the user is told, and nothing is written.
    if (const Result<void> room = store->admits({}); !room) {
        trace("Save: " + room.error().message);
        backToEditor();
        return ErrorDisplay::show(ErrorDisplay::PICTURE_TOO_LARGE_TO_SAVE);
    }

    runtime().instanceOf<SaveUnderWay>().save = weak<SaveCommand>();
    showLayersStrip(false);
    context::TA::event("editor save", "saving");
    startTime_ = loop().now();
    stage().setQuality(RenderQuality::High);

    document::Template& document = *store->document();
    const bool animated = viewport_->currentCanvas() && viewport_->currentCanvas()->animated();
    giveUserCutoutsFreshIds(document);
    for (const auto& layer : document.layers) {
        if (layer->type() == LayerModelType::MASK) static_cast<document::MaskLayerModel&>(*layer).highQuality = true;
        context::TA::event("editor save", "assets",
                           std::string(document::nameOf(layer->type())) + " id:" + std::to_string(layer->layerID));
    }
    title_ = editorInputs->title.empty() ? std::string(DEFAULT_TITLE) : editorInputs->title;

    const auto loader = proxy<document::TemplateLoaderProxy>();
    packageWriter_ = std::make_shared<document::TemplateZIPGenerator>(
        store->document(), document::TemplateXMLGenerator::generate(document, request_.gid, title_),
        loader ? loader->zipLoader() : catalog::PackageZip{}, editorInputs->extension);

    if (animated) framesCount_ = viewport_->currentCanvas()->frames();
    ui::ModalLoadingView& box = ui::loadingBox();
    box.show(animated ? renderingText(1, framesCount_) : "Saving", {std::string(CANCEL)});
    listen(box, ui::ModalDialogEvent::BUTTON_CLICK, [this](const std::string&) { cancel(); });
    setEditorTouches(false);

    // What the save makes, here and in all that it starts, is charged to the picture, to the save's allowance; a
    // charge past it that nobody catches fails the save as memory that runs out does.
    const std::shared_ptr<Account>& account = store->account();
    account->begin(document::PictureAllowance::saving());
    account->setRefusal([save = weak<SaveCommand>()] {
        if (const auto self = save.lock()) self->fail(canvas::SAVE_OUT_OF_MEMORY);
    });
    const Charging charging(account);
    const auto& output = *crop->getData().cropLayerModel;
    try {
        viewport_->createSaveCanvas(output.imageWidth, output.imageHeight,
                                    pending([this](const Result<std::shared_ptr<canvas::SaveCanvas>>& canvas) {
                                        if (!canvas) return fail(canvas.error());
                                        render(*canvas);
                                    }));
    } catch (const std::bad_alloc&) {
        fail(canvas::SAVE_OUT_OF_MEMORY);
    }
}

void SaveCommand::render(const std::shared_ptr<canvas::SaveCanvas>& canvas) {
    if (canvas->animated()) {
        canvas->resume();
        animatedGenerator_ = std::make_shared<AnimatedGenerator>(canvas);
        listen(*animatedGenerator_, AnimatedGenerator::FRAME_COMPLETE, [this](const std::string& written) {
            ui::loadingBox().setText(renderingText(std::stoi(written) + 1, framesCount_));
        });
        listen(*animatedGenerator_, AnimatedGenerator::ANIMATION_COMPLETE,
               [] { ui::loadingBox().setText("Saving files"); });
        animatedGenerator_->start(pending([this](const Result<void>& rendered) { animationRendered(rendered); }));
        return;
    }
    // A picture within the bounds may still not fit in what memory is left: that fails the save, as the bounds would.
    try {
        stillGenerator_ = std::make_shared<StaticGenerator>(canvas);
    } catch (const std::bad_alloc&) {
        return fail(canvas::SAVE_OUT_OF_MEMORY);
    }
    stillGenerator_->start(pending([this](const Result<void>& rendered) {
        if (!rendered) return fail(rendered.error());
        packageWriter_->generate(pending([this](Result<Bytes> package) {
            if (!package) return fail(package.error());
            package_ = std::move(*package);
            stillRendered();
        }));
    }));
}

void SaveCommand::giveUserCutoutsFreshIds(document::Template& document) {
    std::set<int> used;
    for (const auto& layer : document.layers) used.insert(layer->layerID);
    const auto isUserCutout = [](const auto& layer) { return layer->type() == LayerModelType::USER_CUTOUT; };

    for (auto at = document.layers.begin(); at != document.layers.end(); ++at) {
        document::LayerModel& layer = **at;
        if (!isUserCutout(*at) || layer.layerID != layer.originalID()) continue;
        // Copies of one cutout leave with one id: the first copy's.
        const auto earlier = std::find_if(document.layers.begin(), at, [&](const auto& other) {
            return isUserCutout(other) && other->originalID() == layer.originalID();
        });
        if (earlier != at) {
            layer.layerID = (*earlier)->layerID;
            continue;
        }
        int fresh = 0;
        do {
            fresh = FIRST_FRESH_ID + toInt(runtime().random() * double(INT_MAX - FIRST_FRESH_ID));
        } while (used.contains(fresh));
        used.insert(fresh);
        layer.layerID = fresh;
    }
}

void SaveCommand::stillRendered() {
    const StaticGenerator& generator = *stillGenerator_;
    PictureFiles picture{.width = generator.width(), .height = generator.height()};
    picture.add(request_.name + ".jpg", generator.realImage());
    picture.add(request_.name + "_preview.jpg", generator.previewImage());
    picture.add(request_.name + "_tn.jpg", generator.thumbImage());
    // The app wrote this package: opened again, it needs no trial, unless its file has changed meanwhile.
    if (const auto assets = proxy<catalog::AssetManagerProxy>()) {
        catalog::PackageVerdicts::keep(assets->assetManager().connectionUGC(), sha256Hex(*package_),
                                       catalog::PackageVerdict::Opens,
                                       runtime().scope().pending([](const Result<void>& kept) {
                                           if (!kept)
                                               trace("Save: the package's digest is not kept: " + kept.error().message);
                                       }));
    }
    picture.add(request_.name + ".zip", std::move(*package_), false);
    commit(picture);
}

void SaveCommand::animationRendered(const Result<void>& rendered) {
    if (!rendered) return fail(rendered.error());
    const AnimatedGenerator& generator = *animatedGenerator_;
    PictureFiles picture{.width = generator.width(),
                         .height = generator.height(),
                         .animated = true,
                         .frames = generator.numFrames(),
                         .framerate = generator.framerate()};
    picture.add(request_.name + ".gif", generator.gif());
    picture.add(request_.name + ".jpg", generator.realImageTilemap());
    picture.add(request_.name + "_preview.jpg", generator.previewImageTilemap());
    picture.add(request_.name + "_tn.jpg", generator.thumbImage());
    // The files are written on a frame of their own, apart from the turn that brought the last encoding.
    loop().nextFrame(pending([this, picture = std::move(picture)]() mutable { commit(picture); }));
}

void SaveCommand::commit(const PictureFiles& picture) {
    // From here on the save finishes or fails by itself; a cancel would come too late to undo it.
    committing_ = true;
    unlisten(ui::loadingBox(), ui::ModalDialogEvent::BUTTON_CLICK);
    const auto folder = writeFolder(picture);
    if (!folder) return fail(folder.error());

    const auto editorInputs = proxy<document::EditorProxy>();
    if (request_.edit) {
        // An overwrite keeps the row as it was: title, size, pixel size and date.
        return recorded(editorInputs->zeVevuz->zeVevuz(), *folder);
    }
    const auto assets = proxy<catalog::AssetManagerProxy>();
    if (!assets || !assets->vaRidevoManager()) {
        if (auto removed = files().remove(*folder); !removed) trace("Save: " + removed.error().message);
        return fail({ErrorCode::Unavailable, "The picture store is not open"});
    }
    catalog::ZeVevuz row{.gid = request_.gid,
                         .name = request_.name,
                         .title = title_,
                         .width = picture.width,
                         .height = picture.height,
                         .type = editorInputs ? editorInputs->zumboType : catalog::ZeVevuzType::PHOTO,
                         .size = picture.size,
                         .animated = picture.animated,
                         .frames = picture.frames,
                         .framerate = picture.framerate};
    assets->assetManager().insertZeVevuz(row, pending([this, folder = *folder](Result<catalog::ZeVevuz> inserted) {
                                             if (!inserted) {
                                                 // Without its row the folder is nobody's.
                                                 if (auto removed = files().remove(folder); !removed)
                                                     trace("Save: " + removed.error().message);
                                                 return fail(inserted.error());
                                             }
                                             if (const auto pictures = proxy<catalog::VaRidevoAssetsProxy>())
                                                 pictures->add(*inserted);
                                             recorded(*inserted, folder);
                                         }));
}

Result<Path> SaveCommand::writeFolder(const PictureFiles& files) {
    auto folder = catalog::Config::resolveMyOstrikDir(request_.gid);
    if (!folder) return folder.error();
    const Path staging = stagingFolder(*folder);
    FileSystem& disk = varnelt::files();
    // Held until the staging folder is gone, so that no other save takes it for a kill's leftovers.
    std::optional<FileLock> owned;
    bool another = false;
    const auto written = [&]() -> Result<void> {
        if (auto made = disk.makeFolders(folder->parent_path()); !made) return made;
        std::optional<FileLock> pictures;
        if (Result<FileLock> held = holdPictures(folder->parent_path()); held) {
            pictures.emplace(std::move(*held));
        } else {
            return held.error();
        }
        clearUnheld(folder->parent_path());
        // One that is there still, and that nobody holds, could not be removed. What it holds must not become this
        // picture's, so it goes aside, for a later save to clear.
        if (disk.isFolder(staging)) {
            if (const Result<FileLock> left = FileLock::take(staging); left) {
                const Path aside = asideOf(staging);
                trace("Save: putting aside as " + aside.filename().string() + " a staging folder that stays");
                if (auto moved = disk.rename(staging, aside); !moved) return moved;
            }
        }
        Result<FileLock> lock = Error{ErrorCode::NotFound, staging.string()};
        // Another save of this very picture may move its staging folder into place between the two steps.
        for (int tries = 0; tries < 3 && !lock && lock.error().code == ErrorCode::NotFound; ++tries) {
            if (auto made = disk.makeFolders(staging); !made) return made;
            lock = FileLock::take(staging);
        }
        pictures.reset();
        another = !lock && lock.error().code == ErrorCode::Unavailable;
        if (another) return Error{ErrorCode::Unavailable, "Another save is writing " + folder->string()};
        if (!lock) return lock.error();
        owned.emplace(std::move(*lock));
        for (const auto& [name, bytes] : files.files) {
            if (auto file = disk.writeAtomically(staging / name, bytes); !file) return file;
        }
        if (!disk.exists(*folder)) return disk.rename(staging, *folder);
        if (request_.edit) return disk.exchange(staging, *folder);
        // A new picture's folder that is there already has no row: a kill came between an earlier save's files and
        // its row. That is a finished picture, so it stays, and this save does not take its place.
        return Error{ErrorCode::Invalid, folder->string() + " is there already"};
    }();
    // After an exchange it holds the old files, in a folder that may have been made read-only; after a failure, the
    // partial new ones. Unless another save owns it. What is left, the next save clears or puts aside.
    if (!another) {
        if (auto removed = disk.removeWorkingFolder(staging); !removed) {
            trace("Save: cannot remove the staging folder, which the next save clears: " + removed.error().message);
        }
    }
    if (!written) return written.error();
    return *folder;
}

void SaveCommand::recorded(const catalog::ZeVevuz& row, const Path& folder) {
    const context::StaticVars& vars = context::StaticVars::instance();
    context::TA::event("editor save", "image type", vars.templateImageType);
    context::TA::event("editor save", "template", "id:" + std::to_string(vars.templateId));
    context::TA::time("editor save complete", loop().now() - startTime_);
    Result<void> copied;
    try {
        copied = copyToPublicFolder(row, folder);
    } catch (const std::bad_alloc&) {
        copied = Error{ErrorCode::TooLarge, "memory ran out copying the picture"};
    }

    releaseGenerators();
    runtime().instanceOf<SaveUnderWay>().save.reset();
    sendNotification(context::EDITOR_TO_GALLERY, {row.gid});
    ui::loadingBox().hide();
    if (!copied) {
        trace("Save: " + copied.error().message);
        ErrorDisplay::showMisc("The picture is saved, but it could not be copied to the " + std::string(PUBLIC_FOLDER) +
                               " folder.");
    }
}

Result<void> SaveCommand::copyToPublicFolder(const catalog::ZeVevuz& row, const Path& folder) {
    const Path publicFolder = catalog::Config::publicDir();
    Path from = folder / (row.name + (row.animated ? ".gif" : ".jpg"));
    Path to = publicFolder / (row.name + ".gif");
    if (!row.animated) {
        const int seconds = roundHalfUp(double(loop().clock().epochMilliseconds()) / 1000);
        to = publicFolder / (row.name + "_" + std::to_string(seconds) + ".jpg");
    }
    if (auto made = files().makeFolders(publicFolder); !made) return made;
    if (auto copied = files().copy(from, to); !copied) return copied;
    if (const auto& launcher = host().launcher) launcher->announcePicture(to);
    return {};
}

void SaveCommand::cancelNow() {
    ending_ = true;
    cancel();
}

void SaveCommand::cancel() {
    if (committing_) return;
    context::TA::event("editor save", "cancel");
    context::TA::time("editor save cancel", loop().now() - startTime_);
    backToEditor();
}

void SaveCommand::fail(const Error& error) {
    trace("Save: " + error.message);
    backToEditor();
    // A picture that memory cannot hold is refused as one past the bounds is.
    if (error.code == ErrorCode::TooLarge) return ErrorDisplay::showMisc(context::EditorErrorMessage::TOO_LARGE);
    ErrorDisplay::showSavingError(error);
}

void SaveCommand::backToEditor() {
    // The editor's own allowance again, whatever this save spent of the save's.
    if (const auto store = proxy<document::TemplateProxy>()) store->resumeEditing();
    showLayersStrip(true);
    if (packageWriter_) packageWriter_->cancel();
    packageWriter_.reset();
    unlisten(ui::loadingBox());
    ui::loadingBox().hide();
    sendNotification(editor::MainMenuMediator::SHOW_TYPE, {0});
    releaseGenerators();
    setEditorTouches(true);
    if (viewport_ && !ending_) {
        // A drawing that fails says so itself, and the editor goes on; so does the rest of the way back.
        if (const auto store = proxy<document::TemplateProxy>()) {
            store->redrawWhole([this] { viewport_->restore(); });
        } else {
            viewport_->restore();
        }
    }
    runtime().instanceOf<SaveUnderWay>().save.reset();
    // Nothing of this save is left to answer.
    scope().cancel();
}

void SaveCommand::releaseGenerators() {
    if (animatedGenerator_) {
        animatedGenerator_->stop();
        unlisten(*animatedGenerator_);
        animatedGenerator_->destroy();
        animatedGenerator_.reset();
    }
    if (stillGenerator_) stillGenerator_->destroy();
    stillGenerator_.reset();
}

void SaveCommand::setEditorTouches(bool enabled) {
    if (const auto editor = mediator<editor::EditorMediator>()) editor->view().setTouchChildren(enabled);
}

}  // namespace varnelt::tools
