#pragma once

#include "document/layers/layer_model.h"
#include "document/style/styled_text.h"

namespace varnelt::document {

/// A free text. It starts off-white, with a blue outline and a shadow.
class TextLayerModel : public PlacedLayerModel, public StyledText {
public:
    static constexpr double DEFAULT_FONT_SIZE = 40;  ///< dp

    /// CR LF becomes LF.
    explicit TextLayerModel(std::string_view content);

    double fontSize = dp(DEFAULT_FONT_SIZE);

    /// The last preset that was applied. It is also the `layerID`.
    int presetID() const { return presetID_; }
    void setPresetID(int id) { layerID = presetID_ = id; }

    /// Visible and unlocked.
    std::shared_ptr<TextLayerModel> clone() const;

    /// Remembers all that `clone` copies. Restoring uses the snapshot up; without one it does nothing.
    void storeState() { snapshot_ = clone(); }
    void restoreStoredState();

    Shadow* dropShadow() override { return &shadow; }
    StyledText* styledText() override { return this; }
    /// For the loads of a change of style. A later change, and `restoreStoredState`, cancel it.
    Scope& styling() { return styling_; }

private:
    void copyFrom(const TextLayerModel& source);
    void onDestroy() override { snapshot_.reset(); }

    int presetID_ = 0;
    std::shared_ptr<TextLayerModel> snapshot_;
    Scope styling_{scope()};
};

}  // namespace varnelt::document
