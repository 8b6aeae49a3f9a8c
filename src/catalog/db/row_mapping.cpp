/*
 * Maps records to and from rows, insert parameters, XML elements and trace lines. Each record has
 * one `describe`, which pairs its members with `Field`s, and the templates below walk it with
 * visitors of their own. A member added there is thus read, stored and traced without further
 * code. What does not fit a plain column or attribute is handled apart, by the overloads of
 * `finish` and by the special case for the date of `ZeVevuz`.
 */
#include "catalog/db/row_mapping.h"

#include <pugixml.hpp>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <limits>
#include <sstream>

#include "catalog/config.h"

namespace varnelt::catalog {
namespace {

/// How one member of a record is stored.
struct Field {
    const char* column;
    // Null when no attribute holds the member; `buildFromXML` then leaves it at its default.
    const char* attribute = nullptr;
    // When false, `insertParams` leaves the column out, but it is still read and still listed by
    // `storedColumns`.
    bool inserted = true;
};

constexpr Field ID{"id", "id"};
constexpr Field NAME{"name", "name"};
constexpr Field ICON{"icon", "icon"};
constexpr Field SOURCE{"swf", "source"};
// Read from rows, but neither inserted nor taken from an element.
constexpr Field ASSIGNED_ID{.column = "id", .inserted = false};

// Each of these calls `visit(field, member)` for the stored members of one record.

void describe(Package& row, auto visit) {
    visit({"id"}, row.id);
    visit({"name"}, row.name);
}

void describe(AssetPackage& row, auto visit) {
    visit(ASSIGNED_ID, row.id);
    visit({"aid"}, row.aid);
    visit({"pid"}, row.pid);
    visit({"type"}, row.type);
}

void describe(Category& row, auto visit) {
    visit(ID, row.id);
    visit({"parent_id", "parent_id"}, row.parent_id);
    visit(NAME, row.name);
}

void describe(CategoryLink& row, auto visit) {
    visit(ASSIGNED_ID, row.id);
    visit({"aid"}, row.aid);
    visit({"cid"}, row.cid);
}

void describe(Stamp& row, auto visit) {
    visit(ID, row.id);
    visit(SOURCE, row.swf);
    visit(ICON, row.icon);
}

void describe(Frame& row, auto visit) {
    visit(ID, row.id);
    visit({"square_swf", "square"}, row.square_swf);
    visit({"wide_swf", "wide"}, row.wide_swf);
    visit({"tall_swf", "tall"}, row.tall_swf);
    visit(ICON, row.icon);
}

void describe(Font& row, auto visit) {
    visit(ID, row.id);
    visit(SOURCE, row.swf);
    visit({"ttf", "ttf"}, row.ttf);
    visit(ICON, row.icon);
    visit(NAME, row.name);
    visit({"offsetX", "offsetX"}, row.offsetX);
    visit({"offsetY", "offsetY"}, row.offsetY);
    visit({"offsetW", "offsetW"}, row.offsetW);
    visit({"offsetH", "offsetH"}, row.offsetH);
    visit({"leftSpace", "leftSpace"}, row.leftSpace);
    visit({"rightSpace", "rightSpace"}, row.rightSpace);
}

void describe(Pattern& row, auto visit) {
    visit(ID, row.id);
    visit(SOURCE, row.swf);
    visit({"png", "png"}, row.png);
    visit(ICON, row.icon);
    // Read from rows and elements, but not among the insert parameters.
    visit({.column = "name", .attribute = "name", .inserted = false}, row.name);
    visit({"animated", "animated"}, row.animated);
}

void describe(Preset& row, auto visit) {
    visit(ID, row.id);
    // Has no attribute because the text is a whole child element, which `finish` writes out.
    visit({"xml"}, row.xml);
    visit(ICON, row.icon);
    visit({.column = "sort", .inserted = false}, row.sort);
}

void describe(Callout& row, auto visit) {
    visit(ID, row.id);
    visit(SOURCE, row.swf);
    visit(ICON, row.icon);
    visit({"xml"}, row.xml);
}

void describe(Template& row, auto visit) {
    visit(ID, row.id);
    visit({"file"}, row.file);
    visit({"thumb"}, row.thumb);
    visit({"preview"}, row.preview);
    visit(NAME, row.name);
    visit({.column = "frames", .inserted = false}, row.frames);
    visit({.column = "animated", .inserted = false}, row.animated);
}

void describe(TemplateMeme& row, auto visit) {
    visit(ID, row.id);
    visit({"file"}, row.file);
    visit({"file_landscape"}, row.file_landscape);
    visit({"file_portrait"}, row.file_portrait);
    visit({"thumb"}, row.thumb);
}

void describe(Meme& row, auto visit) {
    visit(ID, row.id);
    visit({"file", "file"}, row.file);
    visit({"thumb"}, row.thumb);
    visit(NAME, row.name);
}

void describe(Cutout& row, auto visit) {
    visit({.column = "id", .attribute = "id", .inserted = false}, row.id);
    visit({"gid", "gid"}, row.gid);
    visit({"size"}, row.size);
}

// The date is not visited here because it is stored as text and needs converting. `buildFromSql`
// and `storedColumns` add it by hand; it is neither inserted nor traced.
void describe(ZeVevuz& row, auto visit) {
    visit(ASSIGNED_ID, row.id);
    visit({"gid"}, row.gid);
    visit({"name"}, row.name);
    visit({"title"}, row.title);
    visit({"width"}, row.width);
    visit({"height"}, row.height);
    visit({"type"}, row.type);
    visit({"size"}, row.size);
    visit({"animated"}, row.animated);
    visit({"frames"}, row.frames);
    visit({"framerate"}, row.framerate);
}

/// A number as a member's type. Of all numbers, only 1 is true.
template <class Member>
Member numberAs(std::int64_t number) {
    // Both 2 and -1 read as false.
    if constexpr (std::is_same_v<Member, bool>) return number == 1;
    // The number is cut to 32 bits before it becomes an `int` or an enum, so 4294967297 reads as
    // 1.
    return static_cast<Member>(static_cast<int>(number));
}

/// From SQLite's "YYYY-MM-DD HH:MM:SS", which is in UTC.
std::int64_t epochMilliseconds(const std::string& timestamp) {
    using namespace std::chrono;
    int y = 0, hour = 0, minute = 0, second = 0;
    unsigned m = 0, d = 0;
    // Three parts are enough, so a date alone counts as midnight. Anything shorter gives 0.
    if (std::sscanf(timestamp.c_str(), "%4d-%2u-%2u %2d:%2d:%2d", &y, &m, &d, &hour, &minute, &second) < 3) return 0;
    const year_month_day date{year(y), month(m), day(d)};
    // Refuses days that the calendar lacks, such as 30 February.
    if (!date.ok()) return 0;
    const auto time = sys_days(date) + hours(hour) + minutes(minute) + seconds(second);
    // "1970-01-02 00:00:01" gives 86401000.
    return milliseconds(time.time_since_epoch()).count();
}

// Raw format adds no indentation or line breaks. A null node prints nothing, so a missing child
// gives an empty string.
std::string markupOf(const pugi::xml_node& element) {
    std::ostringstream markup;
    element.print(markup, "", pugi::format_raw);
    return markup.str();
}

// What a record takes from its element besides plain attributes.

void finish(auto&, const pugi::xml_node&) {}

void finish(Pattern& row, const pugi::xml_node&) {
    // Cuts off a query: "a.swf?v=1" becomes "a.swf". Without a question mark `find` gives `npos`,
    // and the whole text stays.
    row.swf = row.swf.substr(0, row.swf.find('?'));
}

void finish(Callout& row, const pugi::xml_node& element) {
    row.xml = markupOf(element.child("preset"));
}

void finish(Preset& row, const pugi::xml_node& element) {
    // A missing layout gives a null node, whose child is null too, so no check is needed between
    // the two.
    row.xml = markupOf(element.child("layout").child("preset"));
}

void finish(Cutout& row, const pugi::xml_node& element) {
    // Elements may carry the negated id that `asStamp` gives out, so -7 and 7 both read as 7.
    row.id = std::abs(row.id);
    if (!row.gid.empty()) return;
    std::string_view file = element.attribute("source").value();
    // Without a separator `npos` + 1 is 0, and nothing is removed. The name then ends at its first
    // dot: "cut/ab.x.png" gives "ab".
    file.remove_prefix(file.find_last_of("/\\") + 1);
    row.gid = file.substr(0, file.find('.'));
}

}  // namespace

// " 12 " gives 12, "7.9" gives 7 and "1e3" gives 1000, while "12px" and "+5" give 0 because
// parsing does not reach the end of the text.
int toId(std::string_view text) {
    constexpr std::string_view BLANKS = " \t\r\n";
    // For a text of blanks only, `npos` is brought down to the size, which leaves an empty text
    // and so 0.
    text.remove_prefix(std::min(text.find_first_not_of(BLANKS), text.size()));
    text = text.substr(0, text.find_last_not_of(BLANKS) + 1);
    double number = 0;
    const bool whole = std::from_chars(text.data(), text.data() + text.size(), number).ptr == text.data() + text.size();
    // The range is tested before the cast, which is undefined for a value that an `int` cannot
    // hold. Infinity and NaN fail the test too and give 0.
    return whole && std::abs(number) <= std::numeric_limits<int>::max() ? static_cast<int>(number) : 0;
}

Stamp Cutout::asStamp() const {
    // The negated id keeps a cutout apart from a stamp with the same positive id.
    return {.id = -id,
            .swf = Config::resolveCutoutRelative(gid).orEmpty(),
            .icon = Config::resolveCutoutIconRelative(gid).orEmpty(),
            .cutout = true,
            .preinstalled = preinstalled};
}

template <class Row>
Row buildFromSql(const SqlRow& stored) {
    Row row;
    describe(row, [&]<class Member>(const Field& field, Member& member) {
        if constexpr (std::is_same_v<Member, String>) {
            member = stored.text(field.column);
        } else {
            member = numberAs<Member>(stored.integer(field.column));
        }
    });
    if constexpr (std::is_same_v<Row, ZeVevuz>) row.date = epochMilliseconds(stored.text("date"));
    return row;
}

template <class Row>
std::vector<std::string> storedColumns() {
    std::vector<std::string> columns;
    // An empty record, needed only because `describe` visits members together with their fields.
    Row row;
    describe(row, [&](const Field& field, auto&) { columns.emplace_back(field.column); });
    if constexpr (std::is_same_v<Row, ZeVevuz>) columns.emplace_back("date");
    return columns;
}

template <IEntry Row>
SqlParameters insertParams(const Row& record) {
    SqlParameters parameters;
    // `describe` takes a record it may change, so this works on a copy, whose strings can then be
    // moved out.
    Row row = record;
    describe(row, [&]<class Member>(const Field& field, Member& member) {
        if (!field.inserted) return;
        SqlValue& value = parameters[std::string(":") + field.column];
        if constexpr (std::is_same_v<Member, String>) {
            value = std::move(member);
        } else {
            // Enums and bools are stored as numbers, true as 1, the one value that `numberAs`
            // reads as true.
            value = static_cast<std::int64_t>(member);
        }
    });
    return parameters;
}

template <class Row>
Row buildFromXML(const pugi::xml_node& element) {
    Row row;
    describe(row, [&]<class Member>(const Field& field, Member& member) {
        if (!field.attribute) return;
        // A missing attribute yields an empty text, which `toId` turns into 0.
        const char* text = element.attribute(field.attribute).value();
        if constexpr (std::is_same_v<Member, String>) {
            member = text;
        } else {
            member = numberAs<Member>(toId(text));
        }
    });
    // Must follow the visit, since the overloads rework the members that were just read.
    finish(row, element);
    return row;
}

template <class Row>
std::string traceLine(const Row& record) {
    std::string line;
    Row row = record;
    describe(row, [&]<class Member>(const Field& field, Member& member) {
        line.append(line.empty() ? "" : " ").append(field.column).append("=");
        if constexpr (std::is_same_v<Member, String>) {
            line.append(member);
        } else {
            line.append(std::to_string(static_cast<std::int64_t>(member)));
        }
    });
    return line;
}

// The template bodies are visible only in this source, so each record needs its instantiations
// here; without them, uses elsewhere would not link.
#define VARNELT_MAP_ROW(Row)                                \
    template Row buildFromSql(const SqlRow&);               \
    template std::vector<std::string> storedColumns<Row>(); \
    template SqlParameters insertParams(const Row&);        \
    template Row buildFromXML(const pugi::xml_node&);       \
    template std::string traceLine(const Row&)

VARNELT_MAP_ROW(Package);
VARNELT_MAP_ROW(AssetPackage);
VARNELT_MAP_ROW(Category);
VARNELT_MAP_ROW(CategoryLink);
VARNELT_MAP_ROW(Stamp);
VARNELT_MAP_ROW(Frame);
VARNELT_MAP_ROW(Font);
VARNELT_MAP_ROW(Pattern);
VARNELT_MAP_ROW(Preset);
VARNELT_MAP_ROW(Callout);
VARNELT_MAP_ROW(Template);
VARNELT_MAP_ROW(TemplateMeme);
VARNELT_MAP_ROW(Meme);
VARNELT_MAP_ROW(Cutout);
VARNELT_MAP_ROW(ZeVevuz);

}  // namespace varnelt::catalog
