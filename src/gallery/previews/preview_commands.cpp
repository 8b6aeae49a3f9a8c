#include "catalog/config.h"
#include "context/analytics.h"
#include "context/resources/loader_context.h"
#include "document/editor_proxy.h"
#include "document/package/theme.h"
#include "gallery/previews/previews.h"
#include "platform/core/trace.h"
#include "platform/host/device.h"
#include "platform/host/services.h"
#include "platform/image/codecs.h"
#include "platform/storage/file_system.h"
#include "platform/storage/zip_archive.h"
#include "ui/dialogs/dialogs.h"
#include "ui/dialogs/error_display.h"

namespace varnelt::gallery {
namespace {

using context::TA;

/// Opens a preview over MY STUFF, unless one is open.
template <class Screen>
void openPreview(mvc::Facade& facade, std::shared_ptr<Screen> screen) {
    galleryRoot(facade).addView(screen);
    facade.registerMediator(std::make_shared<PreviewZeVevuzMediator>(screen));
    screen->zoomIn();
}

struct VaRidevOelectCommand : mvc::Command {
    void execute(const PictureSelection& selection) {
        if (facade().hasMediator(PreviewZeVevuzMediator::NAME) || !selection.zeVevuz) return;
        openPreview(facade(), ui::make<ZeVevuzPreviewView>(selection.vaRidevo, selection.zeVevuz));
    }
};

struct ZeVevuzCutoutSelectCommand : mvc::Command {
    void execute(const CutoutSelection& selection) {
        if (facade().hasMediator(PreviewZeVevuzMediator::NAME) || !selection.cutout) return;
        // A list of its own, which deletes in the preview change.
        const auto store = proxy<catalog::CutoutAssetsProxy>();
        openPreview(facade(), ui::make<CutoutsPreviewView>(store ? store->all() : selection.cutouts, selection.cutout));
    }
};

struct ZeVevuzPreviewCloseCommand : mvc::Command {
    void execute() { facade().removeMediator(PreviewZeVevuzMediator::NAME); }
};

/// Opens the editor again on the picture's package. The package is read first: an animated picture has none, and a
/// failed read keeps the preview up with the reason.
class ZeVevuzVizuverCommand : public mvc::Command {
public:
    void execute(const std::shared_ptr<catalog::ZeVevuzModel>& picture) {
        picture_ = picture;
        const Result<Path> package = picture->file(".zip");
        if (!package) return failed(package.error());
        files().read(*package, pending([this](Result<Bytes> bytes) { read(bytes); }));
    }

private:
    void read(Result<Bytes>& bytes) {
        if (!bytes || bytes->empty()) return failed(bytes ? Error{ErrorCode::Invalid, "empty package"} : bytes.error());
        if (const Result<void> whole = readable(*bytes); !whole) return failed(whole.error());
        galleryRoot(facade()).setShown(false);
        facade().removeMediator(PreviewZeVevuzMediator::NAME);
        if (const auto myStuff = mediator<VaRidevoMediator>()) myStuff->view().disposeRenderers();
        document::EditorInputs inputs;
        inputs.templateBytes = std::move(*bytes);
        // The file may have changed since the app wrote it, or come from elsewhere.
        inputs.fromOutside = true;
        inputs.model = picture_;
        inputs.type = picture_->type();
        sendNotification(document::INIT_EDITOR, inputs);
    }

    /// Whether the package holds a layout at all; what it holds is the editor's to check, and one past the bounds
    /// the editor's to refuse, with its message.
    static Result<void> readable(const Bytes& bytes) {
        const auto damaged = [](const Error& error) -> Result<void> {
            if (error.code == ErrorCode::TooLarge) return {};
            return Error{ErrorCode::Invalid, "a damaged package: " + error.message};
        };
        const Result<ZipArchive> package = ZipArchive::open(bytes);
        if (!package) return damaged(package.error());
        if (const auto parsed = document::Theme::read(*package); !parsed) return damaged(parsed.error());
        return {};
    }

    static void failed(const Error& error) {
        trace("Editing again: " + error.message);
        if (error.code == ErrorCode::NotFound) {
            return ui::ErrorDisplay::showMisc("This picture cannot be edited again: it was saved without its layers.");
        }
        ui::ErrorDisplay::showMisc(error.code == ErrorCode::Invalid
                                       ? "This picture cannot be edited again: its layers are damaged."
                                       : "This picture could not be opened for editing.");
    }

