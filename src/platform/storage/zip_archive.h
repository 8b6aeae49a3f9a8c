#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/bounds.h"
#include "platform/core/bytes.h"
#include "platform/core/result.h"
#include "platform/storage/path.h"

namespace varnelt::inline platform {

/// An entry of an archive's directory, with the size that its header claims for it.
struct ZipListing {
    std::string name;
    std::uint64_t claimedSize = 0;
};

/// A zip archive in memory. Entries are inflated when they are read. Their names are whatever the archive says:
/// pass them through `pathInside` before they meet the disk.
class ZipArchive {
public:
    static constexpr std::size_t MAX_ENTRIES = bounds::ZIP_ENTRIES;
    static constexpr std::uint64_t MAX_ENTRY_BYTES = bounds::ZIP_ENTRY_BYTES;
    static constexpr std::uint64_t MAX_TOTAL_BYTES = bounds::ZIP_TOTAL_BYTES;

    /// An archive without entries.
    ZipArchive();
    ZipArchive(ZipArchive&&) noexcept;
    ZipArchive& operator=(ZipArchive&&) noexcept;
    ~ZipArchive();

    /// Fails for anything that is not a zip archive within the bounds above, and for one that names an entry twice.
    static Result<ZipArchive> open(Bytes bytes);
    static Result<ZipArchive> openFile(const Path& path);
    /// The directory of an archive on disk, in its order, read without the content that it lists. Fails as `open`
    /// does. It waits for the disk, so it is for a worker.
    static Result<std::vector<ZipListing>> directoryOf(const Path& path);
    /// For the tests that show what the process of a package's trial does without the bounds: from now on, and for
    /// the rest of the process, an archive may name an entry twice, and the first entry of a name is the one read.
    static void liftNamesOnceBound();

    /// In the archive's order.
    std::vector<std::string> names() const;
    bool contains(std::string_view name) const;
    /// Fails for an entry that is missing, damaged, or larger than it claims. The entry is inflated in pieces, each
    /// charged to the current account as it arrives, so that a refusal comes before the memory is taken.
    Result<Bytes> read(std::string_view name) const;
    /// Sees each piece of an entry as it is inflated; a failure stops the reading there and is its answer.
    using Look = std::function<Result<void>(ByteView piece)>;
    /// As above, showing every piece to `look` before the next is inflated.
    Result<Bytes> read(std::string_view name, const Look& look) const;
    /// Shows the entry to `look` piece by piece as it is inflated, keeping none of it: a failure of `look` stops it
    /// there and is its answer, as one of the entry's is.
    Result<void> scan(std::string_view name, const Look& look) const;

    /// The size that an entry's header claims for it, before it is read; none for a missing entry.
    std::optional<std::uint64_t> claimedSize(std::string_view name) const;

    /// Appends the entry, or replaces the one of that name in its place.
    void put(std::string name, Bytes bytes);
    void remove(std::string_view name);

    /// Pictures and archives are stored, the rest deflated. The same entries always give the same bytes.
    Result<Bytes> serialize() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace varnelt::inline platform
