/*
 * Turns a layer element of a theme into a model with its files loaded. `XMLBuilder::make` picks
 * the builder by kind. Builders of catalog items take an id from the element, find the item,
 * create the model, read the element's values into it and load the artwork. Masks come from the
 * package instead, and texts load just the font and patterns that they name. Failed lookups and
 * loads pass through `failure`, which traces the cause and answers with a message for the user.
 */
#include "document/package/builders.h"

#include "catalog/config.h"
#include "catalog/lists/list_proxies.h"
#include "context/context.h"
#include "context/errors.h"
#include "context/resources/loader_context.h"
#include "document/layers/callout_layer_model.h"
#include "document/layers/frame_layer_model.h"
#include "document/layers/mask_layer_model.h"
#include "document/layers/stamp_layer_model.h"
#include "document/layers/text_layer_model.h"
#include "document/package/layer_elements.h"
#include "document/package/style_loads.h"
#include "document/package/theme.h"
#include "document/package/values.h"
#include "document/style/apply_preset.h"
#include "platform/core/trace.h"
#include "platform/image/codecs.h"
#include "platform/image/picture_segments.h"
#include "platform/runtime.h"
#include "platform/storage/zip_archive.h"

namespace varnelt::document {
namespace {

using context::EditorErrorMessage;

template <class List>
std::shared_ptr<List> list() {
    // The callers test the result for null and treat a missing list like one without the item.
    return context::Context::instance().facade().retrieveProxy<List>();
}

/// The message that the user reads, with the cause in the trace.
/// A layer that could not be loaded says what failed to load, unless it ran out of room: then the picture is refused
/// as one past the bounds is.
Error failure(const char* message, const Error& cause) {
    trace("Template: " + cause.message);
    // An error of code `TooLarge` replaces the caller's message: a stamp that is too large reports
    // `TOO_LARGE`, not `STAMP_LOAD`. The code itself is kept either way.
    return {cause.code, cause.code == ErrorCode::TooLarge ? EditorErrorMessage::TOO_LARGE : message};
}

Error failure(const char* message, std::string cause) {
    return failure(message, Error{ErrorCode::NotFound, std::move(cause)});
}

int overlayIdOf(const pugi::xml_node& element) {
    // An element without an overlay id counts as having id 0, so the lookup that follows decides
    // whether the layer fails.
    return xml::integer(element.child("overlay"), "overlay_id").value_or(0);
}

/// Loads the artwork of a stamp, a cutout or a callout, and answers with the layer.
void loadArtwork(XMLBuilder& builder, const std::shared_ptr<ArtworkLayerModel>& layer, const char* message,
                 const Callback<Result<void>>& done) {
    layer->loadArtwork(builder.pending(
        [done, message](const Result<void>& loaded) { done(loaded ? loaded : failure(message, loaded.error())); }));
}

/// Answers with `layer` once `loaded` succeeds.
Callback<Result<void>> answering(XMLBuilder& builder, std::shared_ptr<LayerModel> layer, const XMLBuilder::Done& done) {
    // The callback owns the layer, which keeps it alive until its loads end. It takes a base
    // pointer, so that the model of a stamp, a cutout or a text can be answered alike.
    return builder.pending([layer = std::move(layer), done](const Result<void>& loaded) {
        if (!loaded) return done(loaded.error());
        done(layer);
    });
}

class StampLayerBuilder : public XMLBuilder {
public:
    using XMLBuilder::XMLBuilder;

