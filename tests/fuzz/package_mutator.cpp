#include "package_mutator.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "document/package/package_bounds.h"
#include "platform/storage/zip_archive.h"
#include "support/document/document_run.h"

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

namespace varnelt::fuzz {
namespace {

/// The most that libFuzzer's own mutations may grow one entry by, so that they stay quick on a large entry.
constexpr std::size_t MOST_BYTE_GROWTH = 4096;
/// The longest run that a repetition copies, and the longest element.
constexpr std::size_t LONGEST_RUN = 256;
constexpr std::size_t LONGEST_ELEMENT = 4096;
/// How many elements a repetition picks to copy the shortest of.
constexpr int ELEMENTS_PICKED = 3;

enum class Kind { Theme, Artwork, Picture, Other };

Kind kindOf(std::string_view name) {
    if (name == "theme.xml") return Kind::Theme;
    if (name.ends_with(".svg")) return Kind::Artwork;
    if (name.ends_with(".jpg") || name.ends_with(".jpeg") || name.ends_with(".png")) return Kind::Picture;
    return Kind::Other;
}

class Mutation {
public:
    explicit Mutation(unsigned seed) : random_(seed) {}

    std::size_t below(std::size_t bound) {
        return bound == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, bound - 1)(random_);
    }
    bool oneIn(std::size_t chances) { return below(chances) == 0; }

    /// libFuzzer's own mutations of the bytes, with its dictionary.
    void bytes(std::string& entry) {
        const std::size_t most = entry.size() + MOST_BYTE_GROWTH;
        const std::size_t size = entry.size();
        entry.resize(most);
        entry.resize(LLVMFuzzerMutate(reinterpret_cast<std::uint8_t*>(entry.data()), size, most));
    }

    /// A run of the entry standing many times over in its place: elements, attributes, a picture's segments.
    void repeat(std::string& entry, Kind kind, std::size_t most) {
        if (entry.empty()) return;
        auto [from, length] = kind == Kind::Theme || kind == Kind::Artwork ? markup(entry) : span(entry);
        if (length == 0 || entry.size() >= most) return;
        const std::size_t times = std::min<std::size_t>(manyTimes(), (most - entry.size()) / length);
        if (times == 0) return;
        std::string copies;
        copies.reserve(length * times);
        for (std::size_t i = 0; i < times; ++i) copies.append(entry, from, length);
        entry.insert(from + length, copies);
    }

    /// An element opened many times over before its own place and closed as often after it: depth.
    void nest(std::string& entry, std::size_t most) {
        const std::size_t open = entry.find('<', below(entry.size()));
        if (open == std::string::npos || open + 1 >= entry.size() || !std::isalpha(uchar(entry[open + 1]))) return;
        std::size_t end = open + 1;
        while (end < entry.size() && (std::isalnum(uchar(entry[end])) || entry[end] == '_' || entry[end] == ':')) ++end;
        const std::string name = entry.substr(open + 1, end - open - 1);
        const std::string opening = "<" + name + ">", closing = "</" + name + ">";
        const std::size_t times =
            std::min<std::size_t>(manyTimes(), (most - std::min(most, entry.size())) / (2 * closing.size()));
        std::string before, after;
        for (std::size_t i = 0; i < times; ++i) before += opening, after += closing;
        entry.insert(open, before);
        const std::size_t close = entry.find('>', open + before.size());
        if (close != std::string::npos) entry.insert(close + 1, after);
    }

private:
    /// Twice to sixteen million times, or as often as the entry's room lets: a third of the time every power of two as
    /// likely, a third one of the highest, and a third as often as fits, where what a count should refuse lies.
    std::size_t manyTimes() {
        switch (below(3)) {
            case 0: return std::size_t{2} << below(23);
            case 1: return std::size_t{2} << (16 + below(7));
            default: return std::numeric_limits<std::size_t>::max();
        }
    }

    static unsigned char uchar(char c) { return static_cast<unsigned char>(c); }

    /// A whole element (two times in three), or an attribute, picked from a random place of markup, or else (a quarter
    /// of the time) a short run of text. A start tag alone is not repeated: standing many times over, it only nests,
    /// which `nest` does with the element closed. The element is the shortest of a few picked: its copies fit the
    /// entry's bound of bytes the most times over, so that they pass a bound of a count (of elements and texts, of
    /// attributes) wherever one lies below what the bound of bytes lets in.
    std::pair<std::size_t, std::size_t> markup(const std::string& entry) {
        if (oneIn(4)) return span(entry);
        if (oneIn(3)) {
            for (int tries = 0; tries < 8; ++tries) {
                if (const auto found = attribute(entry)) return *found;
            }
            return span(entry);
        }
        std::optional<std::pair<std::size_t, std::size_t>> shortest;
        for (int tries = 0, picked = 0; tries < 16 && picked < ELEMENTS_PICKED; ++tries) {
            const auto found = element(entry);
            if (!found) continue;
            ++picked;
            if (!shortest || found->second < shortest->second) shortest = found;
        }
        return shortest ? *shortest : span(entry);
    }

    /// The start of a tag after a random place of markup, and the end of that tag, if it is a start tag or an empty
    /// element's short enough for a run.
    std::optional<std::pair<std::size_t, std::size_t>> startTag(const std::string& entry) {
        const std::size_t open = entry.find('<', below(entry.size()));
        if (open == std::string::npos || open + 1 >= entry.size() || !std::isalpha(uchar(entry[open + 1]))) {
            return std::nullopt;
        }
        const std::size_t close = entry.find('>', open);
        if (close == std::string::npos || close - open >= LONGEST_RUN) return std::nullopt;
        return std::pair{open, close};
    }

