#pragma once

#include "mvc/notification.h"
#include "tools/save/save_menu.h"

namespace varnelt::tools {

/// DONE of the cutout's edit mode.
inline constexpr mvc::Notification<> CUTOUT_EDIT_SAVE_EXEC{"CutoutEditSaveCommandExec"};

/// Whether an edited cutout is saved as a new one or over the old one. Unticked, OK overwrites.
class CutoutSavePromptView : public SavePrompView {
public:
    static constexpr std::string_view QUESTION = "Save this Cutout as new or overwrite it";
    static constexpr std::string_view CHECKBOX_LABEL = "Save as new";

    CutoutSavePromptView() : SavePrompView(QUESTION, CHECKBOX_LABEL) {}
};

/// Registered exactly while the prompt is open.
class CutoutSavePromptMediator : public SavePromptMediator {
public:
    static constexpr std::string_view NAME = "CutoutSavePromptMediator";
    explicit CutoutSavePromptMediator(std::shared_ptr<SavePrompView> view)
        : SavePromptMediator(std::move(view), NAME) {}
};

/// EDIT of a placed cutout, its menu type, and its DONE: saved as a new cutout in the layer's place, or over the old
/// one. Whichever way, a save that fails leaves the old files whole, the layer where it was and the strokes on it, and
/// says why; a cutout rubbed away entirely is not saved at all.
void registerCutoutEdit(mvc::Facade& facade);

}  // namespace varnelt::tools
