/*
 * Checks XmlCensus, which counts nodes, attributes, depth and bytes of XML fed to it in pieces,
 * against what pugixml builds. The first test parses each text whole into a Tree and expects the
 * same counts wherever the text is cut in two. The second feeds small pieces until a limit is
 * passed, and the third feeds texts that must be refused as Invalid. A census that counted less
 * than the parser builds would let a document past its limits, so the counts are compared exactly.
 */
#include "platform/storage/xml_census.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <string>

namespace varnelt {
namespace {

// Far above anything the short texts reach, so a refusal under these limits can only come from the
// text itself.
constexpr XmlLimits ROOMY{.bytes = 1 << 30, .nodes = 1 << 30, .attributes = 1 << 30, .depth = 1 << 30};

struct Tree {
    std::uint64_t nodes = 0;
    std::uint64_t attributes = 0;
    std::uint64_t depth = 0;
};

/// What the parser makes of `text`, as the themes are parsed.
Tree parsed(const std::string& text) {
    pugi::xml_document document;
    EXPECT_TRUE(document.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8)) << text;
    Tree tree;
    struct Walker final : pugi::xml_tree_walker {
        explicit Walker(Tree& tree) : tree(tree) {}
        bool for_each(pugi::xml_node& node) override {
            ++tree.nodes;
            for (auto attribute = node.first_attribute(); attribute; attribute = attribute.next_attribute()) {
                ++tree.attributes;
            }
            // depth() is 0 for the top element, hence the + 1: five elements one inside the other
            // give 5. Text inside the innermost one sits a level lower and must not count, or the
            // same document would give 6.
            if (node.type() == pugi::node_element) tree.depth = std::max(tree.depth, std::uint64_t(depth()) + 1);
            return true;
        }
        Tree& tree;
    } walker(tree);
    document.traverse(walker);
    return tree;
}

TEST(XmlCensus, CountsWhatTheParserMakesHoweverTheTextIsCut) {
    const std::string texts[] = {
        "<theme/>",
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<theme version=\"1\">\n  <id>1</id>\n  <id>2</id>\n</theme>\n",
        "<a><b x='1' y=\"2\"/>text<![CDATA[<not/><a tag>]]>more<c/></a>",
        // Quotes, slashes and brackets where they do not end anything.
        "<a x=\"a>b/c\" y='\"' z=\"'<'\"><b   q = \"1\"  /></a>",
        // Comments, instructions and a document type make no node.
        "<!DOCTYPE theme SYSTEM \"a>b\"><!-- <x/> -- - ---><a><?pi <y/> ?><!----><b/></a><!-- end -->",
        // Text made only of white space makes none either; one split by a comment makes two.
        "<a>\n\t <b/> \r\n<c>x<!-- -->y</c>  </a>",
        "<a><b><c><d><e>deep</e></d></c></b></a>",
        "<layout>\xE2\x80\x94<l\xC3\xA9 \xC3\xA9t\xC3\xA9=\"\xE2\x80\x94\"/></layout>",
    };
    for (const std::string& text : texts) {
        const Tree tree = parsed(text);
        // Cuts at 0 and at the full length are included, so an empty piece is fed first and last
        // too. Others fall inside names, quotes and CDATA ends, and between the bytes of one UTF-8
        // character.
        for (std::size_t cut = 0; cut <= text.size(); ++cut) {
            XmlCensus census(ROOMY);
            ASSERT_TRUE(census.add(text.substr(0, cut))) << text;
            ASSERT_TRUE(census.add(text.substr(cut))) << text;
            EXPECT_EQ(census.nodes(), tree.nodes) << text << " cut at " << cut;
            EXPECT_EQ(census.attributes(), tree.attributes) << text;
            EXPECT_EQ(census.deepest(), tree.depth) << text;
            EXPECT_EQ(census.bytes(), text.size());
        }
    }
}

TEST(XmlCensus, StopsAtThePieceThatPassesALimit) {
    struct Bomb {
        const char* what;
        XmlLimits limits;
        std::string head;
        std::string piece;
    };
    const XmlLimits small{.bytes = 1 << 20, .nodes = 1000, .attributes = 1000, .depth = 20};
    const Bomb bombs[] = {
        {"elements", small, "<theme>", "<a/><b></b>"},
        {"texts", small, "<theme>", "x<!---->"},
        {"attributes", small, "<theme><a ", "x=\"\" y='' "},
        {"depth", small, "", "<a>"},
        {"bytes", small, "<theme><text><![CDATA[", std::string(1000, ' ')},
    };
    for (const auto& [what, limits, head, piece] : bombs) {
        XmlCensus census(limits);
        ASSERT_TRUE(census.add(head)) << what;
        Result<void> added;
        std::uint64_t pieces = 0;
        // A default Result<void> is a success, which starts the loop; the cap ends it should no
        // piece be refused.
        while (added && pieces < 1'000'000) {
            added = census.add(piece);
            ++pieces;
        }
        // For the elements, the head is node 1 and each piece adds two: 499 pieces reach 999, and
        // the 500th is refused at node 1001, one past the limit.
        ASSERT_FALSE(added) << what;
        EXPECT_EQ(added.error().code, ErrorCode::TooLarge) << what;
        // Refused at the piece that passed, and from then on.
        EXPECT_LE(census.nodes(), limits.nodes + 1) << what;
        EXPECT_LE(census.attributes(), limits.attributes + 1) << what;
        EXPECT_LE(census.bytes(), limits.bytes + piece.size()) << what;
        EXPECT_FALSE(census.add("<ok/>")) << what;
    }

    // Just within every limit is not refused.
    const std::string within = "<a x='1' y='2'><b/>t<c/></a>";
    // The elements a, b and c and the text t make 4 nodes, with b and c at depth 2. Each count
    // equals its limit, so a check that refused on equality would fail here.
    XmlCensus census({.bytes = within.size(), .nodes = 4, .attributes = 2, .depth = 2});
    EXPECT_TRUE(census.add(within));
}

TEST(XmlCensus, RefusesWhatItCannotFollowRatherThanPassOverIt) {
    // Each would let a parser make nodes that the census did not see, or is no XML.
    const char* texts[] = {
        "<!DOCTYPE a [<!ENTITY e \"<b/>\">]><a>&e;</a>",
        "<!ELEMENT a ANY><a/>",
        "<! a>",
        "< a/>",
        "<a/ >",
        "<a x/>",
        "<a x=1/>",
        "</a>",
        "<a><![CDATX[ <b/> ]]></a>",
    };
    for (const char* text : texts) {
        XmlCensus census(ROOMY);
        // The refusal must come from add itself, as nothing is called afterwards to close the
        // census.
        const Result<void> added = census.add(text);
        ASSERT_FALSE(added) << text;
        EXPECT_EQ(added.error().code, ErrorCode::Invalid) << text;
    }
}

}  // namespace
}  // namespace varnelt
