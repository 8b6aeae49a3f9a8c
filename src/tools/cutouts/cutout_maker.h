#pragma once

#include <memory>

#include "mvc/actors.h"
#include "ui/view/view.h"

namespace varnelt::ui {
class ImageView;
class SimpleImageButton;
class SourceButton;
class TextView;
}  // namespace varnelt::ui

/// Making a cutout in the editor: a photo from a source, a crop of it, and a brush that rubs its background out, until
/// DONE stores it as one of the user's cutouts and places it on the picture.
namespace varnelt::tools {

// What the source screen sends. Nothing sends `CUTOUT_SOURCE_VARIDEVO`, and nobody hears it.
inline constexpr mvc::Notification<> CUTOUT_SOURCE_BROWSE_GALLERY{"CutoutSourceViewBrowseGallery"};
inline constexpr mvc::Notification<> CUTOUT_SOURCE_FACEBOOK{"CutoutSourceViewFacebook"};
inline constexpr mvc::Notification<> CUTOUT_SOURCE_CAMERA{"CutoutSourceViewCamera"};
inline constexpr mvc::Notification<> CUTOUT_SOURCE_INSTAGRAM{"CutoutSourceViewInstagram"};
inline constexpr mvc::Notification<> CUTOUT_SOURCE_VARIDEVO{"CutoutSourceViewVaRidevo"};
/// The create tile of the cutouts tab.
inline constexpr mvc::Notification<> CUTOUTS_PANEL_NEW_CUTOUT{"CutoutsPanelNewCutout"};
/// DONE of the draw step.
inline constexpr mvc::Notification<> CUTOUT_IMPORT_EXEC{"CutoutImportCommandEXEC"};

/// Lays a screen over the editor, below its menu bar, upright in either orientation. Its size is `overEditorSize()`.
void placeOverEditor(ui::View& screen);
/// What the editor leaves below or beside its menu bar, in the screen's own upright axes.
Size overEditorSize();

/// The first step: the four sources of a photo over the hidden canvas.
class CutoutSourceView : public ui::PanelView {
public:
    CutoutSourceView();

protected:
    void onDraw(bool propagate) override;
    void onAdded() override;

private:
    void layOut();

    std::shared_ptr<ui::View> container_;
    std::shared_ptr<ui::TextView> label_;
    std::vector<std::shared_ptr<ui::SourceButton>> sources_;
    std::shared_ptr<ui::TextView> title_;
    std::shared_ptr<ui::ImageView> instructions_;
    std::shared_ptr<ui::SimpleImageButton> help_;
};

/// The source screen exists exactly while this is registered.
class CutoutSourceMediator : public mvc::ViewMediator<CutoutSourceView> {
public:
    static constexpr std::string_view NAME = "CutoutSourceMediator";
    explicit CutoutSourceMediator(std::shared_ptr<CutoutSourceView> view) : ViewMediator(NAME, std::move(view)) {}

private:
    void onRemove() override { view().close(); }
};

/// The commands of the source screen and its photo sources, DONE's storing, and the menu types of the source and
/// draw steps. A photo goes on to the editor's crop step (`editor::openCropStep`).
void registerCutoutMaker(mvc::Facade& facade);

}  // namespace varnelt::tools
