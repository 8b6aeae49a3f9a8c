#pragma once

#include <memory>
#include <optional>
#include <string>

#include "catalog/config.h"
#include "mvc/actors.h"
#include "platform/core/bytes.h"
#include "platform/core/result.h"
#include "platform/storage/path.h"
#include "platform/time/duration.h"

namespace varnelt::canvas {
class SaveCanvas;
class Viewport;
}  // namespace varnelt::canvas
namespace varnelt::catalog {
struct ZeVevuz;
}
namespace varnelt::document {
class TemplateZIPGenerator;
class Template;
}  // namespace varnelt::document

namespace varnelt::tools {

class AnimatedGenerator;
class StaticGenerator;

/// What the save question asks for.
struct SaveRequest {
    /// The stem of every file of the picture.
    std::string name;
    /// The picture's id, and its folder's name.
    std::string gid;
    /// Overwrite the picture that was opened again, rather than save a new one.
    bool edit = false;
};

inline constexpr mvc::Notification<SaveRequest> SAVE_DIALOG_PREVIEW_SAVE{"SaveDialogPreviewSave"};
// Declared with the save preview, which nothing shows: nothing sends them.
inline constexpr mvc::Notification<> SAVE_DIALOG_PREVIEW_CANCEL{"SaveDialogPrevieCancel"};
inline constexpr mvc::Notification<> SAVE_DIALOG_PREVIEW_IMAGE_TAP{"SaveDialogPreviewImageTap"};

/// The name of the public picture folder, into which every save copies its picture.
inline constexpr std::string_view PUBLIC_FOLDER = catalog::Config::PUBLIC_FOLDER;

/// Shows or hides the open editor's layers strip, which goes with the menu bar from the save question to the end of
/// the save, and comes back with it on a no, a cancel or a failure.
void showLayersStrip(bool shown);

/// Renders the document at its output size and saves it: the picture's files, then its row, then the public copy;
/// then it leaves the editor for the new picture's preview.
///
/// A save is all or nothing. The files are written into a folder aside, which takes the picture folder's place in one
/// step, so that after a failure, a cancel or a kill the picture and its package are all old or all new. A failure
/// tells the user why, records nothing, and returns to the editor as a cancel does. Only a failed public copy lets the
/// save stand, and is reported.
class SaveCommand : public mvc::Command {
public:
    void execute(const SaveRequest& request);

    /// The save under way, if any.
    static std::shared_ptr<SaveCommand> underWay();
    /// Whether it has come too far to be cancelled: its files are taking their place.
    bool committing() const { return committing_; }
    /// Ends it as the user's Cancel does, unless it is committing, for an app that is ending: the layers are not drawn
    /// again for the editor.
    void cancelNow();

    /// Where a save of `gid` gathers its files before they take the folder's place. Left behind only by a kill.
    static Path stagingFolder(const Path& pictureFolder);
    /// Deletes what kills left in the staging folders below `pictures`, the folder of all picture folders.
    static void clearStagingFolders(const Path& pictures);

private:
    void start(const SaveRequest& request);
    struct PictureFiles;

    void giveUserCutoutsFreshIds(document::Template& document);
    /// Encodes the picture drawn on `canvas`, or fails without one.
    void render(const std::shared_ptr<canvas::SaveCanvas>& canvas);
    void stillRendered();
    void animationRendered(const Result<void>& rendered);
    void commit(const PictureFiles& files);
    Result<Path> writeFolder(const PictureFiles& files);
    void recorded(const catalog::ZeVevuz& row, const Path& folder);
    /// The copy in the public folder; the media scanner hears of it.
    Result<void> copyToPublicFolder(const catalog::ZeVevuz& row, const Path& folder);
    void cancel();
    void fail(const Error& error);
    void backToEditor();
    void releaseGenerators();
    void setEditorTouches(bool enabled);

    SaveRequest request_;
    std::string title_;
    Duration startTime_{};
    int framesCount_ = 0;
    std::shared_ptr<canvas::Viewport> viewport_;
    std::shared_ptr<document::TemplateZIPGenerator> packageWriter_;
    std::shared_ptr<StaticGenerator> stillGenerator_;
    std::shared_ptr<AnimatedGenerator> animatedGenerator_;
    std::optional<Bytes> package_;
    bool committing_ = false;
    bool ending_ = false;
};

}  // namespace varnelt::tools
