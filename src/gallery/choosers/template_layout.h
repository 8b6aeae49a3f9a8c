#pragma once

#include <array>
#include <memory>

#include "context/back_key_handler.h"
#include "gallery/choosers/notifications.h"
#include "gallery/root/gallery_root.h"

namespace varnelt::editor {
class ArrowButton;
}  // namespace varnelt::editor
namespace varnelt::ui {
class ImageView;
class SimpleImageButton;
class TextView;
}  // namespace varnelt::ui

namespace varnelt::gallery {

/// Asks in which shape the picture goes into the template: portrait, landscape or square.
class TemplateLayoutView : public ui::PanelView {
public:
    TemplateLayoutView(BitmapData picture, std::shared_ptr<catalog::TemplateMemeModel> templateMeme, std::string title);

protected:
    void onDraw(bool propagate) override;
    void onAdded() override;

private:
    BitmapData picture_;
    std::shared_ptr<catalog::TemplateMemeModel> template_;
    std::string title_;
    std::shared_ptr<ui::ImageView> pictureView_;
    std::shared_ptr<editor::ArrowButton> back_;
    std::shared_ptr<ui::ImageView> separator_;
    std::shared_ptr<ui::TextView> heading_;
    std::array<std::shared_ptr<ui::SimpleImageButton>, 3> layouts_;
};

/// The back key returns to the template chooser, as BACK does.
class TemplateLayourMediator : public ScreenMediator<TemplateLayoutView>, public context::BackKeyHandler {
public:
    static constexpr std::string_view NAME = "TemplateLayourMediator";
    explicit TemplateLayourMediator(std::shared_ptr<TemplateLayoutView> view) : ScreenMediator(NAME, std::move(view)) {}

    void onBackKey() override { sendNotification(LAYOUT_BACK); }
};

}  // namespace varnelt::gallery
