#pragma once

#include <pugixml.hpp>

#include <functional>

#include "document/notifications.h"
#include "document/package/package_bounds.h"
#include "document/template.h"
#include "mvc/actors.h"

namespace varnelt::document {

class Theme;
class XMLBuilder;

/// The document store: it makes the document, builds a package's layers, and then holds the layers and the selection.
/// Removing it destroys the document and cancels a build.
///
/// Making a document needs the `EditorProxy` and the `CropViewProxy`, and for a package the `TemplateLoaderProxy`.
/// Building needs the asset lists. A background that fails to load sends `TEMPLATE_ERROR_BUILD`.
class TemplateProxy : public mvc::Proxy {
public:
    static constexpr std::string_view NAME = "TemplateProxy";
    TemplateProxy() : Proxy(NAME) {}

    /// Makes a document without layers from a picture, decoded or not. With a sheet the picture holds the frames of
    /// an animation.
    void buildFromBackgroundBD(const BitmapData& picture, std::optional<FrameSheet> sheet = {});
    /// Decoded by the background's `load`.
    void buildFromBackground(Bytes bytes, std::optional<FrameSheet> sheet = {});
    /// Makes the document of the open package, as yet without layers. Its background is not loaded.
    void buildBackground(const std::shared_ptr<const Theme>& theme);

    /// Once the background has loaded: takes the package's crop, if it fits the background, and builds the layers'
    /// models one at a time, bottom first, holding what they take to the bounds; then announces each to the canvas, one
    /// a turn. It ends with `TEMPLATE_BUILD_COMPLETE`, or with one
    /// `TEMPLATE_ERROR_BUILD` that stops it; nothing is sent inside the call. Layers of kinds that are not built are
    /// skipped. Without a document or a theme it does nothing.
    void build(std::shared_ptr<const Theme> theme);
    /// Nothing more is built or sent.
    void stopBuild();
    /// Ends the opening with `TEMPLATE_ERROR_BUILD`, told once however often it is asked.
    void fail(const EditorErrorEvent& error);

    /// The picture's account, for its opening until `opened`, and then for the editor's work on it. A charge past it
    /// that nobody catches refuses the opening, or in the editor shows that the picture is full.
    const std::shared_ptr<Account>& account() const { return account_; }
    /// The last layer is on the canvas, or there were none: the account now holds the editor's work to its allowance.
    void opened();
    /// Holds the editor's work to its allowance again, after a save or a change that was refused.
    void resumeEditing();
    /// Draws again all that the picture shows, as the editor does after a save: that is as much work as its opening
    /// and no change, so it has the opening's allowance. Then the editor's work is held to its own again, whatever
    /// became of the drawing. A drawing that passes the allowance, or runs out of memory, stops there and says that
    /// the picture is full; the answer is whether it was drawn whole.
    bool redrawWhole(const std::function<void()>& draw);
    /// From the making of the document until `opened`.
    bool isOpening() const { return opening_; }

    /// Null until one is made.
    const std::shared_ptr<Template>& document() const { return template_; }
    /// How many masks the package has, and whether the build has reached the first.
    int maskCounter() const { return maskCount_; }
    bool hasMask() const { return nextMask_ > 0; }

    const std::shared_ptr<LayerModel>& selectedModel() const { return selected_; }
    /// The selection if it is a `Model`, else null. A cutout is also a stamp.
    template <class Model>
    std::shared_ptr<Model> selected() const {
        return std::dynamic_pointer_cast<Model>(selected_);
    }
    void selectModel(std::shared_ptr<LayerModel> model) { selected_ = std::move(model); }
    void deselectModel() { selected_.reset(); }
    /// Does nothing when no mask has that `id`.
    void selectMask(int ordinal);

    /// Whether the document stays within `PackageBounds` with `added` and without `removed`, so that what it saves
    /// opens again. Without a document there is nothing to hold.
    Result<void> admits(const PictureCost& added, const PictureCost& removed = {}) const;
    /// A layer added beside those of the document, whose raster it may share.
    Result<void> admits(const LayerModel& added) const {
        return admits(template_ ? costBeside(*template_, added) : costOf(added));
    }

    /// Puts a layer of any kind but a frame on top. None of these calls tells the canvas.
    void addLayer(std::shared_ptr<LayerModel> model) { template_->addLayer(std::move(model)); }
    /// True when the document had a frame layer, which then takes the new frame and stays where it is.
    bool addFrame(const std::shared_ptr<FrameLayerModel>& model);
    std::shared_ptr<FrameLayerModel> findFrameModel() const;
    /// Destroys the layer, and deselects it.
    void deleteModel(std::shared_ptr<LayerModel> model);
    /// Puts `model` in the place of the selected layer, which is destroyed, and selects it.
    /// Does nothing unless a layer of the document is selected.
    void replaceCurrentModel(const std::shared_ptr<LayerModel>& model);
    /// Bottom first.
    void order(Layers models) { template_->layers = std::move(models); }

private:
    std::shared_ptr<BackgroundLayerModel> makeTemplate();
    void takeCrop();
    void buildLayer(std::size_t index);
    /// Once every model is built and counted, or one failed to load: the models go to the canvas in layout order.
    void announceReady();
    /// Puts the next counted model on the canvas, one a turn, and ends the build after the last, with the failure of
    /// the layer after it if there was one.
    void addReady();
    void addBuilt(const std::shared_ptr<LayerModel>& model);
    /// Memory ran out while layer `index` was built, or reached the canvas.
    void ranOut(std::size_t index);
    void beginOpening();
    void onRegister() override { beginOpening(); }
    void onRemove() override;

    std::shared_ptr<Template> template_;
    std::shared_ptr<LayerModel> selected_;
    std::shared_ptr<const Theme> theme_;
    catalog::PackageZip package_;
    std::vector<pugi::xml_node> queue_;
    std::shared_ptr<XMLBuilder> builder_;
    /// A layer's model, built and counted, that is not yet on the canvas, and its place in the layout.
    struct ReadyLayer {
        std::size_t index;
        std::shared_ptr<LayerModel> model;
    };
    /// The models that wait for the canvas, the next last.
    std::vector<ReadyLayer> ready_;
    /// The loading failure that ends the build once the models below it are on the canvas.
    std::optional<EditorErrorEvent> failure_;
    int maskCount_ = 0;
    int nextMask_ = 0;
    /// Only one build error is told, for it ends the document.
    bool failed_ = false;
    /// What the package's pictures and the layers built so far take, beyond what the package's text told, held to
    /// the bounds by the same rules as the package and the editor.
    PictureCost built_;
    /// The artwork that the layers built so far draw, each at each size once.
    DrawnArtwork drawnArtwork_;
    /// What the package's own pictures hold as stored.
    double storedPictures_ = 0;
    std::shared_ptr<Account> account_ = Account::make(PictureAllowance::opening());
    bool opening_ = true;
    Scope building_{scope()};
    /// The layer of the layout that is being built.
    std::size_t layersBuilt_ = 0;
};

}  // namespace varnelt::document
