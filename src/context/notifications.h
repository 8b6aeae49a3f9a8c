#pragma once

#include <memory>
#include <optional>
#include <string>

#include "mvc/notification.h"
#include "platform/core/result.h"

namespace varnelt::inline platform {
class Sprite;
}

// The app's own life, from start-up to the passages between gallery and editor.
namespace varnelt::context {

/// The resources are loaded. The body is the main root.
inline constexpr mvc::Notification<std::shared_ptr<Sprite>> STARTUP{"ApplicationFacadeStartup"};
/// A step of start-up failed. The user is told why, and can only exit.
inline constexpr mvc::Notification<Error> STARTUP_FAILED{"ApplicationFacadeStartupFailed"};

inline constexpr mvc::Notification<> ACTIVATE{"ApplicationFacadeActivate"};
inline constexpr mvc::Notification<> DEACTIVATE{"ApplicationFacadeDeactivate"};
inline constexpr mvc::Notification<> STAGE_RESIZE{"ApplicationFacadeStageResize"};

inline constexpr mvc::Notification<> INIT_GALLERY{"ApplicationFacadeInitGallery"};
inline constexpr mvc::Notification<> RUN_GALLERY{"ApplicationFacadeRunGallery"};
inline constexpr mvc::Notification<> RUN_EDITOR{"ApplicationFacadeRunEditor"};
inline constexpr mvc::Notification<> SAVE_EDITOR{"ApplicationFacadeSaveEditor"};
// Declared, and neither sent nor taken: the create screen's own names open the editor.
inline constexpr mvc::Notification<> START_EDITOR{"ApplicationFacadeStartEditor"};
inline constexpr mvc::Notification<> START_EDITOR_W_CAMERA{"ApplicationFacadeStartEditorWithCamera"};
inline constexpr mvc::Notification<> START_EDITOR_W_PHOTOS{"ApplicationFacadeStartEditorWithBrowse"};

struct EditorExit {
    /// Of the picture that was just saved; none when the editor is left without saving.
    std::optional<std::string> gid;
};
inline constexpr mvc::Notification<EditorExit> EDITOR_TO_GALLERY{"ApplicationFacadeEditorToGallery"};

}  // namespace varnelt::context