    /// A whole element after a random place of markup: an empty one, or one with its end tag near enough.
    std::optional<std::pair<std::size_t, std::size_t>> element(const std::string& entry) {
        const auto tag = startTag(entry);
        if (!tag) return std::nullopt;
        const auto [open, close] = *tag;
        if (entry[close - 1] == '/') return std::pair{open, close + 1 - open};
        std::size_t end = open + 1;
        while (end < close && (std::isalnum(uchar(entry[end])) || entry[end] == '_' || entry[end] == ':')) ++end;
        const std::size_t closing = entry.find("</" + entry.substr(open + 1, end - open - 1) + ">", close);
        // An element that holds others too far for a run.
        if (closing == std::string::npos || closing - open > LONGEST_ELEMENT) return std::nullopt;
        return std::pair{open, entry.find('>', closing) + 1 - open};
    }

    /// One attribute of a tag after a random place of markup, with the space before it.
    std::optional<std::pair<std::size_t, std::size_t>> attribute(const std::string& entry) {
        const auto tag = startTag(entry);
        if (!tag) return std::nullopt;
        const auto [open, close] = *tag;
        const std::size_t space = entry.find(' ', open);
        if (space >= close) return std::nullopt;
        const std::size_t opening = entry.find('"', space);
        if (opening >= close) return std::nullopt;
        const std::size_t quote = entry.find('"', opening + 1);
        if (quote >= close) return std::nullopt;
        return std::pair{space, quote + 1 - space};
    }

    std::pair<std::size_t, std::size_t> span(const std::string& entry) {
        const std::size_t from = below(entry.size());
        return {from, 1 + below(std::min(LONGEST_RUN, entry.size() - from))};
    }

    std::minstd_rand random_;
};

/// How often an entry other than the theme is picked, by its kind.
std::size_t weightOf(Kind kind) {
    switch (kind) {
        case Kind::Artwork: return 3;
        case Kind::Picture: return 2;
        default: return 1;
    }
}

/// The entry to mutate: the theme, whose markup holds most of what a package costs, half of the time however many
/// other entries the package has, and always when the input was a theme alone (the rest is the carrier's, whose own
/// package is a seed too); otherwise another entry, by the weight of its kind.
std::string pickEntry(const std::vector<std::string>& names, bool themeAlone, Mutation& mutation) {
    const bool hasTheme = std::ranges::find(names, "theme.xml") != names.end();
    if (hasTheme && (themeAlone || names.size() == 1 || mutation.oneIn(2))) return "theme.xml";
    std::size_t total = 0;
    for (const auto& name : names) {
        if (name != "theme.xml") total += weightOf(kindOf(name));
    }
    std::size_t pick = mutation.below(total);
    for (const auto& name : names) {
        if (name == "theme.xml") continue;
        const std::size_t weight = weightOf(kindOf(name));
        if (pick < weight) return name;
        pick -= weight;
    }
    return names.front();
}

/// The package with one of its entries mutated, or none when it is no package that opens.
std::optional<Bytes> mutatedInside(const Bytes& package, bool themeAlone, Mutation& mutation, std::size_t maxSize) {
    auto archive = ZipArchive::open(package);
    if (!archive) return std::nullopt;
    const std::vector<std::string> names = archive->names();
    if (names.empty()) return std::nullopt;
    const std::string name = pickEntry(names, themeAlone, mutation);
    const auto read = archive->read(name);
    if (!read) return std::nullopt;
    std::string entry{asText(*read)};
    const Kind kind = kindOf(name);
    // A picture is stored as it is, so what it may grow by is what the input may still take.
    // A theme grows up to its bound of bytes, which a count refuses before anything else: what lies just within it is
    // what the other bounds must refuse.
    const std::size_t most = kind == Kind::Picture
                                 ? entry.size() + (maxSize > package.size() ? maxSize - package.size() : 0)
                             : kind == Kind::Theme ? std::size_t(document::PackageBounds::THEME.bytes)
                                                   : MOST_MUTATED_ENTRY;
    // Markup is repeated half of the time, since a repetition is what reaches a bound of a count (of elements, of
    // attributes), and has its bytes mutated or an element nested a quarter of the time each; anything else has its
    // bytes mutated or a run of them repeated.
    const bool markup = kind == Kind::Theme || kind == Kind::Artwork;
    switch (mutation.below(markup ? 4 : 2)) {
        case 0: mutation.bytes(entry); break;
        case 1:
        case 2: mutation.repeat(entry, kind, most); break;
        default: mutation.nest(entry, most); break;
    }
    archive->put(name, toBytes(entry));
    auto zipped = archive->serialize();
    if (!zipped || zipped->size() > maxSize) return std::nullopt;
    return std::move(*zipped);
}

}  // namespace

std::size_t mutatePackage(std::uint8_t* data, std::size_t size, std::size_t maxSize, unsigned seed,
                          const Bytes& carrier) {
    Mutation mutation(seed);
    const bool whole = size >= 2 && data[0] == 'P' && data[1] == 'K';
    // Now and then the plain mutations of the whole input, which also damage the archive itself.
    if (mutation.oneIn(whole ? 8 : 2)) return LLVMFuzzerMutate(data, size, maxSize);
    const Bytes input(reinterpret_cast<const std::byte*>(data), reinterpret_cast<const std::byte*>(data) + size);
    const Bytes package = whole ? input : test::withEntry(carrier, "theme.xml", input);
    const auto mutated = mutatedInside(package, !whole, mutation, maxSize);
    if (!mutated) return LLVMFuzzerMutate(data, size, maxSize);
    std::memcpy(data, mutated->data(), mutated->size());
    return mutated->size();
}

}  // namespace varnelt::fuzz