    void build(Done done) override {
        const int id = overlayIdOf(element());
        const auto stamps = list<catalog::StampListProxy>();
        auto stamp = stamps ? stamps->findStamp(id) : nullptr;
        // The editor's own list goes first, and the package is asked when the list is missing or
        // lacks the id. A stamp known to both is therefore the editor's.
        if (!stamp) stamp = packageStamp(id);
        if (!stamp) return done(failure(EditorErrorMessage::STAMP_LOAD, "No stamp has the id " + std::to_string(id)));

        const auto layer = std::make_shared<StampLayerModel>(stamp);
        // The values are read before the artwork loads, so placement, shadow and tint are in place
        // when the layer is answered. A stamp takes its tint from the element in either form of
        // theme.
        xml::readArtwork(*layer, element(), true);
        loadArtwork(*this, layer, EditorErrorMessage::STAMP_LOAD, answering(*this, layer, done));
    }

private:
    /// A stamp that only the package has, as its resource describes it.
    std::shared_ptr<catalog::StampModel> packageStamp(int id) const {
        // Null when the package does not describe the id either, which makes `build` fail.
        const pugi::xml_node overlay = theme().findOverlay("Stamp", id);
        if (!overlay) return nullptr;
        const catalog::Stamp row{.id = id,
                                 .swf = overlay.attribute("source").value(),
                                 .icon = overlay.attribute("icon").value(),
                                 .cutout = id < 0};
        return std::make_shared<catalog::StampModel>(row, package());
    }
};

class CutoutLayerBuilder : public XMLBuilder {
public:
    CutoutLayerBuilder(LayerSource source, bool user) : XMLBuilder(std::move(source)), user_(user) {}

    void build(Done done) override {
        // Cutouts are looked up by the size of the id, without its sign: -7 and 7 both ask the
        // lists for 7.
        const int id = std::abs(overlayIdOf(element()));
        const auto cutouts = list<catalog::CutoutListProxy>();
        std::shared_ptr<catalog::CutoutModel> cutout;
        if (cutouts) {
            // `user_` chooses which collection is searched first. The template's cutouts are the
            // fallback for both kinds, so an id that occurs in both places resolves to the user's
            // or the shipped cutout.
            cutout = user_ ? cutouts->getUserCutout(id) : cutouts->getAssetsCutout(id);
            if (!cutout) cutout = cutouts->getTemplateCutout(id);
        }
        if (!cutout) return done(failure(EditorErrorMessage::STAMP_LOAD, "No cutout has the id " + std::to_string(id)));

        // The type of the layer comes from the cutout that was found, not from `user_`: the
        // constructor asks whether it is preinstalled.
        const auto layer = std::make_shared<CutoutLayerModel>(cutout);
        // The tint counts in the saved form alone. In any other theme `readArtwork` clears it,
        // even if the element has a `fillColor`.
        xml::readArtwork(*layer, element(), inSavedForm(element()));
        loadArtwork(*this, layer, EditorErrorMessage::STAMP_LOAD, answering(*this, layer, done));
    }

private:
    bool user_;
};

class CalloutLayerBuilder : public XMLBuilder {
public:
    using XMLBuilder::XMLBuilder;

    void build(Done done) override {
        const int id = overlayIdOf(element());
        const auto callouts = list<catalog::CalloutsListProxy>();
        const auto callout = callouts ? callouts->findCallout(id) : nullptr;
        if (!callout)
            return done(failure(EditorErrorMessage::STAMP_LOAD, "No callout has the id " + std::to_string(id)));

        // Kept in a member because `styleText` goes on with it after the artwork has loaded.
        layer_ = std::make_shared<CalloutLayerModel>(callout);
        xml::readCallout(*layer_, element());
        loadArtwork(*this, layer_, EditorErrorMessage::STAMP_LOAD, pending([this, done](const Result<void>& loaded) {
            if (!loaded) return done(loaded.error());
            // The preset is applied once the artwork has loaded, so a callout whose artwork fails
            // is never styled.
            styleText(done);
        }));
    }

private:
    void styleText(const Done& done) {
        // The default pattern is set before the preset is applied. Without a pattern list, or with
        // an empty one, the text keeps the default that it has.
        if (const auto patterns = list<catalog::PatternListProxy>()) {
            const auto offered = patterns->patterns();
            if (!offered.empty()) layer_->constrainedText.setDefaultPattern(offered.front()->id());
        }
        ApplyPreset::toCallout(*layer_, pending([this, done] {
            // This must follow the preset, which would otherwise replace the colour and alignment
            // that the element gives.
            xml::readCalloutTextOverPreset(*layer_, element());
            done(std::shared_ptr<LayerModel>(layer_));
        }));
    }