    std::shared_ptr<catalog::ZeVevuzModel> picture_;
};

/// Hands the picture to the host's share sheet, as a still: an animated one gives its first frame. A host with no
/// share sheet at hand shows the folder of the picture's public copy instead.
class VaRidevOhareCommand : public mvc::Command {
public:
    void execute(const std::shared_ptr<catalog::ZeVevuzModel>& picture) {
        TA::event("zevevuz details", "share");
        picture_ = picture;
        const Result<Path> file = picture->file(picture->animated() ? ".gif" : ".jpg");
        if (!file) return failed(UNREADABLE, file.error());
        files().read(*file, pending([this](Result<Bytes> bytes) {
            if (!bytes) return failed(UNREADABLE, bytes.error());
            decodeImage(std::move(*bytes), pending([this](const Result<BitmapData>& still) { share(still); }),
                        context::GlobalLoaderContext::imageContext());
        }));
    }

private:
    static constexpr std::string_view UNREADABLE = "This picture could not be read to share it.";
    static constexpr std::string_view UNWRITABLE = "This picture could not be made ready to share.";
    static constexpr std::string_view COPIED = "Copied to the clipboard";
    static constexpr std::string_view NOT_COPIED =
        "The picture could not be copied to the clipboard. Its folder has opened instead.";

    void share(const Result<BitmapData>& still) {
        if (!still) return failed(UNREADABLE, still.error());
        if (!*still) return failed(UNREADABLE, {ErrorCode::Invalid, "the picture is empty"});
        // The host shares files: the still goes into the folder that start-up empties.
        const Path folder = catalog::Config::shareTempDir();
        const Path copy = folder / (picture_->name() + ".jpg");
        const Result<Bytes> jpeg = encodeJpeg(*still, 90);
        if (!jpeg) return failed(UNWRITABLE, jpeg.error());
        if (const Result<void> made = files().makeFolders(folder); !made) return failed(UNWRITABLE, made.error());
        if (const Result<void> written = files().writeAtomically(copy, *jpeg); !written) {
            return failed(UNWRITABLE, written.error());
        }
        const auto& launcher = host().launcher;
        if (!launcher) return failed("This device cannot share pictures.", {ErrorCode::Unavailable, "no launcher"});
        const Result<ShareOutcome> shared = launcher->share(copy, "");
        // Where the desktop cannot say so itself, the app does.
        if (shared) {
            if (*shared == ShareOutcome::Copied) ui::dialog().ask(std::string(COPIED), {"OK"});
            return;
        }
        if (shared.error().code != ErrorCode::Unavailable)
            return failed("This picture could not be shared.", shared.error());
        trace("Share: " + shared.error().message + "; showing the picture's folder");
        // The public copy, unless saving could not make it.
        const Path publicFolder = catalog::Config::publicDir();
        launcher->showFolder(files().isFolder(publicFolder) ? publicFolder : folder,
                             pending([copyFailed = shared.error().message](const Result<void>& shown) {
                                 if (!shown) {
                                     return failed("This picture could not be shared: " + copyFailed + ".",
                                                   shown.error());
                                 }
                                 ui::dialog().ask(std::string(NOT_COPIED), {"OK"});
                             }));
    }

    static void failed(std::string_view message, const Error& error) {
        trace("Share: " + error.message);
        if (error.code == ErrorCode::NoSpace) return ui::ErrorDisplay::show(ui::ErrorDisplay::NOT_ENOUGH_FREE_SPACE);
        ui::ErrorDisplay::showMisc(std::string(message));
    }

    std::shared_ptr<catalog::ZeVevuzModel> picture_;
};

}  // namespace

void registerPreviews(mvc::Facade& facade) {
    facade.registerCommand<VaRidevOelectCommand>(VA_RIDEVO_TAB_SELECT);
    facade.registerCommand<ZeVevuzCutoutSelectCommand>(CUTOUTS_TAB_SELECT);
    facade.registerCommand<ZeVevuzPreviewCloseCommand>(ZE_VEVUZ_PREVIEW_CLOSE);
    facade.registerCommand<ZeVevuzPreviewCloseCommand>(CUTOUTS_PREVIEW_CLOSE);
    facade.registerCommand<ZeVevuzVizuverCommand>(ZE_VEVUZ_PREVIEW_VIZUVER);
    facade.registerCommand<VaRidevOhareCommand>(ZE_VEVUZ_PREVIEW_SHARE);
}

}  // namespace varnelt::gallery
