#pragma once

#include <memory>
#include <vector>

#include "context/view_model.h"
#include "editor/registry.h"

namespace varnelt::context {
class Context;
}
namespace varnelt::document {
class TemplateProxy;
}
namespace varnelt::mvc {
class Facade;
}

namespace varnelt::editor {

/// The keys by which the editor's panels ask for their starting values. Their odd spellings are part of them.
struct InteractiveViewID {
    using Key = context::ViewModelKey;

    static constexpr Key TEXT_ALPHA{"EditTexTTextAlpha"};
    static constexpr Key TEXT_FONT_HEADER{"EditTexTTextFOntHeader"};
    static constexpr Key TEXT_FONT_LEADING_SLIDER{"EditTexTTextFOntLeadingSlider"};
    static constexpr Key TEXT_FONT_JUSTIFY{"EditTexTTextFontJustify"};
    static constexpr Key TEXT_FONT_FACE{"EditTexTTextFontFace"};
    static constexpr Key TEXT_FONT_ALPHA{"EditTexTTextFontAlpha"};
    static constexpr Key TEXT_SHADOW_INTESITY{"EditTexTTextShadowIntesity"};
    static constexpr Key TEXT_SHADOW{"EditTexTTextShadow"};
    static constexpr Key TEXT_SHADOW_POSITION{"EditTexTTextShadowPosition"};
    static constexpr Key TEXT_OUTLINE{"EditTexTTextOutline"};
    static constexpr Key TEXT_OUTLINE_SIZE{"EditTexTTextOutlineSize"};
    static constexpr Key TEXT_OUTLINE_ALPHA{"EditTexTTextOutlineAlpha"};
    /// Nobody builds or asks for it.
    static constexpr Key FONT_FONT_LIST{"TextFontList"};
    static constexpr Key FRAMES_ALPHA{"FramesAlpha"};
    static constexpr Key STAMPS_ALPHA{"StampsAlpha"};
    static constexpr Key STAMPS_SHADOW_INTESITY{"StampsShadowInstesity"};
    static constexpr Key STAMPS_SHADOW{"StampsStampsShadow"};
    static constexpr Key STAMPS_SHADOW_POSITION{"StampsStampsShadowPosition"};
    static constexpr Key STAMPS_HEADER{"StampsHeader"};
    static constexpr Key STAMPS_SHADOW_VIEW{"StampsShadowView"};
    static constexpr Key STAMPS_SHADOW_COLOR{"StampsShadowColor"};
    static constexpr Key CALLOUT_TEXT_FILL{"CalloutsCalloutTextFill"};
    static constexpr Key CALLOUT_ALPHA{"CalloutsAlpha"};
    static constexpr Key LAYER_ORDER_LIST{"LayerOrderList"};
    static constexpr Key IMPORT_FACE{"ImportFace"};
    /// Nobody builds or asks for it.
    static constexpr Key CROP_RESOLUTIONS_LIST{"CropResolutionsList"};
};

/// Makes one view model from the document as it stands. A builder is made for one request and dropped after it, so
/// it keeps nothing; it never fails and never waits. When the selection is not of the kind that it serves, it
/// answers with the model's defaults.
class ViewModelBuilder {
public:
    virtual ~ViewModelBuilder() = default;

    void setKey(context::ViewModelKey key) { key_ = key; }
    /// Also finds the live document, which is null while the editor is closed.
    void setContext(context::Context& context);

    /// Null from the base: no answer.
    virtual std::shared_ptr<context::ViewModel> build() { return nullptr; }

protected:
    context::Context& context() const { return *context_; }
    context::ViewModelKey key() const { return key_; }
    const std::shared_ptr<document::TemplateProxy>& templateProxy() const { return templateProxy_; }

private:
    context::Context* context_ = nullptr;
    context::ViewModelKey key_;
    std::shared_ptr<document::TemplateProxy> templateProxy_;
};

/// Where features offer their builders, once per run. The editor's opening copies them into `ViewModelMap`.
using ViewModelBuilders = Registry<context::ViewModelKey, std::unique_ptr<ViewModelBuilder>()>;

template <class B>
void offerViewModelBuilder(context::ViewModelKey key) {
    ViewModelBuilders::instance().offer(key, [] { return std::make_unique<B>(); });
}

/// One entry of the map: a key and the factory of its builder.
using ViewModelMapItem = ViewModelBuilders::Row;

/// The builders that answer requests: filled when the editor opens and emptied when it closes, so that nobody is
/// answered while it is closed. Entries are kept in the order of addition; a lookup takes the first that matches.
class ViewModelMap {
public:
    using Factory = ViewModelBuilders::Factory;

    static ViewModelMap& instance() { return runtime().instanceOf<ViewModelMap>(); }

    void add(context::ViewModelKey key, Factory factory) { entries_.push_back({key, std::move(factory)}); }
    /// Replaces whatever is there with every builder that was offered.
    void open();
    /// Null when no entry has exactly that key.
    const Factory* getCommand(context::ViewModelKey key) const;
    /// Drops every entry.
    void destroy() { entries_.clear(); }
    std::size_t size() const { return entries_.size(); }

private:
    std::vector<ViewModelMapItem> entries_;
};

/// Answers "ContextRequestIVModel" from the map.
void registerViewModels(mvc::Facade& facade);

}  // namespace varnelt::editor
