#pragma once

#include <memory>
#include <string>

#include "context/back_key_handler.h"
#include "gallery/my_stuff/my_stuff.h"
#include "gallery/previews/preview_pager.h"
#include "ui/view/holding_mediator.h"
#include "ui/view/zooming_panel.h"

namespace varnelt::editor {
class ArrowButton;
class MainMenuButton;
}  // namespace varnelt::editor
namespace varnelt::ui {
class TextView;
}  // namespace varnelt::ui

namespace varnelt::gallery {

inline constexpr mvc::Notification<> ZE_VEVUZ_PREVIEW_CLOSE{"ZeVevuzPreviewViewClose"};
inline constexpr mvc::Notification<> CUTOUTS_PREVIEW_CLOSE{"CutoutsPreviewViewClose"};
inline constexpr mvc::Notification<std::shared_ptr<catalog::ZeVevuzModel>> ZE_VEVUZ_PREVIEW_VIZUVER{
    "ZeVevuzPreviewViewVIZUVER"};
inline constexpr mvc::Notification<std::shared_ptr<catalog::ZeVevuzModel>> ZE_VEVUZ_PREVIEW_SHARE{
    "ZeVevuzPreviewViewShare"};
inline constexpr mvc::Notification<std::shared_ptr<catalog::ZeVevuzModel>> ZE_VEVUZ_PREVIEW_DELETE{
    "ZeVevuzPreviewViewDelete"};
inline constexpr mvc::Notification<std::shared_ptr<CutoutModel>> CUTOUTS_PREVIEW_DELETE{"CutoutsPreviewViewDelete"};
inline constexpr mvc::Notification<std::shared_ptr<catalog::SavedContentModel>> PREVIEW_DELETE_CURRENT{
    "PreviewZeVevuzMediatorDeleteCurrent"};

/// A saved picture's page: a still one fitted into the page, an animated one played from its tile sheet at its own
/// size.
class ZeVevuzPreviewItem : public PreviewPage {
public:
    static constexpr double FRAME_RATE = 10;
    using PreviewPage::PreviewPage;

protected:
    std::shared_ptr<ui::View> makeShown() override;
};

/// The saved pictures' pager.
class ZeVevuzPreviewSlider final : public PreviewSlider {
public:
    ZeVevuzPreviewSlider(std::vector<std::shared_ptr<catalog::ContentModel>> pictures,
                         std::shared_ptr<catalog::ContentModel> selected, double width, double height);
};

/// A saved cutout's page: the base's fitted picture.
class CutoutsPreviewItem final : public PreviewPage {
public:
    using PreviewPage::PreviewPage;
};

/// The saved cutouts' pager: the pages lie further apart, and the first ones load on opening.
class CutoutsPreviewSlider final : public PreviewSlider {
public:
    CutoutsPreviewSlider(std::vector<std::shared_ptr<catalog::ContentModel>> cutouts,
                         std::shared_ptr<catalog::ContentModel> selected, double width, double height);
};

/// What both previews share: the dark frame with its bars, the back arrow and the pager between them.
class PreviewScreen : public ui::ZoomingPanel {
public:
    static constexpr double BAR = 96;

    /// The item leaves the list; the pager shows the next one, or the screen closes when none is left.
    void deleteCurrent(const std::shared_ptr<catalog::SavedContentModel>& item);
    std::shared_ptr<catalog::SavedContentModel> current() const;

protected:
    PreviewScreen(std::vector<std::shared_ptr<catalog::SavedContentModel>> items,
                  std::shared_ptr<catalog::SavedContentModel> selected, double backHitWidth, double backHitHeight);

    void onDraw(bool propagate) override;
    void onAdded() override;
    void onDestroy() override;

    /// Puts the screen's own controls on top of the frame.
    virtual void addControls() = 0;
    /// The pager between the bars.
    virtual std::shared_ptr<PreviewSlider> makeSlider(std::vector<std::shared_ptr<catalog::ContentModel>> items,
                                                      std::shared_ptr<catalog::ContentModel> selected, double width,
                                                      double height) const = 0;
    /// After every change of the item in view.
    virtual void onCurrent() {}
    virtual const mvc::Notification<>& closeNotification() const = 0;
    /// Spreads the buttons evenly across the bottom bar.
    void layBottomButtons(const std::vector<std::shared_ptr<editor::MainMenuButton>>& buttons);
    std::shared_ptr<editor::MainMenuButton> addBottomButton(const std::string& icon, const std::string& label);

    PreviewSlider& slider() const { return *slider_; }

private:
    std::vector<std::shared_ptr<catalog::SavedContentModel>> items_;
    std::shared_ptr<catalog::SavedContentModel> selected_;
    double backHitWidth_;
    double backHitHeight_;
    std::shared_ptr<PreviewSlider> slider_;
    std::shared_ptr<editor::ArrowButton> back_;
};

class ZeVevuzPreviewView : public PreviewScreen {
public:
    ZeVevuzPreviewView(const Pictures& pictures, const std::shared_ptr<catalog::ZeVevuzModel>& picture);

protected:
    void addControls() override;
    void onAdded() override;
    std::shared_ptr<PreviewSlider> makeSlider(std::vector<std::shared_ptr<catalog::ContentModel>> items,
                                              std::shared_ptr<catalog::ContentModel> selected, double width,
                                              double height) const override;
    void onCurrent() override;
    const mvc::Notification<>& closeNotification() const override { return ZE_VEVUZ_PREVIEW_CLOSE; }

private:
    std::shared_ptr<catalog::ZeVevuzModel> picture() const;

    std::shared_ptr<ui::TextView> title_;
    std::vector<std::shared_ptr<editor::MainMenuButton>> buttons_;
};

class CutoutsPreviewView : public PreviewScreen {
public:
    CutoutsPreviewView(const Cutouts& cutouts, const std::shared_ptr<CutoutModel>& cutout);

protected:
    void addControls() override;
    void onAdded() override;
    std::shared_ptr<PreviewSlider> makeSlider(std::vector<std::shared_ptr<catalog::ContentModel>> items,
                                              std::shared_ptr<catalog::ContentModel> selected, double width,
                                              double height) const override;
    void onCurrent() override;
    const mvc::Notification<>& closeNotification() const override { return CUTOUTS_PREVIEW_CLOSE; }

private:
    std::shared_ptr<editor::MainMenuButton> delete_;
};

/// Holds whichever preview is open, so that at most one is. The back key closes it.
class PreviewZeVevuzMediator : public mvc::ViewMediator<PreviewScreen>, public context::BackKeyHandler {
public:
    static constexpr std::string_view NAME = "PreviewZeVevuzMediator";
    explicit PreviewZeVevuzMediator(std::shared_ptr<PreviewScreen> view) : ViewMediator(NAME, std::move(view)) {}

    void onBackKey() override { sendNotification(ZE_VEVUZ_PREVIEW_CLOSE); }

protected:
    void onRegister() override;
    void onRemove() override { view().zoomOutAndClose(); }
};

/// Holds a big cutout's view, which no screen opens, until the view raises `CLOSE`; its removal takes the view off
/// its parent. The back key removes it.
class BigCutoutMediator : public ui::HoldingMediator<ui::View> {
public:
    static constexpr std::string_view NAME = "BigCutoutMediator";
    static constexpr Event<> CLOSE{"close"};
    explicit BigCutoutMediator(std::shared_ptr<ui::View> view) : HoldingMediator(NAME, std::move(view), &CLOSE) {}
};

/// The previews' commands: open, close, delete, share and edit again.
void registerPreviews(mvc::Facade& facade);

}  // namespace varnelt::gallery
