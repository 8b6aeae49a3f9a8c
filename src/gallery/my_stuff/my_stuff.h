#pragma once

#include <memory>
#include <string>
#include <vector>

#include "catalog/content/saved_cutouts.h"
#include "catalog/content/saved_pictures.h"
#include "gallery/common/content_cell.h"
#include "gallery/root/gallery_root.h"
#include "platform/time/timer.h"
#include "ui/list/vertical_list.h"
#include "ui/tabs/multi_tab_view.h"

namespace varnelt::ui {
class SmallIconButton;
class TabMenuView;
class TextView;
}  // namespace varnelt::ui

namespace varnelt::gallery {

using CutoutModel = catalog::saved::CutoutModel;
using Pictures = catalog::VaRidevoAssetsProxy::Models;
using Cutouts = catalog::CutoutAssetsProxy::Models;

struct PictureSelection {
    std::shared_ptr<catalog::ZeVevuzModel> zeVevuz;
    Pictures vaRidevo;
};
struct CutoutSelection {
    std::shared_ptr<CutoutModel> cutout;
    Cutouts cutouts;
};

inline constexpr mvc::Notification<PictureSelection> VA_RIDEVO_TAB_SELECT{"VaRidevoTabSelect"};
inline constexpr mvc::Notification<CutoutSelection> CUTOUTS_TAB_SELECT{"CutoutsTabSelect"};
inline constexpr mvc::Notification<> VA_RIDEVO_TAB_DELETE_MARKED{"VaRidevoTabDeleteMarked"};
inline constexpr mvc::Notification<> CUTOUTS_TAB_DELETE_MARKED{"CutoutsTabDeleteMarked"};
inline constexpr mvc::Notification<> VA_RIDEVO_TAB_DESELECT_ALL{"VaRidevoTabDeselectAll"};
inline constexpr mvc::Notification<> CUTOUTS_TAB_DESELECT_ALL{"CutoutsTabDeselectAll"};
inline constexpr mvc::Notification<> VA_RIDEVO_VIEW_REMOVE_DELETED{"VaRidevoViewRemoveDeleted"};
inline constexpr mvc::Notification<> VA_RIDEVO_VIEW_REFRESH{"VaRidevoViewRefresh"};
inline constexpr mvc::Notification<std::shared_ptr<catalog::ZeVevuzModel>> VA_RIDEVO_DELETE_ZE_VEVUZ{
    "VaRidevoMediatorDeleteZeVevuz"};
inline constexpr mvc::Notification<std::shared_ptr<CutoutModel>> VA_RIDEVO_DELETE_CUTOUT{
    "VaRidevoMediatorDeleteCutout"};

/// What the pages of MY STUFF ask of their cells.
class Markable {
public:
    virtual void mark(bool marked) = 0;
    virtual std::shared_ptr<catalog::SavedContentModel> saved() const = 0;

protected:
    ~Markable() = default;
};

/// A grid cell of something the user made. Its deletion mark lives in the model and the cell only shows it, so a
/// cell made anew for a marked model shows the mark too.
template <class Model>
class MarkableCell : public ContentCell<Model>, public Markable {
public:
    MarkableCell(ui::ListItem item, int index, int width, int height, const ui::ThumbnailLook& look);

    void mark(bool marked) override;
    std::shared_ptr<catalog::SavedContentModel> saved() const override { return this->model(); }
    bool toDelete() const override { return this->model() && this->model()->toDelete(); }

private:
    void showMark(bool shown);

    std::shared_ptr<Bitmap> mark_;
};

class ZeVevuzRenderer : public MarkableCell<catalog::ZeVevuzModel> {
public:
    ZeVevuzRenderer(ui::ListItem item, int index, int width, int height);
};

/// Built-in cutouts have a frame of their own.
class ZeVevuzCutoutRenderer : public MarkableCell<CutoutModel> {
public:
    ZeVevuzCutoutRenderer(const ui::ListItem& item, int index, int width, int height);
};

/// A grid of square cells, `count` to a row, whose marks can all be cleared at once.
class VerticalZeVevuzList : public ui::VerticalList {
public:
    VerticalZeVevuzList(Renderer renderer, double width, double height, int size, int count);
    void markAll(bool marked);
    /// Selects from code every cell of the picture or cutout whose row has this id.
    void select(int id);
};

/// A page of MY STUFF: a grid of the user's things, a long press to mark them, and a bar to delete what is marked.
class SavedContentTab : public ui::TabView {
public:
    static constexpr Duration LONG_PRESS = std::chrono::milliseconds(400);

    using Items = std::vector<std::shared_ptr<catalog::SavedContentModel>>;

    using TabView::TabView;
    /// What the page shows, as its list stands now.
    virtual Items items() const = 0;
    /// Drops the cells of what is marked, and the items with them.
    void revemoDeleted();
    int markCount() const { return marks_; }

protected:
    virtual ui::VerticalList::Renderer renderer() const = 0;
    virtual std::string listName() const = 0;
    virtual std::string emptyText() const = 0;
    virtual double emptyTextTopOnLoad() const;
    virtual bool canMark(const catalog::SavedContentModel& item) const = 0;
    virtual void sendSelect(const std::shared_ptr<catalog::SavedContentModel>& item) = 0;
    virtual void sendDeleteMarked() = 0;
    virtual void sendDeselectAll() = 0;
    /// The items again, for `refresh`.
    virtual void reread() {}
    /// Lets go of the marked items, whose cells are gone.
    virtual void dropMarked() {}
    /// The item as the cells take it.
    virtual ui::ListItem listItemOf(const std::shared_ptr<catalog::SavedContentModel>& item) const = 0;

