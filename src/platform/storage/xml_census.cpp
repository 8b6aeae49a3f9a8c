/*
 * Runs a state machine over the bytes of an XML text and counts nodes, attributes and depth
 * against the limits, without storing names or content. `add` is the loop: each state looks at the
 * current byte, or jumps ahead with `memchr`, and picks the next state. Everything that must
 * outlive a piece sits in members, so pieces have to come in document order and may be cut
 * anywhere. The first failure is kept and returned for every later piece.
 */
#include "platform/storage/xml_census.h"

#include <algorithm>
#include <cstring>

namespace varnelt::inline platform {
namespace {

using namespace std::string_view_literals;

bool isSpace(unsigned char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Bytes from 0x80 up are taken as they come, so a UTF-8 name passes without decoding, even when a
// piece ends inside a character.
bool startsName(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' || c >= 0x80;
}

bool continuesName(unsigned char c) {
    return startsName(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

}  // namespace

Result<void> XmlCensus::fail(ErrorCode code, const std::string& why) {
    failed_ = true;
    failure_ = Error{code, why};
    return failure_;
}

// The limit itself is still allowed: with `nodes` at 3, the fourth node fails.
Result<void> XmlCensus::countNode() {
    if (++nodes_ > limits_.nodes) {
        return fail(ErrorCode::TooLarge, "it holds more than " + std::to_string(limits_.nodes) + " elements and texts");
    }
    return {};
}

// Called at the first byte of the name, so an element counts before its tag is complete. For
// `<a><b/></a>` the depth goes 1, 2, 1, 0, which leaves `deepest_` at 2 and two nodes.
Result<void> XmlCensus::openElement() {
    if (Result<void> counted = countNode(); !counted) return counted;
    if (++depth_ > limits_.depth) {
        return fail(ErrorCode::TooLarge,
                    "its elements are nested more than " + std::to_string(limits_.depth) + " deep");
    }
    deepest_ = std::max(deepest_, depth_);
    return {};
}

Result<void> XmlCensus::add(ByteView piece) {
    if (failed_) return failure_;
    bytes_ += piece.size();
    // The whole piece is charged before a byte of it is scanned, so a piece that passes the limit
    // adds nothing to the other counts.
    if (bytes_ > limits_.bytes) {
        return fail(ErrorCode::TooLarge, "it is longer than " + std::to_string(limits_.bytes) + " bytes");
    }
    const auto* at = reinterpret_cast<const unsigned char*>(piece.data());
    const auto* const end = at + piece.size();
    // The position counts from zero over all pieces. With 10 bytes before and a piece of 5, a
    // fault at its index 2 gives 15 - 3 = byte 12.
    const auto malformed = [&](std::string_view what) {
        return fail(ErrorCode::Invalid, "it is not well-formed: " + std::string(what) + " at byte " +
                                            std::to_string(bytes_ - std::uint64_t(end - at)));
    };
    // Leaving a tag of any kind: the text after it is a node of its own.
    const auto toText = [&] {
        state_ = State::Text;
        textCounted_ = false;
    };

    while (at < end) {
        switch (state_) {
            case State::Text: {
                const auto* open = static_cast<const unsigned char*>(std::memchr(at, '<', std::size_t(end - at)));
                const auto* const stop = open ? open : end;
                // Only the first byte that is not a space makes the node, so indentation between
                // tags counts nothing. The flag lasts across pieces, so a text cut in two is still
                // one node. In `<a>x<!-- -->y</a>` the comment resets it, which makes three nodes:
                // the element, `x` and `y`.
                if (!textCounted_) {
                    for (const auto* c = at; c < stop; ++c) {
                        if (isSpace(*c)) continue;
                        textCounted_ = true;
                        if (Result<void> counted = countNode(); !counted) return counted;
                        break;
                    }
                }
                at = stop;
                if (open) {
                    state_ = State::TagOpen;
                    ++at;
                }
                // `at` already stands past the `<` or at the end, so the step at the bottom of the
                // loop must be skipped.
                continue;
            }
            case State::TagOpen:
                if (*at == '/') {
                    state_ = State::EndTag;
                } else if (*at == '!') {
                    state_ = State::Bang;
                } else if (*at == '?') {
                    state_ = State::Instruction;
                    // Starting from zero keeps the opening `?` from serving as the closing one:
                    // `<?>` does not end the instruction.
                    ending_ = 0;
                } else if (startsName(*at)) {
                    if (Result<void> opened = openElement(); !opened) return opened;
                    state_ = State::StartName;
                } else {
                    return malformed("a tag without a name");
                }
                break;
            case State::StartName:
                if (continuesName(*at)) break;
                if (isSpace(*at)) {
                    state_ = State::InTag;
                } else if (*at == '/') {
                    state_ = State::SelfClosing;
                } else if (*at == '>') {
                    toText();
                } else {
                    return malformed("a character that no name holds");
                }
                break;
            case State::InTag:
                if (isSpace(*at)) break;
                if (*at == '/') {
                    state_ = State::SelfClosing;
                } else if (*at == '>') {
                    toText();
                } else if (startsName(*at)) {
                    if (++attributes_ > limits_.attributes) {
                        return fail(ErrorCode::TooLarge,
                                    "it holds more than " + std::to_string(limits_.attributes) + " attributes");
                    }
                    state_ = State::AttributeName;
                } else {
                    return malformed("a character where an attribute was due");
                }
                break;
            case State::SelfClosing:
                if (*at != '>') return malformed("a \"/\" inside a tag");
                // `openElement` raised the depth for this tag too, and no end tag will come to
                // lower it.
                --depth_;
                toText();
                break;
            case State::AttributeName:
                if (continuesName(*at)) break;
                if (isSpace(*at)) {
                    state_ = State::BeforeEquals;
                } else if (*at == '=') {
                    state_ = State::BeforeValue;
                } else {
                    return malformed("an attribute without \"=\"");
                }
                break;
            case State::BeforeEquals:
                if (isSpace(*at)) break;
                if (*at != '=') return malformed("an attribute without \"=\"");
                state_ = State::BeforeValue;
                break;
            case State::BeforeValue:
                if (isSpace(*at)) break;
                if (*at != '"' && *at != '\'') return malformed("an attribute's value without quotes");
                quote_ = char(*at);
                state_ = State::Value;
                break;
            case State::Value: {
                // Everything up to the matching quote is skipped, so a `<`, a `>` or the other
                // kind of quote inside a value changes no count.
                const auto* close = static_cast<const unsigned char*>(std::memchr(at, quote_, std::size_t(end - at)));
                if (!close) {
                    at = end;
                    // Going on to the bottom of the loop would move `at` beyond `end`, and the
                    // loop's test would no longer hold.
                    continue;
                }
                at = close;
                state_ = State::InTag;
                break;
            }
            case State::EndTag: {
                const auto* close = static_cast<const unsigned char*>(std::memchr(at, '>', std::size_t(end - at)));
                if (!close) {
                    at = end;
                    continue;
                }
                at = close;
                // `depth_` is unsigned, so lowering it from zero would wrap to a huge number.
                // Names are not compared: `<a></b>` passes here.
                if (depth_ == 0) return malformed("an end tag that nothing opened");
                --depth_;
                toText();
                break;
            }
            case State::Bang:
                if (*at == '-') {
                    markup_ = "--"sv;
                } else if (*at == '[') {
                    markup_ = "[CDATA["sv;
                } else if (*at == 'D') {
                    markup_ = "DOCTYPE"sv;
                } else {
                    return malformed("a declaration of an unknown kind");
                }
                // The byte just seen was the first of `markup_`. The view points at a literal, so
                // it stays valid when the match goes on in a later piece.
                matched_ = 1;
                state_ = State::Markup;
                break;
            case State::Markup:
                if (char(*at) != markup_[matched_]) return malformed("a declaration of an unknown kind");
                if (++matched_ < markup_.size()) break;
                // The opening dashes must not count towards the ending: in `<!-->` the comment is
                // still open.
                ending_ = 0;
                if (markup_ == "--"sv) {
                    state_ = State::Comment;
                } else if (markup_ == "DOCTYPE"sv) {
                    state_ = State::DocumentType;
                } else {
                    // A CDATA section is a node of its own, between the texts on either side of it.
                    if (Result<void> counted = countNode(); !counted) return counted;
                    state_ = State::CData;
                }
                break;
            case State::Comment:
            case State::CData: {
                const unsigned char mark = state_ == State::Comment ? '-' : ']';
                if (*at == mark) {
                    // The cap lets longer runs end as well: `--->` closes a comment and `]]]>` a
                    // CDATA section. A count that reached 3 would miss the test for 2 and hide the
                    // elements that follow.
                    ending_ = std::min<std::size_t>(ending_ + 1, 2);
                } else if (*at == '>' && ending_ == 2) {
                    toText();
                } else {
                    ending_ = 0;
                }
                break;
            }
            case State::Instruction:
                if (*at == '>' && ending_ == 1) {
                    toText();
                } else {
                    ending_ = *at == '?' ? 1 : 0;
                }
                break;
            case State::DocumentType:
                if (*at == '"' || *at == '\'') {
                    quote_ = char(*at);
                    state_ = State::DocumentTypeQuoted;
                } else if (*at == '[' || *at == '<') {
                    return malformed("a document type with declarations of its own");
                } else if (*at == '>') {
                    toText();
                }
                break;
            case State::DocumentTypeQuoted:
                // While a literal is open, a `>` in it does not end the document type.
                if (char(*at) == quote_) state_ = State::DocumentType;
                break;
        }
        ++at;
    }
    // Ending in the middle of a tag or comment is no failure here, since the next piece may
    // complete it.
    return {};
}

}  // namespace varnelt::inline platform
