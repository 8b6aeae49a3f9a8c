/*
 * Carries a document from its background to a finished stack of layers, and then guards what
 * editing may add to it. A build has two passes, each taking one layer a turn: the first loads the
 * models and counts their cost, the second puts them in the document and announces them. The steps
 * of both are tied to one scope, so cancelling that scope ends the build wherever it stands. The
 * picture's account runs beside this, with one allowance while opening and another while editing,
 * and a new refusal handler at each change.
 */
#include "document/template_proxy.h"

#include <algorithm>
#include <new>

#include "catalog/config.h"
#include "context/errors.h"
#include "document/crop_view_proxy.h"
#include "document/editor_proxy.h"
#include "document/layers/callout_layer_model.h"
#include "document/layers/frame_layer_model.h"
#include "document/layers/mask_layer_model.h"
#include "document/layers/stamp_layer_model.h"
#include "document/layers/text_layer_model.h"
#include "document/package/builders.h"
#include "document/package/package_bounds.h"
#include "document/package/theme.h"
#include "document/package/values.h"
#include "document/template_loader_proxy.h"
#include "platform/core/trace.h"
#include "platform/time/event_loop.h"
#include "ui/dialogs/error_display.h"

namespace varnelt::document {
namespace {

/// How the package lays out the frames of an animated background.
FrameSheet frameSheetOf(const Theme& theme) {
    // A number that cannot be read from the theme becomes 0 and is passed on as such; nothing here
    // refuses it.
    const auto whole = [&](const char* name) { return xml::integer(theme.root(), name).value_or(0); };
    return {.frameWidth = whole("bg_frame_width"),
            .frameHeight = whole("bg_frame_height"),
            .framerate = xml::number(theme.root(), "bg_frame_delay").value_or(0),
            .frames = whole("bg_frames")};
}

}  // namespace

// Clears the last document and returns the new one's background still unloaded, for the caller to
// start. The build stops before the old document is destroyed, so that no pending step adds to it.
std::shared_ptr<BackgroundLayerModel> TemplateProxy::makeTemplate() {
    stopBuild();
    if (template_) template_->destroy();
    selected_.reset();
    // A new document may report an error of its own, even if the one before it failed.
    failed_ = false;
    maskCount_ = nextMask_ = 0;
    storedPictures_ = 0;

    beginOpening();
    const auto editor = proxy<EditorProxy>();
    auto background = std::make_shared<BackgroundLayerModel>(editor ? editor->extension : std::string());
    template_ = std::make_shared<Template>(background);
    template_->account = account_;
    if (const auto crop = proxy<CropViewProxy>()) crop->buildModel(template_->cropLayerModel());
    // Attached before the caller starts the loading, so that a failure is not missed.
    listen(*background, ERROR_BUILDING_TEMPLATE, [this](const EditorErrorEvent& error) { fail(error); });
    return background;
}

void TemplateProxy::buildFromBackgroundBD(const BitmapData& picture, std::optional<FrameSheet> sheet) {
    const auto background = makeTemplate();
    template_->hasLayout = false;
    background->buildFromBD(picture, sheet);
}

void TemplateProxy::buildFromBackground(Bytes bytes, std::optional<FrameSheet> sheet) {
    const auto background = makeTemplate();
    template_->hasLayout = false;
    background->buildFromFile(std::move(bytes), sheet);
}

void TemplateProxy::buildBackground(const std::shared_ptr<const Theme>& theme) {
    const auto background = makeTemplate();
    const auto loader = proxy<TemplateLoaderProxy>();
    // Kept beyond this call, since the layer builders read from the same archive later.
    package_ = loader ? loader->zipLoader() : nullptr;
    template_->id = theme->id();
    template_->hasLayout = !theme->layers().empty();

    const std::string fileName = theme->background().attribute("background_file_name").value();
    background->buildFromPackage(catalog::AssetFile(package_, theme->backgroundEntry()), fileName,
                                 theme->animated() ? std::optional(frameSheetOf(*theme)) : std::nullopt);
}

void TemplateProxy::build(std::shared_ptr<const Theme> theme) {
    // Comes before the check below, so a call without a theme still ends a build that is running.
    stopBuild();
    if (!template_ || !theme) return;
    theme_ = std::move(theme);
    queue_ = theme_->layers();
    // Counted ahead, so that maskCounter() gives the full number before any mask is built.
    maskCount_ = static_cast<int>(
        std::ranges::count_if(queue_, [](const auto& layer) { return kindOf(layer) == LayerModelType::MASK; }));
    nextMask_ = 0;
    const auto loader = proxy<TemplateLoaderProxy>();
    storedPictures_ = loader ? loader->picturePixels() : 0;
    // The count starts from the package's own pictures, so the layers get only what these leave.
    // With 5 million pixels stored, a layer of 1 million brings the total to 6 million.
    built_ = {.pixels = storedPictures_};
    drawnArtwork_ = {};
    takeCrop();
    // The index is read when memory runs out, not now, so the trace names the layer then in hand.
    building_.whenMemoryRunsOut([this] { ranOut(layersBuilt_); });
    // Whoever asked builds the menus after this call; the end of the build must not come before them.
    loop().post(building_.pending([this] { buildLayer(0); }));
}

void TemplateProxy::takeCrop() {
    // Without a crop element the crop model stays as makeTemplate left it.
    const pugi::xml_node crop = theme_->crop();
    if (!crop) return;
    const auto value = [&](const char* name) { return xml::integer(crop, name).value_or(0); };
    template_->cropLayerModel()->buildFromXML({.offsetX = value("offsetX"),
                                               .offsetY = value("offsetY"),
                                               .width = value("width"),
                                               .height = value("height"),
                                               .imageWidth = value("imageWidth"),
                                               .imageHeight = value("imageHeight")},
                                              template_->background()->size());
}

void TemplateProxy::stopBuild() {
    // Pending steps are cancelled first, since they work on the builder, the queue and the waiting
    // models that are cleared next. Layers already added to the document stay there.
    building_.cancel();
    builder_.reset();
    queue_.clear();
    failure_.reset();
    // What was counted and never reached the canvas belongs to no picture.
    for (const ReadyLayer& ready : ready_) ready.model->destroy();
    ready_.clear();
}

// Looks from `index` on for the next layer that has a builder and starts it. The loop only passes
// over skipped layers: once a builder starts, the method returns, and the builder's answer posts
// the call for the next index.
void TemplateProxy::buildLayer(std::size_t index) {
    for (; index < queue_.size(); ++index) {
        layersBuilt_ = index;
        const pugi::xml_node element = queue_[index];
        const auto kind = kindOf(element);
        if (!kind) continue;
        // Masks are numbered among themselves: in the layout stamp, mask, text, mask they get 0
        // and 1. The number is used up even if no builder is made, and hasMask() is true from the
        // first one on.
        const int ordinal = *kind == LayerModelType::MASK ? nextMask_++ : 0;
        builder_ = XMLBuilder::make(*kind, {theme_, element, package_}, ordinal);
        if (!builder_) continue;
        // The builder has a scope of its own, so it needs its own handler beside the one that
        // build() sets.
        builder_->scope().whenMemoryRunsOut([this, index] { ranOut(index); });
        return builder_->build(building_.pending([this, index](Result<std::shared_ptr<LayerModel>> built) {
            builder_.reset();
            if (!built) {
                // What is past the bounds is refused before anything is drawn; a layer that fails to load ends the
                // build after the layers below it, as if each had been drawn as it came.
                if (built.error().code == ErrorCode::TooLarge) return fail({built.error().message});
                // Held back until addReady() has emptied the waiting models. The layers above the
                // failed one are not tried, as announceReady() clears the queue.
                failure_ = EditorErrorEvent{built.error().message};
                return announceReady();
            }
            // What only loading tells: stretched artwork, the package's own stamps and cutouts, and what their artwork
            // takes to draw.
            built_ += {.pixels = builtPixels(**built), .artwork = drawnArtwork_.add(**built)};
            // The refused model is not among the waiting ones yet, so the clean-up in fail() would
            // miss it; it is destroyed here instead.
            if (!withinBounds(built_, "the layers up to layer " + std::to_string(index))) {
                (*built)->destroy();
                return fail({context::EditorErrorMessage::TOO_LARGE});
            }
            ready_.push_back({index, *built});
            // One layer a turn keeps the stack flat, however many layers load nothing.
            loop().post(building_.pending([this, index] { buildLayer(index + 1); }));
        }));
    }
    // Also reached at once when the layout is empty or holds only skipped kinds, so such a package
    // still gets its count and its completion.
    announceReady();
}

void TemplateProxy::announceReady() {
    queue_.clear();
    // Every model is counted before any is drawn: drawing takes far longer than loading, and what the bounds refuse
    // is refused before it.
    std::ranges::reverse(ready_);
    // Sent before the first layer is announced, and also when a layer failed to load; the total
    // then covers the layers below it.
    sendNotification(TEMPLATE_COUNTED, built_.pixels);
    addReady();
}

void TemplateProxy::addReady() {
    if (ready_.empty()) {
        // The error is moved out first because fail() takes a reference and its stopBuild() resets
        // `failure_`; passing the member itself would leave the notification with an error that is
        // gone.
        if (failure_) return fail(*std::exchange(failure_, std::nullopt));
        return sendNotification(TEMPLATE_BUILD_COMPLETE);
    }
    // The list was reversed, so layers 0, 1, 2 stand as 2, 1, 0 and the back is the lowest one
    // left. Taking it from there shifts nothing.
    const ReadyLayer ready = ready_.back();
    ready_.pop_back();
    layersBuilt_ = ready.index;
    try {
        addBuilt(ready.model);
    } catch (const std::bad_alloc&) {
        return ranOut(ready.index);
    }
    // Posted after the last model too; that further turn finds the list empty and ends the build.
    loop().post(building_.pending([this] { addReady(); }));
}

// Each model joins the document before its notification goes out, so whoever receives it finds the
// layer already in the stack.
void TemplateProxy::addBuilt(const std::shared_ptr<LayerModel>& model) {
    switch (model->type()) {
        case LayerModelType::STAMP:
            addLayer(model);
            return sendNotification(ADD_STAMP, {std::static_pointer_cast<StampLayerModel>(model)});
        case LayerModelType::CUTOUT:
        case LayerModelType::USER_CUTOUT:
            addLayer(model);
            return sendNotification(ADD_CUTOUT, {std::static_pointer_cast<CutoutLayerModel>(model)});
        case LayerModelType::CALLOUT:
            addLayer(model);
            return sendNotification(ADD_CALLOUT, {std::static_pointer_cast<CalloutLayerModel>(model)});
        case LayerModelType::MASK: {
            const auto mask = std::static_pointer_cast<MaskLayerModel>(model);
            const auto editor = proxy<EditorProxy>();
            // The user's photo is set before the mask is announced, so it is there when the canvas
            // hears of the mask.
            if (editor && editor->userBitmap) mask->setPhoto(editor->userBitmap);
            addLayer(model);
            return sendNotification(ADD_MASK, mask);
        }
        case LayerModelType::FRAME: {
            const auto frame = std::static_pointer_cast<FrameLayerModel>(model);
            // A document keeps one frame layer. If a layout has two, the second is taken over by
            // the first, and the notification carries that first model with `replaced` true, since
            // the second never joins the stack.
            const bool replaced = addFrame(frame);
            return sendNotification(ADD_FRAME, {replaced ? findFrameModel() : frame, replaced});
        }
        case LayerModelType::TEXT:
            addLayer(model);
            return sendNotification(ADD_TEXT, std::static_pointer_cast<TextLayerModel>(model));
        // These two belong to the document itself and not to its stack, so nothing is added or
        // sent.
        case LayerModelType::BACKGROUND:
        case LayerModelType::CROP: break;
    }
}

void TemplateProxy::ranOut(std::size_t index) {
    // Whatever passed the bounds and still does not fit in memory is refused as what is past them.
    trace("Template: memory ran out at layer " + std::to_string(index));
    fail({context::EditorErrorMessage::TOO_LARGE});
}

void TemplateProxy::fail(const EditorErrorEvent& error) {
    stopBuild();
    // The build is stopped on every call, but only the first goes further. The flag is set before
    // the account and the listeners are reached, so a call to fail() from within either returns
    // here. makeTemplate() clears it.
    if (std::exchange(failed_, true)) return;
    // Nothing more is made for a picture that is refused.
    account_->refuse();
    sendNotification(TEMPLATE_ERROR_BUILD, error);
}

void TemplateProxy::beginOpening() {
    opening_ = true;
    account_->begin(PictureAllowance::opening());
    // The document shares the account and the account keeps this handler, so a strong pointer
    // would let the store keep itself alive. Once the store is gone, the handler does nothing.
    account_->setRefusal([store = weak<TemplateProxy>()] {
        if (const auto self = store.lock()) self->fail({context::EditorErrorMessage::TOO_LARGE});
    });
}

void TemplateProxy::opened() {
    resumeEditing();
}

void TemplateProxy::resumeEditing() {
    opening_ = false;
    // Starts the count anew, so what the opening was charged does not reduce what editing may use.
    account_->begin(PictureAllowance::editing());
    // The change is dropped, and the editor goes on with its allowance whole.
    account_->setRefusal([store = weak<TemplateProxy>()] {
        ui::ErrorDisplay::show(ui::ErrorDisplay::PICTURE_FULL);
        if (const auto self = store.lock()) self->resumeEditing();
    });
}

bool TemplateProxy::redrawWhole(const std::function<void()>& draw) {
    account_->begin(PictureAllowance::opening());
    bool whole = true;
    try {
        // Lives only as long as the try block, so the charging has ended before the allowance is
        // changed back below.
        const Charging charging(account_);
        draw();
    } catch (const std::bad_alloc&) {
        // Past the allowance, or out of memory: what was not drawn again stays as it was left.
        trace("Template: the picture could not be drawn again whole");
        whole = false;
    }
    resumeEditing();
    if (!whole) ui::ErrorDisplay::show(ui::ErrorDisplay::PICTURE_FULL);
    return whole;
}

// Weighs the document as it would be after the change, and changes nothing itself. If the stored
// pictures hold 10 million pixels and the document's count 8 million, 2 million more are added; if
// the document's are larger, the maximum keeps the extra at 0.
Result<void> TemplateProxy::admits(const PictureCost& added, const PictureCost& removed) const {
    if (!template_) return {};
    PictureCost cost = costOf(*template_);
    // A package's background and masks are saved as they were stored, which may hold more pixels than they decode to.
    cost.pixels += std::max(0.0, storedPictures_ - picturesOf(*template_));
    // What goes is taken off before the check, so a swap is held to its net cost and not to both
    // layers together.
    cost -= removed;
    cost += added;
    return withinBounds(cost, "the picture");
}

void TemplateProxy::selectMask(int ordinal) {
    if (!template_) return;
    for (const auto& mask : template_->getLayersByType<MaskLayerModel>(LayerModelType::MASK)) {
        if (mask->id == ordinal) return selectModel(mask);
    }
}

bool TemplateProxy::addFrame(const std::shared_ptr<FrameLayerModel>& model) {
    if (const auto frame = findFrameModel()) {
        // Only the frame's content is taken over: `model` does not join the stack, and the caller
        // should go on with findFrameModel().
        frame->replaceFrame(*model);
        return true;
    }
    addLayer(model);
    return false;
}

std::shared_ptr<FrameLayerModel> TemplateProxy::findFrameModel() const {
    if (!template_) return nullptr;
    const auto frames = template_->getLayersByType<FrameLayerModel>(LayerModelType::FRAME);
    return frames.empty() ? nullptr : frames.front();
}

// NOLINTNEXTLINE(performance-unnecessary-value-param): a copy, since it may be the selection or a layer that goes
void TemplateProxy::deleteModel(std::shared_ptr<LayerModel> model) {
    if (!model) return;
    // The selection and the stack let go of the layer before it is destroyed, so neither leads to
    // a destroyed layer.
    if (selected_ == model) selected_.reset();
    if (template_) std::erase(template_->layers, model);
    model->destroy();
}

void TemplateProxy::replaceCurrentModel(const std::shared_ptr<LayerModel>& model) {
    if (!template_ || !selected_) return;
    const auto place = std::ranges::find(template_->layers, selected_);
    if (place == template_->layers.end()) return;
    // The new model takes the very slot of the old one, which keeps the stacking order; `old`
    // holds the replaced layer until it is destroyed.
    const auto old = std::exchange(*place, model);
    old->destroy();
    selected_ = model;
}

void TemplateProxy::onRemove() {
    stopBuild();
    // The account is shared and may outlive the store, so its handler is taken away.
    account_->setRefusal({});
    selected_.reset();
    // The member is emptied first, so document() already answers null while the layers are being
    // destroyed.
    if (const auto document = std::exchange(template_, nullptr)) document->destroy();
    theme_.reset();
    package_.reset();
}

}  // namespace varnelt::document