    std::shared_ptr<CalloutLayerModel> layer_;
};

class FrameLayerBuilder : public XMLBuilder {
public:
    using XMLBuilder::XMLBuilder;

    void build(Done done) override {
        // Frames keep their id in a `frame` child, not in `overlay`, so `overlayIdOf` does not
        // serve here.
        const int id = xml::integer(element().child("frame"), "frame_id").value_or(0);
        const auto frames = list<catalog::FrameListProxy>();
        const auto frame = frames ? frames->findFrame(id) : nullptr;
        if (!frame) return done(failure(EditorErrorMessage::FRAME_LOAD, "No frame has the id " + std::to_string(id)));

        const auto layer = std::make_shared<FrameLayerModel>(frame);
        xml::readFrame(*layer, element());
        // The callback holds the layer, as this builder has no member for it.
        layer->loadArtwork(pending([layer, done](const Result<void>& loaded) {
            if (!loaded) return done(failure(EditorErrorMessage::FRAME_LOAD, loaded.error()));
            done(std::shared_ptr<LayerModel>(layer));
        }));
    }
};

class MaskLayerBuilder : public XMLBuilder {
public:
    MaskLayerBuilder(LayerSource source, int ordinal) : XMLBuilder(std::move(source)), ordinal_(ordinal) {}

    void build(Done done) override {
        layer_ = std::make_shared<MaskLayerModel>();
        // The id is the mask's place among the layout's masks: the first has 0, the second 1. It
        // is distinct from `overlayID`, by which the package is searched.
        layer_->id = ordinal_;
        xml::readMask(*layer_, element());
        // Needs `readMask` to have run, since that sets `overlayID`.
        const pugi::xml_node overlay = theme().findOverlay("Mask", layer_->overlayID);
        if (!overlay)
            return fail(done, {ErrorCode::NotFound, "No mask has the id " + std::to_string(layer_->overlayID)});

        // Kept in the model because `writeResource` writes this name as the source of the mask.
        layer_->maskFilename = maskEntryOf(overlay);
        catalog::AssetFile(package(), layer_->maskFilename).loadPicture(pending([this, done](Result<BitmapData> mask) {
            if (!mask) return fail(done, mask.error());
            // The photo is read after the mask has loaded, so a mask that fails is reported before
            // the photo is touched.
            layer_->mask = *mask;
            loadPhoto(done);
        }));
    }

private:
    void loadPhoto(const Done& done) {
        const pugi::xml_node photo = element().child("photo");
        // A mask without a photo is complete at this point, and not an error.
        if (!photo) return done(std::shared_ptr<LayerModel>(layer_));
        const std::string name = xml::textOf(photo.child("fileName"));
        catalog::AssetFile(package(), name).read(pending([this, name, done](Result<Bytes> read) {
            if (!read) return fail(done, read.error());
            // Held for the save as the save writes it, without what else the file carried, and decoded from that: the
            // same picture, without a copy of the padding for each of its holders.
            Bytes shown = pictureAsShown(*read);
            // Swapping with an empty value gives up the bytes that were read before decoding
            // starts. Clearing them could keep the memory allocated.
            Bytes().swap(*read);
            // Decoding takes `shown` over, so the bytes for the save have to be copied first.
            Bytes kept = shown;
            decodeImage(std::move(shown),
                        pending([this, name, bytes = std::move(kept), done](Result<BitmapData> picture) mutable {
                            if (!picture)
                                return fail(done, {picture.error().code, name + ": " + picture.error().message});
                            layer_->setSavedPhoto(*picture, name, std::move(bytes));
                            done(std::shared_ptr<LayerModel>(layer_));
                        }),
                        context::GlobalLoaderContext::swfContext());
        }));
    }

