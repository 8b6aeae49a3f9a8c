#include "platform/storage/zip_archive.h"

#include <zip.h>

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <variant>

#include "platform/core/account.h"
#include "platform/storage/file_system.h"

namespace varnelt::inline platform {
namespace {

using namespace std::string_view_literals;

using Zip = std::unique_ptr<zip_t, decltype(&zip_discard)>;
using Source = std::unique_ptr<zip_source_t, decltype(&zip_source_free)>;

/// An entry that still lies in the archive that was opened.
struct PackedEntry {
    zip_uint64_t index;
    zip_uint64_t claimedSize;
};

constexpr std::size_t INFLATE_CHUNK = 256 << 10;
/// The first of January 1980, the earliest date that an archive can hold.
constexpr zip_uint16_t FIXED_DATE = 1 << 5 | 1;
constexpr std::string_view END_RECORD_SIGNATURE = "PK\x05\x06";
constexpr std::size_t END_RECORD_SIZE = 22;

Error damaged(std::string_view what) {
    return {ErrorCode::Invalid, std::string(what) + " is damaged"};
}

Error beyondBounds() {
    return {ErrorCode::TooLarge, "the archive holds too much"};
}

Error cannotPack(zip_t* zip) {
    return {ErrorCode::Invalid, std::string("the archive cannot be made: ") + (zip ? zip_strerror(zip) : "no memory")};
}

/// `bytes` must outlast the source.
Source sourceOver(ByteView bytes) {
    return {zip_source_buffer_create(bytes.data(), bytes.size(), 0, nullptr), &zip_source_free};
}

/// The archive shares `source` with the caller.
Zip openSource(const Source& source, int flags) {
    Zip zip(source ? zip_open_from_source(source.get(), flags, nullptr) : nullptr, &zip_discard);
    if (zip) zip_source_keep(source.get());
    return zip;
}

bool isCompressed(ByteView bytes) {
    constexpr std::array SIGNATURES{"\x89PNG"sv, "\xFF\xD8\xFF"sv, "GIF8"sv, "PK\x03\x04"sv};
    return std::ranges::any_of(SIGNATURES, [&](auto signature) { return asText(bytes).starts_with(signature); });
}

/// Occupies memory only with what really comes, charged to the current account as it grows, shows each piece to
/// `look`, and stops at the first chunk that passes the claim or that `look` refuses. Unless `keep`, each piece is let
/// go of once it was shown.
Result<Bytes> inflateEntry(zip_t* zip, const PackedEntry& entry, std::string_view name, const ZipArchive::Look& look,
                           bool keep) {
    const std::unique_ptr<zip_file_t, decltype(&zip_fclose)> file(zip_fopen_index(zip, entry.index, 0), &zip_fclose);
    if (!file) return damaged(name);
    Bytes bytes;
    // Room for what is claimed, of which only what arrives takes pages; growing in steps would copy it all each time.
    if (keep) bytes.reserve(std::size_t(std::min(entry.claimedSize, ZipArchive::MAX_ENTRY_BYTES) + 1));
    Charge held;
    std::uint64_t inflated = 0;
    while (inflated <= entry.claimedSize) {
        const std::size_t filled = bytes.size();
        // One byte more than is claimed: the checksum is only compared on reading past the end.
        const auto wanted = std::min<std::uint64_t>(INFLATE_CHUNK, entry.claimedSize - inflated + 1);
        // A scan holds one piece at a time, in the same place.
        if (keep || inflated == 0) held.grow(std::int64_t(wanted));
        bytes.resize(filled + std::size_t(wanted));
        const auto count = zip_fread(file.get(), bytes.data() + filled, wanted);
        if (count < 0) return damaged(name);
        bytes.resize(filled + static_cast<std::size_t>(count));
        inflated += static_cast<std::uint64_t>(count);
        if (count == 0) break;
        if (look) {
            if (Result<void> seen = look(ByteView(bytes).subspan(filled)); !seen) return seen.error();
        }
        if (!keep) bytes.clear();
    }
    if (inflated != entry.claimedSize) return damaged(name);
    return bytes;
}

/// `bytes` must last until the archive is closed.
bool addEntry(zip_t* zip, const std::string& name, ByteView bytes) {
    Source source = sourceOver(bytes);
    const auto added = source ? zip_file_add(zip, name.c_str(), source.get(), ZIP_FL_ENC_GUESS) : -1;
    if (added < 0) return false;
    zip_source_keep(source.get());
    const auto index = static_cast<zip_uint64_t>(added);
    constexpr zip_uint32_t USUAL_LEVEL = 6;
    const bool stored = isCompressed(bytes);
    return zip_set_file_compression(zip, index, stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE, stored ? 0 : USUAL_LEVEL) ==
               0 &&
           zip_file_set_dostime(zip, index, 0, FIXED_DATE, 0) == 0;
}

Result<Bytes> contentOf(zip_source_t* source) {
    zip_stat_t status;
    if (zip_source_stat(source, &status) < 0 || zip_source_open(source) < 0) return cannotPack(nullptr);
    Bytes bytes(status.size);
    const auto count = zip_source_read(source, bytes.data(), bytes.size());
    zip_source_close(source);
    if (count != std::ssize(bytes)) return cannotPack(nullptr);
    return bytes;
}

struct Listed {
    std::string name;
    zip_uint64_t index;
    zip_uint64_t claimedSize;
};

/// Whether an archive that names an entry twice is refused: unless a test lifted that bound.
bool namesOnce = true;

/// The entries of `zip` in its order, within the bounds, each name once.
Result<std::vector<Listed>> listingOf(zip_t* zip, std::string_view what) {
    const auto count = static_cast<zip_uint64_t>(zip_get_num_entries(zip, 0));
    if (count > ZipArchive::MAX_ENTRIES) return beyondBounds();
    std::vector<Listed> listed;
    std::set<std::string, std::less<>> seen;
    std::uint64_t total = 0;
    for (zip_uint64_t index = 0; index < count; ++index) {
        zip_stat_t entry;
        if (zip_stat_index(zip, index, 0, &entry) < 0) return damaged(what);
        total += entry.size;
        if (entry.size > ZipArchive::MAX_ENTRY_BYTES || total > ZipArchive::MAX_TOTAL_BYTES) return beyondBounds();
        // Readers that take the first and readers that take the last of two such entries would see two packages.
        if (!seen.insert(entry.name).second && namesOnce) {
            return Error{ErrorCode::TooLarge, std::string(what) + " holds two entries named " + entry.name};
        }
        listed.push_back({entry.name, index, entry.size});
    }
    return listed;
}

}  // namespace

struct ZipArchive::State {
    Bytes packed;
    Zip zip{nullptr, &zip_discard};  ///< Reads from `packed`.
    std::vector<std::string> order;
    std::map<std::string, std::variant<PackedEntry, Bytes>, std::less<>> entries;
};

ZipArchive::ZipArchive() : state_(std::make_unique<State>()) {}
ZipArchive::ZipArchive(ZipArchive&&) noexcept = default;
ZipArchive& ZipArchive::operator=(ZipArchive&&) noexcept = default;
ZipArchive::~ZipArchive() = default;

Result<ZipArchive> ZipArchive::open(Bytes bytes) {
    ZipArchive archive;
    State& state = *archive.state_;
    state.packed = std::move(bytes);
    // The library would take no bytes at all for an archive without entries.
    if (!state.packed.empty()) state.zip = openSource(sourceOver(state.packed), ZIP_RDONLY);
    if (!state.zip) return damaged("the archive");

    Result<std::vector<Listed>> listed = listingOf(state.zip.get(), "the archive");
    if (!listed) return listed.error();
    for (Listed& entry : *listed) {
        state.entries.try_emplace(entry.name, PackedEntry{entry.index, entry.claimedSize});
        state.order.push_back(std::move(entry.name));
    }
    return archive;
}

Result<ZipArchive> ZipArchive::openFile(const Path& path) {
    auto bytes = files().read(path);
    if (!bytes) return bytes.error();
    auto archive = open(std::move(*bytes));
    if (!archive) return Error{archive.error().code, path.string() + ": " + archive.error().message};
    return archive;
}

Result<std::vector<ZipListing>> ZipArchive::directoryOf(const Path& path) {
    if (auto fault = files().injectedFault(IoStep::Read, path)) return *fault;
    if (!files().isFile(path)) return Error{ErrorCode::NotFound, path.string() + " is missing"};
    int reason = 0;
    const Zip zip(zip_open(path.c_str(), ZIP_RDONLY, &reason), &zip_discard);
    if (!zip) return damaged(path.string());

    const Result<std::vector<Listed>> listed = listingOf(zip.get(), path.string());
    if (!listed) return listed.error();
    std::vector<ZipListing> directory;
    for (const Listed& entry : *listed) directory.push_back({entry.name, entry.claimedSize});
    return directory;
}

std::vector<std::string> ZipArchive::names() const {
    return state_->order;
}

bool ZipArchive::contains(std::string_view name) const {
    return state_->entries.contains(name);
}

Result<Bytes> ZipArchive::read(std::string_view name) const {
    return read(name, {});
}

Result<Bytes> ZipArchive::read(std::string_view name, const Look& look) const {
    const auto entry = state_->entries.find(name);
    if (entry == state_->entries.end()) return Error{ErrorCode::NotFound, std::string(name) + " is not in the archive"};
    if (const auto* bytes = std::get_if<Bytes>(&entry->second)) {
        if (look) {
            if (Result<void> seen = look(*bytes); !seen) return seen.error();
        }
        return *bytes;
    }
    return inflateEntry(state_->zip.get(), std::get<PackedEntry>(entry->second), name, look, true);
}

Result<void> ZipArchive::scan(std::string_view name, const Look& look) const {
    const auto entry = state_->entries.find(name);
    if (entry == state_->entries.end()) return Error{ErrorCode::NotFound, std::string(name) + " is not in the archive"};
    if (const auto* bytes = std::get_if<Bytes>(&entry->second)) return look(*bytes);
    const Result<Bytes> scanned =
        inflateEntry(state_->zip.get(), std::get<PackedEntry>(entry->second), name, look, false);
    if (!scanned) return scanned.error();
    return {};
}

std::optional<std::uint64_t> ZipArchive::claimedSize(std::string_view name) const {
    const auto entry = state_->entries.find(name);
    if (entry == state_->entries.end()) return std::nullopt;
    if (const auto* bytes = std::get_if<Bytes>(&entry->second)) return bytes->size();
    return std::get<PackedEntry>(entry->second).claimedSize;
}

void ZipArchive::put(std::string name, Bytes bytes) {
    if (state_->entries.insert_or_assign(name, std::move(bytes)).second) state_->order.push_back(std::move(name));
}

void ZipArchive::remove(std::string_view name) {
    const std::string key(name);
    state_->entries.erase(key);
    std::erase(state_->order, key);
}

Result<Bytes> ZipArchive::serialize() const {
    if (state_->order.empty()) {  // for which the library writes nothing
        Bytes endRecord = toBytes(END_RECORD_SIGNATURE);
        endRecord.resize(END_RECORD_SIZE);
        return endRecord;
    }
    if (state_->order.size() > MAX_ENTRIES) return beyondBounds();

    std::vector<Bytes> contents;
    const Source output = sourceOver({});
    Zip zip = openSource(output, ZIP_TRUNCATE);
    if (!zip) return cannotPack(nullptr);
    std::uint64_t total = 0;
    for (const auto& name : state_->order) {
        auto bytes = read(name);
        if (!bytes) return bytes.error();
        // What could not be opened again is not written.
        total += bytes->size();
        if (bytes->size() > MAX_ENTRY_BYTES || total > MAX_TOTAL_BYTES) return beyondBounds();
        if (!addEntry(zip.get(), name, contents.emplace_back(std::move(*bytes)))) return cannotPack(zip.get());
    }
    if (zip_close(zip.get()) < 0) return cannotPack(zip.get());
    static_cast<void>(zip.release());  // closing has freed it
    return contentOf(output.get());
}

void ZipArchive::liftNamesOnceBound() {
    namesOnce = false;
}

}  // namespace varnelt::inline platform
