#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/bytes.h"
#include "platform/core/result.h"

namespace varnelt::inline platform {

/// What one XML text may hold before a tree of it is made.
struct XmlLimits {
    std::uint64_t bytes = 0;
    /// Elements, and the runs of text and CDATA sections between them: the nodes that a parser makes.
    std::uint64_t nodes = 0;
    std::uint64_t attributes = 0;
    /// Elements inside one another.
    std::uint64_t depth = 0;
};

/// Counts what a text of XML would make, piece by piece as it arrives, with no tree and no memory beyond its own few
/// numbers, and stops at the first piece that passes a limit. It follows start and end tags, attributes and their
/// quoted values, comments, CDATA, processing instructions and a document type without declarations of its own, so
/// that nothing that a parser would make as a node escapes the count; what it cannot follow it refuses as not
/// well-formed, never passes over. Whether the text is well-formed otherwise is the parser's to say.
class XmlCensus {
public:
    explicit XmlCensus(XmlLimits limits) : limits_(limits) {}

    /// Fails with `TooLarge` at the piece that passes a limit, and with `Invalid` for what cannot be followed; once it
    /// failed, every piece fails.
    Result<void> add(ByteView piece);
    Result<void> add(std::string_view piece) { return add(asBytes(piece)); }

    std::uint64_t bytes() const { return bytes_; }
    std::uint64_t nodes() const { return nodes_; }
    std::uint64_t attributes() const { return attributes_; }
    /// The deepest that elements were nested.
    std::uint64_t deepest() const { return deepest_; }

private:
    enum class State : std::uint8_t {
        Text,
        TagOpen,
        StartName,
        InTag,
        SelfClosing,
        AttributeName,
        BeforeEquals,
        BeforeValue,
        Value,
        EndTag,
        Bang,
        Markup,  ///< Matching the rest of "--", "[CDATA[" or "DOCTYPE" after "<!".
        Comment,
        CData,
        Instruction,
        DocumentType,
        DocumentTypeQuoted,
    };

    Result<void> fail(ErrorCode code, const std::string& why);
    Result<void> openElement();
    Result<void> countNode();

    XmlLimits limits_;
    State state_ = State::Text;
    std::uint64_t bytes_ = 0;
    std::uint64_t nodes_ = 0;
    std::uint64_t attributes_ = 0;
    std::uint64_t depth_ = 0;
    std::uint64_t deepest_ = 0;
    /// Whether the text since the last tag already made its node.
    bool textCounted_ = false;
    /// The quote that the value or literal open now ends with.
    char quote_ = 0;
    /// Of "<!": what is being matched, and how much of it has been.
    std::string_view markup_;
    std::size_t matched_ = 0;
    /// Of the ending of a comment, a CDATA section or an instruction: how much has been seen.
    std::size_t ending_ = 0;
    bool failed_ = false;
    Error failure_;
};

}  // namespace varnelt::inline platform
