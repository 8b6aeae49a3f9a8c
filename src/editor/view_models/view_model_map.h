#pragma once

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <string_view>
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

/// A piece of a view-model key, or a whole one: text made while compiling, which lasts for the run.
struct KeyPart {
    static constexpr std::size_t MOST = 40;

    constexpr KeyPart() = default;
    template <std::size_t N>
    consteval KeyPart(const char (&text)[N]) : size(N - 1) {
        static_assert(N <= MOST);
        for (std::size_t i = 0; i < size; ++i) chars[i] = text[i];
    }
    constexpr std::string_view view() const { return {chars, size}; }

    char chars[MOST]{};
    std::size_t size = 0;
};

consteval KeyPart joined(std::initializer_list<KeyPart> parts) {
    KeyPart all;
    for (const KeyPart& part : parts) {
        if (all.size + part.size > KeyPart::MOST) throw "a view-model key is too long";
        for (std::size_t i = 0; i < part.size; ++i) all.chars[all.size++] = part.chars[i];
    }
    return all;
}

/// The key made of `PARTS` in order.
template <KeyPart... PARTS>
inline constexpr KeyPart KEY_TEXT = joined({PARTS...});
template <KeyPart... PARTS>
inline constexpr context::ViewModelKey keyOf{KEY_TEXT<PARTS...>.view()};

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
    friend struct InteractiveViewID;

    // The screens' prefixes of the keys.
    static constexpr KeyPart CROP{"Crop"};
    static constexpr KeyPart FACE{"Face"};
    static constexpr KeyPart CUTOUT{"Cutout"};
    static constexpr KeyPart TEXT{"Text"};
    static constexpr KeyPart EDIT_TEXT{"EditTexT"};
    static constexpr KeyPart FRAMES{"Frames"};
    static constexpr KeyPart SAVE{"Save"};
    static constexpr KeyPart STAMPS{"Stamps"};
    static constexpr KeyPart CALLOUTS{"Callouts"};

    std::vector<ViewModelMapItem> entries_;
};

/// The keys by which the editor's panels ask for their starting values: most are a screen's prefix and a widget's
/// name. Their odd spellings are part of them.
struct InteractiveViewID {
    using Key = context::ViewModelKey;
    using M = ViewModelMap;

    static constexpr Key TEXT_ALPHA{keyOf<M::EDIT_TEXT, M::TEXT, "Alpha">};
    static constexpr Key TEXT_FONT_HEADER{keyOf<M::EDIT_TEXT, M::TEXT, "FOntHeader">};
    static constexpr Key TEXT_FONT_LEADING_SLIDER{keyOf<M::EDIT_TEXT, M::TEXT, "FOntLeadingSlider">};
    static constexpr Key TEXT_FONT_JUSTIFY{keyOf<M::EDIT_TEXT, M::TEXT, "FontJustify">};
    static constexpr Key TEXT_FONT_FACE{keyOf<M::EDIT_TEXT, M::TEXT, "FontFace">};
    static constexpr Key TEXT_FONT_ALPHA{keyOf<M::EDIT_TEXT, M::TEXT, "FontAlpha">};
    static constexpr Key TEXT_SHADOW_INTESITY{keyOf<M::EDIT_TEXT, M::TEXT, "ShadowIntesity">};
    static constexpr Key TEXT_SHADOW{keyOf<M::EDIT_TEXT, M::TEXT, "Shadow">};
    static constexpr Key TEXT_SHADOW_POSITION{keyOf<M::EDIT_TEXT, M::TEXT, "ShadowPosition">};
    static constexpr Key TEXT_OUTLINE{keyOf<M::EDIT_TEXT, M::TEXT, "Outline">};
    static constexpr Key TEXT_OUTLINE_SIZE{keyOf<M::EDIT_TEXT, M::TEXT, "OutlineSize">};
    static constexpr Key TEXT_OUTLINE_ALPHA{keyOf<M::EDIT_TEXT, M::TEXT, "OutlineAlpha">};
    /// Nobody builds or asks for it.
    static constexpr Key FONT_FONT_LIST{keyOf<M::TEXT, "FontList">};
    static constexpr Key FRAMES_ALPHA{keyOf<M::FRAMES, "Alpha">};
    static constexpr Key STAMPS_ALPHA{keyOf<M::STAMPS, "Alpha">};
    static constexpr Key STAMPS_SHADOW_INTESITY{keyOf<M::STAMPS, "ShadowInstesity">};
    static constexpr Key STAMPS_SHADOW{keyOf<M::STAMPS, M::STAMPS, "Shadow">};
    static constexpr Key STAMPS_SHADOW_POSITION{keyOf<M::STAMPS, M::STAMPS, "ShadowPosition">};
    static constexpr Key STAMPS_HEADER{keyOf<M::STAMPS, "Header">};
    static constexpr Key STAMPS_SHADOW_VIEW{keyOf<M::STAMPS, "ShadowView">};
    static constexpr Key STAMPS_SHADOW_COLOR{keyOf<M::STAMPS, "ShadowColor">};
    static constexpr Key CALLOUT_TEXT_FILL{keyOf<M::CALLOUTS, "CalloutTextFill">};
    static constexpr Key CALLOUT_ALPHA{keyOf<M::CALLOUTS, "Alpha">};
    static constexpr Key LAYER_ORDER_LIST{"LayerOrderList"};
    static constexpr Key IMPORT_FACE{keyOf<"Import", M::FACE>};
    /// Nobody builds or asks for it.
    static constexpr Key CROP_RESOLUTIONS_LIST{keyOf<M::CROP, "ResolutionsList">};
};

/// Answers "ContextRequestIVModel" from the map.
void registerViewModels(mvc::Facade& facade);

}  // namespace varnelt::editor