    void fail(const Done& done, const Error& cause) const { done(failure(EditorErrorMessage::MASK_LOAD, cause)); }

    int ordinal_;
    std::shared_ptr<MaskLayerModel> layer_;
};

class TextLayerBuilder : public XMLBuilder {
public:
    using XMLBuilder::XMLBuilder;

    void build(Done done) override {
        // The text goes through the constructor, which turns CR LF into LF; assigning it to the
        // field would skip that.
        const auto layer = std::make_shared<TextLayerModel>(xml::textOf(element().child("text")));
        const xml::StylePatterns patterns = xml::readText(*layer, element());
        // Without a `fontFamily` the text gets the built-in font, for which no load step is added
        // below.
        layer->font = xml::optionalText(element(), "fontFamily").value_or(std::string(StyledText::BUILT_IN_FONT));

        std::vector<LoadStep> steps;
        if (layer->font != StyledText::BUILT_IN_FONT)
            steps.push_back(failingWith(EditorErrorMessage::FONT_LOAD, loadFont(*layer, scope())));
        // A pattern fill whose pattern was never chosen has none to load.
        if (patterns.face && *patterns.face >= 0) {
            // Loads into `layer->fill`, so it depends on the layer outliving the step. The
            // callback from `answering` holds the layer until the steps have run.
            steps.push_back(
                failingWith(EditorErrorMessage::PATTERN_LOAD, loadPattern(layer->fill, *patterns.face, scope())));
        }
        if (patterns.outline && *patterns.outline >= 0) {
            steps.push_back(failingWith(EditorErrorMessage::PATTERN_LOAD,
                                        loadPattern(layer->outlineFill, *patterns.outline, scope())));
        }
        // The steps carry their own messages by now, so `answering` passes an error on unchanged.
        // A text with the built-in font and no patterns hands over an empty list.
        runSteps(scope(), std::move(steps), true, answering(*this, layer, done));
    }

private:
    // Wraps a step so that its failure carries the given message. Fonts and patterns can then
    // share one list of steps and still report different messages.
    static LoadStep failingWith(const char* message, LoadStep step) {
        return [message, step = std::move(step)](const Callback<Result<void>>& done) {
            step(runtime().scope().pending([message, done](const Result<void>& outcome) {
                done(outcome ? outcome : failure(message, outcome.error()));
            }));
        };
    }
};

}  // namespace

std::shared_ptr<XMLBuilder> XMLBuilder::make(LayerModelType kind, LayerSource source, int maskOrdinal) {
    switch (kind) {
        case LayerModelType::STAMP: return std::make_shared<StampLayerBuilder>(std::move(source));
        // Both kinds of cutout share a builder, and the flag decides whether shipped or user
        // cutouts are searched first.
        case LayerModelType::CUTOUT: return std::make_shared<CutoutLayerBuilder>(std::move(source), false);
        case LayerModelType::USER_CUTOUT: return std::make_shared<CutoutLayerBuilder>(std::move(source), true);
        case LayerModelType::CALLOUT: return std::make_shared<CalloutLayerBuilder>(std::move(source));
        case LayerModelType::FRAME: return std::make_shared<FrameLayerBuilder>(std::move(source));
        // The ordinal matters to masks alone; the other kinds ignore it.
        case LayerModelType::MASK: return std::make_shared<MaskLayerBuilder>(std::move(source), maskOrdinal);
        case LayerModelType::TEXT: return std::make_shared<TextLayerBuilder>(std::move(source));
        // These kinds have no builder, so the caller has to check for null. They are listed in
        // place of a `default`, which lets a compiler warn when a new kind is not handled.
        case LayerModelType::BACKGROUND:
        case LayerModelType::CROP: break;
    }
    return nullptr;
}

}  // namespace varnelt::document
