#pragma once

#include <memory>
#include <optional>

#include "ui/list/simple_list.h"
#include "ui/view/view.h"

namespace varnelt::catalog {
class PatternModel;
}

namespace varnelt::tools {

/// One cell of the pattern grid: the pattern's icon, stretched to the cell, under a blue frame that fades in while the
/// cell is selected. It takes touches only once its icon shows, and answers each `load()` with one `COMPLETE`, also
/// when the icon cannot be read (the cell then stays empty).
class PatternRenderer : public ui::SimpleListRenderer {
public:
    static constexpr Color FRAME_COLOR = 0x5BA2F4;
    static constexpr double FRAME_LINE = 4;  ///< Pixels.
    static constexpr Duration FADE_TIME = std::chrono::milliseconds(200);

    PatternRenderer(const ui::ListItem& item, int index, double width, double height);

    const std::shared_ptr<catalog::PatternModel>& pattern() const { return pattern_; }

    void draw() override;
    void load() override;
    void stopLoading() override;
    void setSelect(bool selected) override;
    void destroy() override;

    /// Whether the icon shows, and the frame's opacity, for whoever checks the cell.
    bool showsIcon() const { return icon_ != nullptr; }
    double frameAlpha() const;

private:
    void showIcon();
    void answer();

    std::shared_ptr<catalog::PatternModel> pattern_;
    std::shared_ptr<Bitmap> icon_;
    std::shared_ptr<Bitmap> frame_;
    bool waiting_ = false;
    Scope loading_{scope()};
};

/// The scrolling grid of patterns: square cells of 72 dp in as many columns of 76 dp as fit, at least one, spread
/// over the width.
class VerticalPatternsList : public ui::VerticalSimpleList2 {
public:
    static constexpr double CELL = 72;    ///< dp
    static constexpr double COLUMN = 76;  ///< dp

    VerticalPatternsList(double width, double height);

    /// For a grid of that width.
    static int columnsFor(double width);
    static double gapFor(double width);

    /// Selects the first cell of that pattern as the grid's own selection, without an event.
    void select(int id);

protected:
    Layout layOut(const std::vector<std::shared_ptr<ui::ISimpleListRenderer>>& rows) override;
};

/// The pattern choice of the colour panels: a grid of every pattern on offer, the edited fill's marked. It raises the
/// grid's `VerticalSimpleListEvent::SELECT` unchanged when the user picks another cell; the cell's pattern is the
/// choice. Both kinds behave alike.
class PatternPanel : public ui::PanelView {
public:
    enum Kind { FACE = 0, OUTLINE = 1 };

    /// The colour panels' grid turns with the screen; the text panels' holder gives it a turned size instead.
    struct Style {
        bool turnsInLandscape;
    };
    static constexpr Style COLOUR_PANELS{true};
    static constexpr Style TEXT_PANELS{false};

    PatternPanel(double width, double height, Kind kind = FACE, Style style = COLOUR_PANELS)
        : PanelView(width, height), kind_(kind), style_(style) {}

    /// The pattern of the edited fill, marked when the grid is drawn; none marks no cell.
    std::optional<int> patternID() const { return patternID_; }
    void setPatternID(std::optional<int> id) { patternID_ = id; }
    Kind kind() const { return kind_; }

    const std::shared_ptr<VerticalPatternsList>& grid() const { return grid_; }

protected:
    void onDraw(bool propagate) override;

private:
    Kind kind_;
    Style style_;
    std::optional<int> patternID_;
    std::shared_ptr<VerticalPatternsList> grid_;
};

}  // namespace varnelt::tools