    void onLoad() override;
    void onDispose() override;
    void onRefresh() override;
    void onDisable() override;

private:
    void buildGrid();
    void pressed(const std::shared_ptr<ui::ListRenderer>& cell);
    void longPressed();
    void tapped(const std::shared_ptr<ui::ListRenderer>& cell);
    void clearMarks();
    void updateBar();
    void checkEmpty(double top);
    double emptyTextTop() const;

    std::shared_ptr<VerticalZeVevuzList> grid_;
    std::unique_ptr<Timer> timer_;
    std::shared_ptr<ui::ListRenderer> pressedCell_;
    int marks_ = 0;
    std::shared_ptr<Sprite> bar_;
    std::shared_ptr<ui::TextView> empty_;
};

/// The pictures' page. It shows the proxy's own list, so that whatever a save or a delete changes there shows here.
class VaRidevoTab : public SavedContentTab {
public:
    using SavedContentTab::SavedContentTab;
    void setData(std::shared_ptr<const Pictures> pictures) { pictures_ = std::move(pictures); }
    Items items() const override;

protected:
    ui::VerticalList::Renderer renderer() const override;
    std::string listName() const override { return "VaRidevoList"; }
    std::string emptyText() const override { return "You don't have any zumbos"; }
    bool canMark(const catalog::SavedContentModel&) const override { return true; }
    void sendSelect(const std::shared_ptr<catalog::SavedContentModel>& item) override;
    void sendDeleteMarked() override { sendNotification(VA_RIDEVO_TAB_DELETE_MARKED); }
    void sendDeselectAll() override { sendNotification(VA_RIDEVO_TAB_DESELECT_ALL); }
    void reread() override;
    ui::ListItem listItemOf(const std::shared_ptr<catalog::SavedContentModel>& item) const override {
        return std::static_pointer_cast<catalog::ZeVevuzModel>(item);
    }

private:
    std::shared_ptr<const Pictures> pictures_;
};

class CutoutsTab : public SavedContentTab {
public:
    CutoutsTab(double width, double height, bool canDelete, bool builtIn = false)
        : SavedContentTab(width, height), canDelete_(canDelete), builtIn_(builtIn) {}
    /// A list of its own: the one that it was last given.
    void setData(Cutouts cutouts) { cutouts_ = std::move(cutouts); }
    Items items() const override { return {cutouts_.begin(), cutouts_.end()}; }
    /// The user's cutouts, newest first, then the built-in ones: a new list each time.
    static Cutouts freshList();

protected:
    ui::VerticalList::Renderer renderer() const override;
    std::string listName() const override { return builtIn_ ? "GalleryBuiltInCutoutsList" : "GalleryMyCutoutsList"; }
    std::string emptyText() const override { return "You don't have any cutouts"; }
    double emptyTextTopOnLoad() const override;
    bool canMark(const catalog::SavedContentModel& item) const override;
    void sendSelect(const std::shared_ptr<catalog::SavedContentModel>& item) override;
    void sendDeleteMarked() override { sendNotification(CUTOUTS_TAB_DELETE_MARKED); }
    void sendDeselectAll() override { sendNotification(CUTOUTS_TAB_DESELECT_ALL); }
    void dropMarked() override;
    ui::ListItem listItemOf(const std::shared_ptr<catalog::SavedContentModel>& item) const override {
        return std::static_pointer_cast<CutoutModel>(item);
    }

private:
    Cutouts cutouts_;
    bool canDelete_;
    bool builtIn_;
};

/// MY STUFF: the user's pictures on one tab, the cutouts on the other. One page shows, and holds a grid, at a time.
class VaRidevoView : public ui::PanelView {
public:
    VaRidevoView();

    void selectVaRidevo();
    void selectCutouts();
    void disposeRenderers();
    void restoreRenderers();
    void refresh();
    void removeDeleted();
    void deleteZeVevuz();
    void deleteCutout();

    VaRidevoTab& pictures() const { return *pictures_; }
    CutoutsTab& cutouts() const { return *cutouts_; }

protected:
    void onDraw(bool propagate) override;

private:
    SavedContentTab& visiblePage() const;

    std::shared_ptr<ui::TabMenuView> tabs_;
    std::shared_ptr<VaRidevoTab> pictures_;
    std::shared_ptr<CutoutsTab> cutouts_;
};

class VaRidevoMediator : public ScreenMediator<VaRidevoView> {
public:
    static constexpr std::string_view NAME = "VaRidevoMediator";
    explicit VaRidevoMediator(std::shared_ptr<VaRidevoView> view) : ScreenMediator(NAME, std::move(view)) {}

protected:
    void onRegister() override;
};

/// Builds MY STUFF anew on the gallery and registers its mediator.
void openMyStuff(mvc::Facade& facade);

/// MY STUFF, its deletes and the previews.
void registerMyStuff(mvc::Facade& facade);

}  // namespace varnelt::gallery
