#pragma once

#include <memory>

#include "editor/panels/secondary_menu_view.h"
#include "editor/properties/layer_properties.h"
#include "editor/view_models/view_model_map.h"
#include "ui/view/view.h"

namespace varnelt::ui {
class SimpleImageButton;
class TextView;
}  // namespace varnelt::ui

namespace varnelt::editor {

/// Bottom panel 6, for a mask chosen in the layers strip: how to place the photo, and FLIP, which mirrors it. FLIP
/// works only while the mask holds a photo.
class FacePanel : public ui::PanelView, public IFaceOptions {
public:
    static constexpr auto FLIP_X = FACE_PANEL.flipX;

    using PanelView::PanelView;

    /// True leaves only the choice of a new photo: FLIP is dimmed and takes no touches.
    void onlyNew(bool value) override;
    bool flipActive() const { return flipActive_; }

protected:
    void onDraw(bool propagate) override;
    void onAdded() override;
    void onPortraitOrientation() override { layOut(); }
    void onLandscapeOrientation() override { layOut(); }

private:
    void layOut();

    std::shared_ptr<ui::View> content_;
    std::shared_ptr<ui::SimpleImageButton> flip_;
    std::shared_ptr<ui::TextView> hint_;
    bool flipActive_ = true;
};

/// How many masks the template's layout has, and which one is selected.
struct ImportFaceModel : context::ViewModel {
    using ViewModel::ViewModel;
    int count = 0;
    /// The selected mask's id, or -1.
    int selected = -1;
};

/// Answers "ImportFace", which no view asks for.
class ImportFace : public ViewModelBuilder {
public:
    std::shared_ptr<context::ViewModel> build() override;
};

/// Offers the face panel and its view model.
void registerFacePanel();

}  // namespace varnelt::editor
