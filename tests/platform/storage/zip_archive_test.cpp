/*
 * Checks ZipArchive by building small archives in memory, changing their bytes where the ZIP
 * format keeps names, counts and sizes, and opening them again. Reading must then give the
 * original content or an error, never something else. The helper zipOf makes the sound archive and
 * claiming forges its sizes. Some tests write the bytes to a file as well, because directoryOf
 * lists a file by itself and must refuse what open refuses. The last test reads under an Account
 * and follows the memory that inflating takes and gives back.
 */
#include "platform/storage/zip_archive.h"

#include <gmock/gmock.h>

#include "platform/core/account.h"
#include "platform/storage/file_system.h"
#include "support/test_runtime.h"

namespace varnelt {
namespace {

using testing::ElementsAre;

Bytes zipOf(const std::vector<std::pair<std::string, std::string>>& entries) {
    ZipArchive archive;
    for (const auto& [name, content] : entries) archive.put(name, toBytes(content));
    return *archive.serialize();
}

/// Overwrites the inflated size in every local header and every record of the directory.
Bytes claiming(std::uint32_t size, Bytes zip) {
    // The inflated size stands 22 bytes into a local header and 24 bytes into a directory record.
    for (const auto& [signature, offset] : {std::pair("PK\x03\x04", 22), std::pair("PK\x01\x02", 24)}) {
        for (auto at = asText(zip).find(signature); at != std::string::npos; at = asText(zip).find(signature, at + 1)) {
            // ZIP numbers are little-endian, so a size of 10 is written as 0A 00 00 00. The
            // multiplication binds tighter than the shift, which gives shifts of 0, 8, 16 and 24.
            for (int byte = 0; byte < 4; ++byte) zip[at + offset + byte] = std::byte(size >> 8 * byte);
        }
    }
    return zip;
}

TEST(ZipArchive, EditsKeepTheOrderAndSurviveSerialising) {
    auto archive = *ZipArchive::open(zipOf({{"z", "1"}, {"dir/é", "2"}, {"gone", "3"}, {"empty", ""}, {"dir/", ""}}));
    archive.put("z", toBytes("replaced"));
    archive.remove("gone");
    archive.put("a", toBytes("added"));

    const auto reopened = *ZipArchive::open(*archive.serialize());
    // A replaced entry keeps its place, a removed one leaves no gap, and a new one goes to the
    // end.
    EXPECT_THAT(reopened.names(), ElementsAre("z", "dir/é", "empty", "dir/", "a"));
    EXPECT_EQ(asText(*reopened.read("z")), "replaced");
    EXPECT_EQ(asText(*reopened.read("dir/é")), "2");
    EXPECT_TRUE(reopened.read("empty")->empty());
    // Names match exactly: another case, a bare file name or a leading slash finds nothing.
    for (const char* name : {"Z", "é", "/z", "gone"}) EXPECT_EQ(reopened.read(name).error().code, ErrorCode::NotFound);
    EXPECT_TRUE(ZipArchive::open(zipOf({}))->names().empty());
}

TEST(ZipArchive, PicturesAreStoredAndNoClockShowsInTheBytes) {
    const std::string filler(10'000, 'x');
    // The name alone does not make a picture: these 10,000 equal letters end in .png and still
    // shrink below 300 bytes. In the next archive the content begins as a PNG does, and is found
    // unchanged among the bytes.
    EXPECT_LT(zipOf({{"a.png", filler}}).size(), 300);
    const Bytes zip = zipOf({{"a", "\x89PNG" + filler}});
    EXPECT_NE(asText(zip).find(filler), std::string::npos);
    // The time and date take four bytes from offset 10 of the local header. Month 1 and day 1 give
    // 1 << 5 | 1 = 0x21, and year 0 stands for 1980. The length of 4 is passed because the text
    // contains zero bytes.
    EXPECT_EQ(asText(zip).substr(10, 4), std::string("\0\0\x21\0", 4)) << "midnight on the first of January 1980";
}

TEST(ZipArchive, DamageNeverYieldsOtherContent) {
    const std::string content = "<theme>" + std::string(200, ' ') + "</theme>";
    const std::string picture = "\x89PNG stored as it is";
    // One entry is deflated and the other stored, so both ways of reading meet the damage.
    const Bytes zip = zipOf({{"deflated", content}, {"stored", picture}});
    for (std::size_t at = 0; at < zip.size(); ++at) {
        EXPECT_FALSE(ZipArchive::open(Bytes(zip.begin(), zip.begin() + at))) << "cut at " << at;
        // The first mask turns over one bit, the second the whole byte.
        for (const std::byte flip : {std::byte{0x01}, std::byte{0xFF}}) {
            Bytes damaged = zip;
            damaged[at] ^= flip;
            const auto archive = ZipArchive::open(damaged);
            // Refusing the whole archive is a good outcome. If it does open, each entry may fail
            // to read, for instance because its name was hit, but what is read must equal the
            // original.
            if (!archive) continue;
            const auto deflated = archive->read("deflated");
            const auto stored = archive->read("stored");
            EXPECT_TRUE(!deflated || asText(*deflated) == content) << at;
            EXPECT_TRUE(!stored || asText(*stored) == picture) << at;
        }
    }
}

TEST(ZipArchive, TheDirectoryOfAFileIsWhatOpeningItShows) {
    test::TestRuntime run;
    const Path file = folders().home / "a.zip";
    const Bytes zip = zipOf({{"z", "1"}, {"dir/", ""}, {"dir/b.txt", std::string(5000, 'b')}});
    ASSERT_TRUE(files().writeAtomically(file, zip));
    const auto listed = ZipArchive::directoryOf(file);
    ASSERT_TRUE(listed);
    std::vector<std::pair<std::string, std::uint64_t>> seen;
    for (const auto& [name, size] : *listed) seen.emplace_back(name, size);
    // The sizes are the inflated ones: 5000 for the run of b, whatever it takes up in the file.
    EXPECT_THAT(seen, ElementsAre(std::pair{"z", 1}, std::pair{"dir/", 0}, std::pair{"dir/b.txt", 5000}));

    EXPECT_EQ(ZipArchive::directoryOf(folders().home / "missing.zip").error().code, ErrorCode::NotFound);
    // The record that ends a ZIP takes at least 22 bytes, so losing 10 breaks it.
    ASSERT_TRUE(files().writeAtomically(file, ByteView(zip).first(zip.size() - 10)));
    EXPECT_FALSE(ZipArchive::directoryOf(file));
    ASSERT_TRUE(files().writeAtomically(file, claiming(ZipArchive::MAX_ENTRY_BYTES + 1, zipOf({{"a", "x"}}))));
    EXPECT_EQ(ZipArchive::directoryOf(file).error().code, ErrorCode::TooLarge);
}

TEST(ZipArchive, AnEntryThatLiesAboutItsSizeIsRefused) {
    const Bytes zip = zipOf({{"bomb", std::string(4 << 20, '\0')}});
    // Nothing, far too little, one byte too few and one too many, for an entry that inflates to
    // 4,194,304 bytes.
    for (const std::uint32_t claim : {0, 10, (4 << 20) - 1, (4 << 20) + 1}) {
        const auto archive = ZipArchive::open(claiming(claim, zip));
        // These claims are within the bounds, so the archive opens, and the lie comes out only
        // when the entry is inflated.
        ASSERT_TRUE(archive);
        EXPECT_FALSE(archive->read("bomb")) << claim;
        EXPECT_FALSE(archive->serialize()) << claim;
    }
    // The true size, written by the same helper, still reads. The refusals above are therefore due
    // to the claims and not to the rewriting.
    EXPECT_EQ(ZipArchive::open(claiming(4 << 20, zip))->read("bomb")->size(), 4 << 20);
}

TEST(ZipArchive, AnArchiveThatWouldInflateBeyondTheBoundsDoesNotOpen) {
    const Bytes one = claiming(ZipArchive::MAX_ENTRY_BYTES + 1, zipOf({{"a", "x"}}));
    // No entry here passes MAX_ENTRY_BYTES by itself; the refusal has to come from the five claims
    // added up.
    const Bytes five =
        claiming(ZipArchive::MAX_ENTRY_BYTES, zipOf({{"a", ""}, {"b", ""}, {"c", ""}, {"d", ""}, {"e", ""}}));
    EXPECT_EQ(ZipArchive::open(one).error().code, ErrorCode::TooLarge);
    EXPECT_EQ(ZipArchive::open(five).error().code, ErrorCode::TooLarge);
}

TEST(ZipArchive, AnArchiveOfTooManyEntriesOrOfOneNameTwiceDoesNotOpen) {
    // One entry, whose record in the directory is repeated.
    const std::string zip(asText(zipOf({{"a", ""}})));
    const auto directory = zip.find("PK\x01\x02");
    const auto end = zip.find("PK\x05\x06");
    // Rebuilds the archive as local part, repeated record and end record, then corrects the end
    // record: the entry count at offsets 8 and 10, the directory's size at 12. The directory's
    // start needs no change, because the local part before it keeps its length.
    const auto listedTimes = [&](std::size_t count) {
        std::string bytes = zip.substr(0, directory);
        for (std::size_t index = 0; index < count; ++index) bytes += zip.substr(directory, end - directory);
        std::string record = zip.substr(end);
        for (int byte = 0; byte < 2; ++byte) record[8 + byte] = record[10 + byte] = char(count >> 8 * byte);
        for (int byte = 0; byte < 4; ++byte) record[12 + byte] = char((bytes.size() - directory) >> 8 * byte);
        return ZipArchive::open(toBytes(bytes + record));
    };
    // Once is the sound case, which shows that the rebuilding itself does no damage.
    EXPECT_THAT(listedTimes(1)->names(), ElementsAre("a"));
    // Whichever of the two a reader took, another would see another archive.
    EXPECT_EQ(listedTimes(2).error().code, ErrorCode::TooLarge);
    EXPECT_EQ(listedTimes(ZipArchive::MAX_ENTRIES + 1).error().code, ErrorCode::TooLarge);

    test::TestRuntime run;
    const Path file = folders().home / "twice.zip";
    ASSERT_TRUE(files().writeAtomically(file, *listedTimes(1)->serialize()));
    EXPECT_TRUE(ZipArchive::directoryOf(file));
    std::string twice(asText(zipOf({{"a", "1"}, {"b", "2"}})));
    // The second entry renamed after the first, in its local header and in the directory.
    for (auto at = twice.find("PK\x01\x02"); at != std::string::npos; at = twice.find("PK\x01\x02", at + 1)) {
        // The name follows 46 fixed bytes in a directory record and 30 in a local header. Both
        // names are one letter long, so no length or offset changes.
        if (twice.compare(at + 46, 1, "b") == 0) twice[at + 46] = 'a';
    }
    for (auto at = twice.find("PK\x03\x04"); at != std::string::npos; at = twice.find("PK\x03\x04", at + 1)) {
        if (twice.compare(at + 30, 1, "b") == 0) twice[at + 30] = 'a';
    }
    ASSERT_TRUE(files().writeAtomically(file, asBytes(twice)));
    EXPECT_EQ(ZipArchive::directoryOf(file).error().code, ErrorCode::TooLarge);
    EXPECT_EQ(ZipArchive::open(toBytes(twice)).error().code, ErrorCode::TooLarge);
}

TEST(ZipArchive, AnEntryIsShownAndChargedPieceByPieceAndALookStopsIt) {
    const std::string content(3 << 20, 'z');
    const auto archive = *ZipArchive::open(zipOf({{"big", content}}));
    std::size_t seen = 0;
    std::size_t pieces = 0;
    const auto read = archive.read("big", [&](ByteView piece) -> Result<void> {
        seen += piece.size();
        // The third piece is refused: the listener's own error must come back from read, and no
        // fourth piece may arrive.
        if (++pieces == 3) return Error{ErrorCode::TooLarge, "enough"};
        return {};
    });
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error().message, "enough");
    EXPECT_EQ(pieces, 3u);
    EXPECT_LT(seen, content.size() / 2);

    // Past the reader's allowance the inflation stops, and what it took is given back.
    const auto account = Account::make({.memory = 1 << 20, .work = Account::Allowance::SECOND, .what = "test"});
    {
        Charging charging(account);
        // Running out of allowance is thrown and not returned as a Result. The 3 MiB entry cannot
        // fit into the 1 MiB given.
        EXPECT_THROW(static_cast<void>(archive.read("big")), AccountExceeded);
    }
    EXPECT_EQ(account->memoryHeld(), 0);
    // A scan keeps no piece, and so fits where reading it whole does not.
    account->begin({.memory = 1 << 20, .work = Account::Allowance::SECOND, .what = "test"});
    {
        Charging charging(account);
        std::size_t scanned = 0;
        EXPECT_TRUE(archive.scan("big", [&](ByteView piece) -> Result<void> {
            scanned += piece.size();
            return {};
        }));
        EXPECT_EQ(scanned, content.size());
    }
    EXPECT_EQ(account->memoryHeld(), 0);
    account->begin({.memory = 16 << 20, .work = Account::Allowance::SECOND, .what = "test"});
    Charging charging(account);
    // The content read is a temporary that ends with this statement, so nothing is held at the
    // next one although the charging goes on.
    EXPECT_EQ(archive.read("big")->size(), content.size());
    EXPECT_EQ(account->memoryHeld(), 0);
}

}  // namespace
}  // namespace varnelt
