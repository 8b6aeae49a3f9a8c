#pragma once

#include <concepts>
#include <memory>
#include <string>
#include <string_view>

#include "document/style/shadow.h"
#include "platform/text/text_field.h"

namespace varnelt::catalog {
class FontModel;
}

namespace varnelt::document {

// The paints by which the fill editors and readers address a layer, whatever its kind: the face, the outline and the
// drop shadow.
template <class T>
concept ILayerFill = requires(T& layer) {
    { layer.fill } -> std::convertible_to<Fill&>;
};
template <class T>
concept ILayerOutlineFill = requires(T& layer) {
    { layer.outlineFill } -> std::convertible_to<Fill&>;
};
template <class T>
concept ILayerShadowFill = requires(T& layer) {
    { layer.shadow.fill } -> std::convertible_to<Fill&>;
};

/// A text and its look: all that a free text and the text in a bubble have in common.
class StyledText {
public:
    static constexpr std::string_view BUILT_IN_FONT = "Roboto";
    static constexpr double OUTLINE_MAX_WIDTH = 20;  ///< dp

    /// Black, without an outline or a shadow.
    StyledText();

    /// Lines are separated by LF.
    std::string text;
    TextAlign justify = TextAlign::Left;

    /// A saved text finds its font again by the id, so the three change together: use `setFont`.
    std::string font{BUILT_IN_FONT};
    int fontID = 0;
    /// Has the font's metrics. Null for the built-in font.
    std::shared_ptr<catalog::FontModel> fontModel;
    void setFont(std::shared_ptr<catalog::FontModel> item);

    /// The gap between lines, as a fraction of their height. It is never below -1.
    double leading() const { return leading_; }
    void setLeading(double leading);

    Fill fill = Fill::plain(0x000000);
    /// Gives the face a pattern id to start from, unless it has one.
    void setDefaultPattern(int id);

    Fill outlineFill = Fill::plain(0x0240B1);
    double outlineWidthOriginal = 0;  ///< 0..1
    /// Pixels.
    double outlineWidth() const { return outlineWidthOriginal * dp(OUTLINE_MAX_WIDTH); }
    /// An outline is switched off by taking away its width or its opacity.
    bool hasOutline() const { return outlineFill.alpha > 0 && outlineWidthOriginal > 0; }

    Shadow shadow;

private:
    double leading_ = 0;
};

/// The text inside a speech bubble.
class ConstraintTextModel : public StyledText {
public:
    ConstraintTextModel() { text = "Your Text Here..."; }

    /// The box that the text is fitted into, in the units of the bubble's movie.
    Rect rect;
    /// Whether words wrap by themselves; otherwise only the user's line breaks count.
    bool autofill = true;
    /// Of the face and the shadow.
    double alpha = 1;

    /// Remembers the face as the preset left it, and returns to that.
    void backupFill() { backup_ = fill; }
    void restoreFill() { fill = backup_.value_or(fill); }

private:
    std::optional<Fill> backup_;
};

static_assert(ILayerFill<StyledText> && ILayerOutlineFill<StyledText> && ILayerShadowFill<StyledText>);

}  // namespace varnelt::document
