#pragma once

#include "catalog/items/item_models.h"
#include "document/layers/artwork_layer_model.h"
#include "document/style/styled_text.h"

namespace varnelt::document {

/// A speech bubble with a text in it.
class CalloutLayerModel : public ArtworkLayerModel {
public:
    explicit CalloutLayerModel(const std::shared_ptr<catalog::CalloutModel>& calloutModel);

    ConstraintTextModel constrainedText;
    /// Where the movie's "textBox" lay, before any mirroring.
    const Rect& textRect() const { return constrainedText.rect; }

    const std::shared_ptr<catalog::CalloutModel>& calloutModel() const { return calloutModel_; }
    /// A template's caption: styled by the text presets, not given another bubble.
    bool isCaption() const { return calloutModel_ && calloutModel_->isCaption(); }
    /// Copies the item's icon again, if that is loaded.
    void cloneIcon();

    void loadArtwork(Callback<Result<void>> done) override;
    /// Takes `movie` as the instance, without its "textBox", and `item` with its id and icon.
    /// A movie that has no such box is refused, and nothing changes.
    Result<void> setBubble(std::shared_ptr<catalog::CalloutModel> item, const std::shared_ptr<Movie>& movie);

    /// Visible and unlocked. It has no artwork yet.
    std::shared_ptr<CalloutLayerModel> clone() const;

    /// Remembers all that `clone` copies, and the artwork. Restoring uses the snapshot up; without one it does nothing.
    void storeState();
    void restoreStoredState();

    StyledText* styledText() override { return &constrainedText; }
    /// For the loads of a change of style. A later change, and `restoreStoredState`, cancel it.
    Scope& styling() { return styling_; }

private:
    struct Snapshot {
        std::shared_ptr<CalloutLayerModel> layer;
        std::shared_ptr<Sprite> instance;
        Size instanceSize;
    };

    void setItem(std::shared_ptr<catalog::CalloutModel> item);
    void copyFrom(const CalloutLayerModel& source);
    void onDestroy() override;

    std::shared_ptr<catalog::CalloutModel> calloutModel_;
    std::optional<Snapshot> snapshot_;
    Scope styling_{scope()};
};

static_assert(ILayerShadowFill<CalloutLayerModel>);

}  // namespace varnelt::document
