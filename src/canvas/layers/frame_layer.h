#pragma once

#include <memory>
#include <optional>

#include "canvas/layers/layer.h"

namespace varnelt::document {
class FrameLayerModel;
}

namespace varnelt::canvas {

/// The picture frame over the whole window: of its three artworks, the one of the window's shape, stretched to the
/// window, tinted and mirrored as the model says. It takes no touches and is never transformed.
class FrameLayer : public Layer {
public:
    /// The size for which each shape of artwork is drawn.
    static constexpr Size TALL{768, 1024};
    static constexpr Size WIDE{1024, 768};
    static constexpr Size SQUARE{768, 768};

    explicit FrameLayer(std::shared_ptr<document::FrameLayerModel> model);

    std::shared_ptr<document::LayerModel> model() const override;
    void handleNotification(std::string_view name) override;
    void createBigSnapshot() override;

    /// The model has taken another frame's artwork: it shows that, in the tint that the model keeps.
    void takeArtwork(const std::shared_ptr<document::FrameLayerModel>& other);

protected:
    std::vector<std::string_view> listNotificationInterests() const override;
    void onBuild() override;
    void onDraw() override;
    void onSelect() override {}
    void onSnapshot(BitmapData& thumbnail) override;
    void onDestroy() override;

private:
    std::shared_ptr<document::FrameLayerModel> model_;
    std::shared_ptr<Sprite> holder_ = std::make_shared<Sprite>();
    /// Holds the rendered picture.
    std::shared_ptr<Sprite> picture_ = std::make_shared<Sprite>();
    /// The tint last applied; none for untinted.
    std::optional<Color> currentColor_;
    /// The artwork that the tint was applied to.
    const void* tinted_ = nullptr;
    Point frozenOffset_;
};

}  // namespace varnelt::canvas
