/*
 * Builds a map of view descriptions from XML in layers: the parent's element goes down first and
 * the view's own over it, so what the view states wins.
 */
#include "context/resources/view_props.h"

#include <pugixml.hpp>

namespace varnelt::context {
namespace {

void layOver(ViewProps& props, pugi::xml_node view) {
    // Assigned even when the attributes are absent, which read as 0, so a position is not
    // inherited as the sides are.
    props.position = {view.attribute("x").as_double(), view.attribute("y").as_double()};
    if (const auto width = view.attribute("width")) props.width = width.as_double();
    if (const auto height = view.attribute("height")) props.height = height.as_double();
    for (const pugi::xml_node element : view.child("data").children("item")) {
        ViewProps::Item item{.value = element.attribute("value").value()};
        if (const std::string_view type = element.attribute("type").value(); !type.empty()) item.type = type;
        // Replaces the whole item: a view that restates a parent's "number" item without a type
        // turns it into a "string".
        props.data[element.attribute("name").value()] = std::move(item);
    }
}

}  // namespace

Result<ViewList> parseViewList(std::string_view xml) {
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer(xml.data(), xml.size());
    if (!parsed) return Error{ErrorCode::Invalid, parsed.description()};

    ViewList views;
    const pugi::xml_node root = document.document_element();
    for (const pugi::xml_node view : root.children("view")) {
        ViewProps& props = views[view.attribute("id").value()];
        if (const auto parent = view.attribute("parent")) {
            // Lays down the parent's own element only, not what that one takes from its parent. It
            // is searched for in the document, so it may stand after the view.
            layOver(props, root.find_child_by_attribute("view", "id", parent.value()));
        }
        layOver(props, view);
    }
    return views;
}

}  // namespace varnelt::context
