/*
 * Makes a copy of a font file under a name that the caller chooses. The table directory is parsed
 * into views of the input, then the required tables and the em size are checked, and only then are
 * the bytes copied. The copy gets a fresh "name" table at its end and one patched directory
 * record. The input stays unchanged and must outlive the parsed tables.
 */
#include "platform/text/font_file.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>

#include "platform/core/bounds.h"

namespace varnelt::inline platform {
namespace {

constexpr std::size_t MAX_FILE_SIZE = bounds::FONT_FILE_BYTES;

// The file starts with a header and one record per table: tag, checksum, offset, length. Numbers are big-endian.
constexpr std::size_t HEADER_SIZE = 12;
constexpr std::size_t TABLE_COUNT_AT = 4;
constexpr std::size_t RECORD_SIZE = 16;
constexpr std::size_t RECORD_OFFSET_AT = 8;
constexpr std::size_t RECORD_LENGTH_AT = 12;

constexpr std::size_t UNITS_PER_EM_AT = 18;  // in "head"
constexpr std::uint32_t MIN_UNITS_PER_EM = 16;
constexpr std::uint32_t MAX_UNITS_PER_EM = bounds::FONT_UNITS_PER_EM;

// `recordAt` is where the table's record starts in the file, kept so that the record can be
// patched later. `content` is a view, as are the map's keys, so nothing here owns bytes.
struct Table {
    std::size_t recordAt = 0;
    ByteView content;
};
using Tables = std::map<std::string_view, Table>;

// Folds the bytes in from the highest down: 0x03 0xE8 gives 3 * 256 + 232 = 1000. The caller makes
// sure that the range lies within `bytes`.
std::uint32_t numberAt(ByteView bytes, std::size_t at, std::size_t size) {
    std::uint32_t number = 0;
    for (const std::byte byte : bytes.subspan(at, size)) number = number << 8 | std::to_integer<std::uint32_t>(byte);
    return number;
}

void overwrite32(Bytes& bytes, std::size_t at, std::size_t number) {
    for (std::size_t i = 0; i < 4; ++i) bytes[at + i] = std::byte(number >> (24 - 8 * i));
}

void append16(Bytes& bytes, std::initializer_list<std::size_t> numbers) {
    for (const std::size_t number : numbers) {
        bytes.push_back(std::byte(number >> 8));
        bytes.push_back(std::byte(number));
    }
}

Error damaged(const std::string& why) {
    return {ErrorCode::Invalid, "The font is damaged: " + why};
}

Result<Tables> tablesOf(ByteView file) {
    using namespace std::string_view_literals;
    // The `sv` suffix keeps the zero bytes of the first signature, where a plain C string would
    // end at once.
    constexpr std::array SIGNATURES{"\0\1\0\0"sv, "OTTO"sv, "true"sv};
    if (file.size() < HEADER_SIZE || std::ranges::count(SIGNATURES, asText(file.first(4))) == 0) {
        return Error{ErrorCode::Invalid, "The font is not a TTF or OTF file"};
    }
    const std::size_t end = HEADER_SIZE + RECORD_SIZE * numberAt(file, TABLE_COUNT_AT, 2);
    if (end > file.size()) return damaged("it is cut short");

    Tables tables;
    for (std::size_t at = HEADER_SIZE; at < end; at += RECORD_SIZE) {
        const std::size_t offset = numberAt(file, at + RECORD_OFFSET_AT, 4);
        const std::size_t length = numberAt(file, at + RECORD_LENGTH_AT, 4);
        // Testing the offset first keeps the subtraction from wrapping. In a file of 1000 bytes,
        // offset 900 with length 200 is refused, as 200 > 100.
        if (offset > file.size() || length > file.size() - offset) return damaged("it is cut short");
        if (!tables.emplace(asText(file.subspan(at, 4)), Table{at, file.subspan(offset, length)}).second) {
            return damaged("it has a table twice");
        }
    }
    return tables;
}

Result<void> checkTables(const Tables& tables) {
    for (const std::string tag : {"cmap", "head", "hhea", "hmtx", "maxp", "name"}) {
        if (!tables.contains(tag)) return damaged("it has no " + tag + " table");
    }
    if (!tables.contains("CFF ") && !(tables.contains("glyf") && tables.contains("loca"))) {
        return damaged("it has no outlines");
    }
    const ByteView head = tables.at("head").content;
    // A table too short to hold the number counts as 0, which fails the range check below.
    const std::uint32_t unitsPerEm = head.size() >= UNITS_PER_EM_AT + 2 ? numberAt(head, UNITS_PER_EM_AT, 2) : 0;
    if (unitsPerEm < MIN_UNITS_PER_EM || unitsPerEm > MAX_UNITS_PER_EM) return damaged("its em has no sensible size");
    return {};
}

/// A "name" table that gives `family` as the family, full and PostScript name, in UTF-16 and US English.
Bytes nameTable(std::string_view family) {
    constexpr std::array<std::size_t, 3> NAME_IDS{1, 4, 6};
    constexpr std::size_t PLATFORM = 3, ENCODING = 1, LANGUAGE = 0x409;
    Bytes table;
    append16(table, {0, NAME_IDS.size(), 6 + 12 * NAME_IDS.size()});
    // The three records all give offset 0 into the text, which starts at 6 + 12 * 3 = 42, so they
    // share one copy of it. The length is in bytes: 41 letters make 82.
    for (const std::size_t id : NAME_IDS) append16(table, {PLATFORM, ENCODING, LANGUAGE, id, 2 * family.size(), 0});
    for (const char letter : family) append16(table, {std::size_t(letter)});
    return table;
}

}  // namespace

Result<Bytes> withFamilyName(ByteView file, std::string_view family) {
    if (file.size() > MAX_FILE_SIZE) return Error{ErrorCode::TooLarge, "The font is too large"};
    const auto tables = tablesOf(file);
    if (!tables) return tables.error();
    if (const auto checked = checkTables(*tables); !checked) return checked.error();

    // The old table stays where it is; its record points to a new one at the end. No reader checks the checksum.
    const Bytes names = nameTable(family);
    const std::size_t recordAt = tables->at("name").recordAt;
    Bytes renamed(file.begin(), file.end());
    // Rounds up to a multiple of four, where tables are to start: 1001 becomes 1004.
    renamed.resize((renamed.size() + 3) / 4 * 4);
    // The padded size is the offset of the new table, so it has to be written before the table is
    // appended.
    overwrite32(renamed, recordAt + RECORD_OFFSET_AT, renamed.size());
    overwrite32(renamed, recordAt + RECORD_LENGTH_AT, names.size());
    renamed.insert(renamed.end(), names.begin(), names.end());
    return renamed;
}

}  // namespace varnelt::inline platform
