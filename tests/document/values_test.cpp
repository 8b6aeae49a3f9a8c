/*
 * Checks how single values of a package's theme XML turn into text and back: numbers, CDATA text,
 * shadow offsets, fills and the kind of a layer. The tests build small XML documents in memory,
 * call the functions under test on them and compare the result, several by walking a table of
 * cases. They share no fixture, and the one that changes process-wide state, the global locale,
 * puts it back at its end.
 */
#include "document/package/values.h"

#include <gmock/gmock.h>

#include <cmath>
#include <locale>
#include <numbers>

#include "document/package/layer_elements.h"
#include "document/package/package_bounds.h"
#include "document/package/style_xml.h"
#include "document/package/theme.h"

namespace varnelt::document {
namespace {

using testing::Optional;

// The caller supplies the document because the returned node is only a handle into it and is dead
// once the document goes. A text that does not load fails the test but does not stop it.
pugi::xml_node parsed(pugi::xml_document& document, const std::string& text) {
    EXPECT_TRUE(document.load_string(text.c_str()));
    return document.document_element();
}

TEST(Values, NumbersAreWrittenShortestAndWholeWithoutAPoint) {
    // Whole numbers have no point, and 1e6 is spelled out while 1e300 keeps its exponent. Negative
    // zero loses its sign, yet still passes the way back below, as 0.0 == -0.0.
    const std::pair<double, std::string> cases[] = {
        {1, "1"},         {59.3, "59.3"}, {0.7853981633974483, "0.7853981633974483"},     {16777215, "16777215"},
        {1e6, "1000000"}, {-0.0, "0"},    {-0.13422818791946312, "-0.13422818791946312"}, {1e300, "1e+300"},
        {0.18, "0.18"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(xml::formatNumber(value), text);
        EXPECT_THAT(xml::parseNumber(text), Optional(value));
    }
}

TEST(Values, NumbersDoNotDependOnTheLocale) {
    // A facet whose only difference from the default is a decimal comma, as many European locales
    // have.
    struct Comma : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
    };
    // The locale takes ownership of the facet, so the new needs no delete. The global locale holds
    // for the whole process, so the checks below are EXPECTs: a failing one still reaches the line
    // that restores it.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new Comma));
    EXPECT_EQ(xml::formatNumber(0.5), "0.5");
    EXPECT_THAT(xml::parseNumber("0.5"), Optional(0.5));
    // The text is refused whole, rather than read as 0 up to the comma.
    EXPECT_EQ(xml::parseNumber("0,5"), std::nullopt);
    std::locale::global(previous);
}

TEST(Values, WhatIsNoFiniteNumberReadsAsAbsent) {
    // A number has to fill the whole text, so "12abc" and "0x10" are absent and not 12 and 0.
    // "1e999" is well formed but too large for a double.
    for (const char* text : {"", " ", "abc", "NaN", "nan", "inf", "-inf", "1e999", "12abc", "0x10", "1,5"}) {
        EXPECT_EQ(xml::parseNumber(text), std::nullopt) << text;
    }
    EXPECT_THAT(xml::parseNumber(" 12 "), Optional(12.0));
    EXPECT_THAT(xml::parseNumber("+3"), Optional(3.0));
    pugi::xml_document document;
    const auto element = parsed(document, "<layer><x>2.9</x><y>-2.9</y><visible>True</visible></layer>");
    // Fractions are cut towards zero: -2.9 gives -2, where rounding down would give -3.
    EXPECT_THAT(xml::integer(element, "x"), Optional(2));
    EXPECT_THAT(xml::integer(element, "y"), Optional(-2));
    EXPECT_EQ(xml::number(element, "z"), std::nullopt);
    // The capital letter matters: "True" is present, so the flag has a value, but that value is
    // false.
    EXPECT_THAT(xml::optionalFlag(element, "visible"), Optional(false));
}

TEST(Values, TextSurvivesCDataAndLosesOnlyWhatXmlForbids) {
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("theme");
    // "]]>" would end a CDATA section early, so text that holds it, here also straight after
    // further brackets, has to come back intact along with its tabs, its line breaks and a
    // four-byte character.
    const std::string text = "a ]]> b ]]]]> <&> \"'\t\n\n\nc \xF0\x9F\x98\x80";
    xml::appendCData(root, "text", text);
    // XML allows neither control character here, 0xFF never occurs in UTF-8, and ED A0 80 encodes
    // a surrogate. The NUL is appended as a char, because a string built from a literal would end
    // at it.
    xml::appendCData(root, "bad", std::string("x\x01y\xFFz\xED\xA0\x80w") + '\0' + "v");
    const auto theme = Theme::parse(xml::serialize(document));
    ASSERT_TRUE(theme);
    EXPECT_EQ(xml::textOf((*theme)->root().child("text")), text);
    EXPECT_EQ(xml::textOf((*theme)->root().child("bad")), "xyzwv");
}

TEST(Values, ShadowOffsetsAreWrittenAsAnAngleAndADistance) {
    const double pi = std::numbers::pi;
    // Angles lie above 0 and go up to a full turn. For (0, -3) the arc tangent is -pi/2, which is
    // written as 3pi/2; an offset straight to the right, or none at all, is written as 2pi rather
    // than 0.
    const std::tuple<Point, double, double> cases[] = {
        {{1, 1}, 0.7853981633974483, 1.4142135623730951},
        {{-2, 0}, pi, 2},
        {{0, 3}, pi / 2, 3},
        {{0, -3}, 3 * pi / 2, 3},
        {{4, 0}, 2 * pi, 4},
        {{0, 0}, 2 * pi, 0},
    };
    for (const auto& [offset, angle, distance] : cases) {
        pugi::xml_document document;
        pugi::xml_node root = document.append_child("layer");
        xml::writeShadowOffset(root, "a", "d", offset);
        EXPECT_DOUBLE_EQ(*xml::number(root, "a"), angle);
        EXPECT_DOUBLE_EQ(*xml::number(root, "d"), distance);
        const Point read = xml::readShadowOffset(root, "a", "d");
        // The way back goes through a rounded angle: the sine of the double nearest 2pi is not
        // quite 0, so (4, 0) cannot be expected to return exactly.
        EXPECT_NEAR(read.x, offset.x, 1e-12);
        EXPECT_NEAR(read.y, offset.y, 1e-12);
    }
}

std::string written(const Fill& fill) {
    pugi::xml_document document;
    xml::writeFill(document.append_child("p"), "textFill", fill);
    return xml::serialize(document);
}

TEST(Values, FillsAreWrittenByType) {
    Fill fill;
    EXPECT_EQ(written(fill), "<p>\n  <textFill type=\"FillTypeColor\">16777207</textFill>\n</p>\n");
    fill.type = FillType::GRADIENT;
    // The parts are the type with its angle, the colours, the alphas and the ratios, each ended by
    // "::".
    EXPECT_THAT(written(fill), testing::HasSubstr(">linear,90::0,11259375,16777215::1,1,1::0,128,255::<"));
    fill.inverted = true;
    // An inverted linear gradient is turned by half, 90 + 180 = 270, and its colours keep their
    // order.
    EXPECT_THAT(written(fill), testing::HasSubstr(">linear,270::0,11259375,16777215::1,1,1::0,128,255::<"));
    fill.gradientType = GradientType::Radial;
    // Turning a radial gradient would change nothing, so here the colours are reversed and the
    // angle stays 90.
    EXPECT_THAT(written(fill), testing::HasSubstr(">radial,90::16777215,11259375,0::1,1,1::0,128,255::<"));
    fill.type = FillType::PATTERN;
    EXPECT_THAT(written(fill), testing::HasSubstr("type=\"FillTypePattern\">-1<"));
}

/// A gradient of `stops` stops.
std::string gradientOf(std::size_t stops) {
    // Colours, alphas and ratios share one list, so their counts agree: three stops give "0,0,0"
    // three times.
    std::string list = "0";
    for (std::size_t i = 1; i < stops; ++i) list += ",0";
    return R"(<textFill type="FillTypeGradient">linear,90::)" + list + "::" + list + "::" + list + "::</textFill>";
}

TEST(Values, AFillThatCannotBeReadStaysAsItWas) {
    // Among the faults are a missing or unknown type, a colour that is no number, two colours with
    // one alpha, a gradient without an angle and one stop more than the bound allows.
    const std::string unreadable[] = {
        R"(<textFill>5</textFill>)",
        R"(<textFill type="Other">5</textFill>)",
        R"(<textFill type="uint">red</textFill>)",
        R"(<textFill type="FillTypeGradient">linear,90::0,1::1::0,255::</textFill>)",
        R"(<textFill type="FillTypeGradient">conic,90::0,1::1,1::0,255::</textFill>)",
        R"(<textFill type="FillTypeGradient">linear::0,1::1,1::0,255::</textFill>)",
        R"(<textFill type="com.ostrik.core::Gradient">linear,90::0,x::1,1::0,255::</textFill>)",
        R"(<textFill type="FillTypePattern">7</textFill>)",
        gradientOf(PackageBounds::MAX_GRADIENT_STOPS + 1),
    };
    for (const std::string& element : unreadable) {
        pugi::xml_document document;
        const auto parent = parsed(document, "<p><fillAlpha>0.5</fillAlpha>" + element + "</p>");
        Fill fill;
        EXPECT_EQ(xml::readFill(fill, parent, "textFill", "fillAlpha", 1), std::nullopt) << element;
        EXPECT_EQ(fill.type, FillType::COLOR) << element;
        EXPECT_EQ(fill.color, 0xFFFFF7u) << element;
        EXPECT_EQ(fill.colorsOriginal, Fill{}.colorsOriginal) << element;
        // The alpha has an element of its own, so it is read even where the fill beside it is not.
        EXPECT_EQ(fill.alpha, 0.5) << element;
    }
    // The bound itself is still accepted; only a stop beyond it makes the gradient unreadable.
    pugi::xml_document document;
    Fill most;
    xml::readFill(most, parsed(document, "<p>" + gradientOf(PackageBounds::MAX_GRADIENT_STOPS) + "</p>"), "textFill",
                  "fillAlpha", 1);
    EXPECT_EQ(most.ratios.size(), PackageBounds::MAX_GRADIENT_STOPS);
}

TEST(Values, LegacyFillsReadAsTheirKinds) {
    pugi::xml_document document;
    const auto parent = parsed(document, R"(<p><a type="uint">255</a>)"
                                         R"(<b type="com.ostrik.core::Gradient">radial,45::1,2::0.5,1::0,255::x</b>)"
                                         R"(<c type="com.ostrik.core::MovieBitmap">12</c></p>)");
    Fill color, gradient, pattern;
    xml::readFill(color, parent, "a", "none", 0);
    EXPECT_EQ(color.color, 255u);
    // The parent has no element called "none", so the alpha is the fallback passed as the last
    // argument.
    EXPECT_EQ(color.alpha, 0);
    xml::readFill(gradient, parent, "b", "none", 1);
    EXPECT_EQ(gradient.type, FillType::GRADIENT);
    EXPECT_EQ(gradient.gradientType, GradientType::Radial);
    EXPECT_EQ(gradient.angle(), 45);
    EXPECT_EQ(gradient.colors(), (std::vector<Color>{1, 2}));
    EXPECT_EQ(gradient.alphas(), (std::vector<double>{0.5, 1}));
    // The pattern's number is handed back to the caller as the return value.
    EXPECT_THAT(xml::readFill(pattern, parent, "c", "none", 1, true), Optional(12));
}

TEST(Values, ALayersKindComesFromItsTypeOrItsLegacyName) {
    // The legacy Overlay name covers two kinds, told apart by the text of the mask element: with a
    // path it is a mask, with an empty or missing one a stamp. A type wins over a name that says
    // otherwise, as the cutout named Text shows.
    const std::pair<const char*, std::optional<LayerModelType>> cases[] = {
        {R"(<layer name="com.ostrik.graphics::Overlay"><overlay><mask/></overlay></layer>)", LayerModelType::STAMP},
        {R"(<layer name="com.ostrik.graphics::Overlay"><overlay/></layer>)", LayerModelType::STAMP},
        {R"(<layer name="com.ostrik.graphics::Overlay"><overlay><mask>/m.png</mask></overlay></layer>)",
         LayerModelType::MASK},
        {R"(<layer name="com.ostrik.graphics::Callout"/>)", LayerModelType::CALLOUT},
        {R"(<layer name="com.ostrik.text::Text"/>)", LayerModelType::TEXT},
        {R"(<layer name="com.ostrik.graphics::Frame"/>)", LayerModelType::FRAME},
        {R"(<layer type="layer.user_cutout" name="com.ostrik.text::Text"/>)", LayerModelType::USER_CUTOUT},
        {R"(<layer type="layer.background"/>)", std::nullopt},
        {R"(<layer type="layer.crop"/>)", std::nullopt},
        {R"(<layer type="layer.compound"/>)", std::nullopt},
        {R"(<layer type="" name="layer.text"/>)", std::nullopt},
    };
    for (const auto& [element, kind] : cases) {
        pugi::xml_document document;
        EXPECT_EQ(kindOf(parsed(document, element)), kind) << element;
    }
}

}  // namespace
}  // namespace varnelt::document
