#pragma once

#include <map>
#include <memory>
#include <string>

#include "mvc/actors.h"
#include "ui/view/text_view.h"

namespace varnelt::mvc {
class Facade;
}

namespace varnelt::editor {

/// Hints for the editor's tools, by key. The editor registers them and shows none.
struct QuickTipsModel {
    static constexpr std::string_view CROP = "QuickTipsModelCrop";
    static constexpr std::string_view CUTOUT = "QuickTipsModelCutout";
    static constexpr std::string_view TEXT = "QuickTipsModelText";
    static constexpr std::string_view STAMPS = "QuickTipsModelStamps";
    static constexpr std::string_view STAMPS_GALLERY = "QuickTipsModelStampsGallery";
    static constexpr std::string_view FRAMES = "QuickTipsModelFrames";
    static constexpr std::string_view FRAMES_GALLERY = "QuickTipsModelFrames_Gallery";

    QuickTipsModel();
    std::map<std::string_view, std::string> tips;
};

class QuickTipsProxy : public mvc::Proxy {
public:
    static constexpr std::string_view NAME = "QuickTipsProxy";
    QuickTipsProxy() : Proxy(NAME) {}

    const QuickTipsModel& getData() const { return model_; }

private:
    QuickTipsModel model_;
};

/// "building your zumbo...", on the root layer above the hidden editor while the layers build.
class BuildingZumboMediator : public mvc::ViewMediator<ui::TextView> {
public:
    static constexpr std::string_view NAME = "BuildingZumboMediator";
    explicit BuildingZumboMediator(std::shared_ptr<ui::TextView> label) : ViewMediator(NAME, std::move(label)) {}

private:
    void onRemove() override { view().close(); }
};

/// The chain that opens the editor, from "ApplicationFacadeInitEditor" to the finished build, and the failed build.
void registerOpening(mvc::Facade& facade);

/// Everything that the opening registered goes, in the order that keeps each piece's owner alive until it has gone:
/// the views with their mediators first, then the proxies, then the view-model builders. A build under way is
/// cancelled with the document. What was never registered is skipped.
void removeEditor(mvc::Facade& facade);

}  // namespace varnelt::editor
