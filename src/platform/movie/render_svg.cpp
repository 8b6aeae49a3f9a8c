/*
 * Draws an SVG into a new bitmap of the given size. The document is parsed as XML, its text
 * elements are rewritten to name faces from the font registry, and the result is written out
 * again, so the fonts are settled before Qt's renderer reads it.
 */
#include <pugixml.hpp>

#include <QPainter>
#include <QSvgRenderer>
#include <sstream>

#include "platform/image/bitmap_access.h"
#include "platform/image/qt_images.h"
#include "platform/movie/movie.h"
#include "platform/text/font_registry.h"

namespace varnelt::inline platform {
namespace {

/// Points the text inside `element` at our own files, in place of the host's fonts of the same families.
void selectFontFiles(pugi::xml_node element, std::string family, int weight) {
    // Family and weight are inherited: what an element lacks comes from its parent. Both are
    // passed by value, so one child's choice does not reach its siblings.
    family = element.attribute("font-family").as_string(family.c_str());
    if (const pugi::xml_attribute declared = element.attribute("font-weight")) {
        const std::string_view value = declared.value();
        weight = value == "bold" ? QFont::Bold : value == "normal" ? QFont::Normal : declared.as_int();
    }
    const std::string_view name = element.name();
    const bool isText = name == "text" || name == "tspan";
    if (const auto face = isText ? FontRegistry::instance().closestFace(family, weight) : std::nullopt) {
        element.remove_attribute("font-family");
        element.remove_attribute("font-weight");
        element.append_attribute("font-family") = face->family.toStdString().c_str();
        element.append_attribute("font-weight") = face->weight;
    }
    // Children inherit the declared values, not the face found for this element, so each tspan is
    // matched afresh.
    for (const pugi::xml_node child : element) selectFontFiles(child, family, weight);
}

}  // namespace

Result<BitmapData> renderSvg(ByteView trustedSvg, int width, int height) {
    pugi::xml_document document;
    // Keeps text nodes of blanks alone, such as the space between two tspans, which pugixml drops
    // by default.
    const auto parsed =
        document.load_buffer(trustedSvg.data(), trustedSvg.size(), pugi::parse_default | pugi::parse_ws_pcdata);
    if (!parsed) return Error{ErrorCode::Invalid, std::string("The SVG is not well-formed: ") + parsed.description()};
    selectFontFiles(document.document_element(), {}, QFont::Normal);
    std::ostringstream text;
    // Raw output adds no indentation, which would otherwise become part of the text.
    document.save(text, "", pugi::format_raw | pugi::format_no_declaration);

    QSvgRenderer renderer(QByteArray::fromStdString(std::move(text).str()));
    if (!renderer.isValid()) return Error{ErrorCode::Invalid, "The SVG cannot be drawn"};
    auto picture = BitmapData::transparent(width, height);
    if (!picture) return picture;
    ImagePainter painter(*BitmapAccess::write(*picture));
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    renderer.render(&painter, QRectF(0, 0, width, height));
    painter.end();
    return picture;
}

}  // namespace varnelt::inline platform
