#pragma once

#include <memory>
#include <string>

#include "catalog/content/memes.h"
#include "context/back_key_handler.h"
#include "gallery/choosers/notifications.h"
#include "gallery/root/gallery_root.h"
#include "ui/list/simple_list.h"

namespace varnelt::editor {
class ArrowButton;
}  // namespace varnelt::editor
namespace varnelt::ui {
class ImageView;
class SimpleImageButton;
class TextView;
}  // namespace varnelt::ui

namespace varnelt::gallery {

class MemePreviewSlider;

/// The first cell of the strip: a blank canvas.
class OpenBlankRenderer : public ui::SimpleListRenderer {
public:
    OpenBlankRenderer(int width, int height, int pitch) : SimpleListRenderer({}, 0, pitch, height), cellWidth_(width) {}

protected:
    void onDraw(Sprite& container) override;

private:
    int cellWidth_;
};

/// A template's thumbnail, stretched over the cell. One that cannot be read leaves the cell empty, and the strip's
/// loads go on.
class TemplateMemeRenderer : public ui::SimpleListRenderer {
public:
    TemplateMemeRenderer(std::shared_ptr<catalog::TemplateMemeModel> model, int index, int width, int height,
                         int pitch);

    void load() override;
    void stopLoading() override { model_->stopLoading(); }
    void destroy() override;

protected:
    void onDraw(Sprite& container) override;

private:
    void show();

    std::shared_ptr<catalog::TemplateMemeModel> model_;
    int cellWidth_;
    Scope loading_{scope()};
};

/// The strip of templates, the blank canvas first. No cell stays selected.
class TemplateMemeList : public ui::HorizontalSimpleList {
public:
    static constexpr double CELL_WIDTH = 150;
    static constexpr double CELL_HEIGHT = 200;
    static constexpr double GAP = 10;

    TemplateMemeList(double width, double height);
    void setTemplates(const catalog::TemplateMemesAssetsProxy::Models& templates);
    /// Selects from code the cell of the template with this id.
    void select(int id);
};

/// What a source opens the chooser with: a picture, or the samples and the one that was tapped.
struct ChooserInput {
    BitmapData picture;
    std::string extension;
    std::string title;
    catalog::MemesAssetsProxy::Models samples;
    int selectedId = -1;
};

/// The picture, or the samples to swipe through, over the strip of templates.
class SelectTemplateView : public ui::PanelView {
public:
    explicit SelectTemplateView(ChooserInput input);

    /// Frees the strip's thumbnails and the samples' pictures, before a heavy step.
    void disposeList();
    /// Builds the strip anew and loads the samples' pictures again.
    void restoreList();

    const std::string& title() const { return input_.title; }

protected:
    void onDraw(bool propagate) override;
    void onAdded() override;

private:
    void buildStrip();
    void cellTapped(int index, const std::shared_ptr<catalog::TemplateMemeModel>& templateMeme);
    void handOn(const TemplatePick& pick, bool blank);
    void setTitle(const std::string& title);
    void openHelp();

    ChooserInput input_;
    std::shared_ptr<ui::ImageView> picture_;
    std::shared_ptr<MemePreviewSlider> slider_;
    std::shared_ptr<TemplateMemeList> strip_;
    std::shared_ptr<editor::ArrowButton> back_;
    std::shared_ptr<ui::ImageView> separator_;
    std::shared_ptr<ui::TextView> title_;
    std::shared_ptr<ui::SimpleImageButton> help_;
    std::shared_ptr<ui::View> helpOverlay_;
    Scope awaitingSample_{scope()};
};

/// The back key leads back to CREATE, as the arrow does.
class SelectTemplateMediator : public ScreenMediator<SelectTemplateView>, public context::BackKeyHandler {
public:
    static constexpr std::string_view NAME = "SelectTemplateMediator";
    explicit SelectTemplateMediator(std::shared_ptr<SelectTemplateView> view) : ScreenMediator(NAME, std::move(view)) {}

    void onBackKey() override { sendNotification(SELECT_TEMPLATE_BACK); }

protected:
    void onRegister() override;
};

/// Hides CREATE and the top menu, and lays the chooser over them.
void openTemplateChooser(mvc::Facade& facade, ChooserInput input);

}  // namespace varnelt::gallery
