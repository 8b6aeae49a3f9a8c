/*
 * Runs SQL against a real database file in the test's storage folder. The fixture creates the file
 * with one table, and the tests then open it, bind and read values, send faulty statements, and
 * let queued ones outlive the objects that asked for them. Statements without a callback return
 * their result at once; those with one are waited for through the test runtime.
 */
#include "platform/storage/database.h"

#include <gtest/gtest.h>

#include "support/test_runtime.h"

namespace varnelt {
namespace {

class DatabaseTest : public testing::Test {
protected:
    test::TestRuntime run;
    const Path path = folders().storage / "test.db3";
    std::shared_ptr<Database> database = *Database::create(path, "CREATE TABLE t (id INTEGER PRIMARY KEY, v UNIQUE);");
};

TEST_F(DatabaseTest, OpeningNeitherCreatesNorAcceptsWhatIsNoDatabase) {
    const Path other = folders().storage / "other";
    const auto open = [&] {
        return run.await<Result<std::shared_ptr<Database>>>([&](auto done) { Database::open(other, done); });
    };
    EXPECT_EQ(open().error().code, ErrorCode::NotFound);
    EXPECT_FALSE(files().exists(other));

    // The first 150 bytes of a real database: it begins correctly but breaks off.
    const Bytes truncated = [&] {
        Bytes bytes = *files().read(path);
        bytes.resize(150);
        return bytes;
    }();
    for (const Bytes& content : {Bytes(), toBytes(std::string(4096, 'x')), truncated}) {
        ASSERT_TRUE(files().writeAtomically(other, content));
        EXPECT_FALSE(open());
        // Refusing a file must not alter it, not even the empty one.
        EXPECT_EQ(*files().read(other), content);
    }
}

TEST_F(DatabaseTest, ValuesAreDataAndConvertOnReading) {
    // The length is given because the text holds a zero byte, at which it would otherwise end; é
    // counts as two bytes.
    const std::string hostile("'); DROP TABLE t; --\0é", 23);
    const auto inserted = database->execute("INSERT INTO t (id, v) VALUES (7, :v)", {{":v", hostile}});
    EXPECT_EQ(inserted->lastInsertId, 7);
    EXPECT_EQ(inserted->rowsAffected, 1);

    const auto selected =
        database->execute("SELECT id, v, NULL AS none, '12' AS digits, 2.5 AS half, 1e300 AS huge FROM t");
    EXPECT_EQ(selected->rowsAffected, 0);
    const SqlRow& row = selected->rows.at(0);
    EXPECT_EQ(row.text("v"), hostile);
    // NULL and a column that is absent both read as empty text, which leaves "7" and "2.5".
    EXPECT_EQ(row.text("id") + row.text("none") + row.text("absent") + row.text("half"), "72.5");
    // 12 from the digits, 2 from 2.5 cut short, and 0 each for NULL and for 1e300, which fits no
    // integer.
    EXPECT_EQ(row.integer("digits") + row.integer("half") + row.integer("none") + row.integer("huge"), 14);
    EXPECT_EQ(row.real("half") + row.real("id"), 9.5);
}

TEST_F(DatabaseTest, ARefusedStatementChangesNothing) {
    // The last two begin with something valid: the row before the duplicate must be undone, and
    // the INSERT before the second statement must not run.
    for (const char* sql : {"nonsense", "", "INSERT INTO t (v) VALUES (:unset)", "INSERT INTO t (v) VALUES (1), (1)",
                            "INSERT INTO t (v) VALUES (1); DROP TABLE t"}) {
        EXPECT_EQ(database->execute(sql).error().code, ErrorCode::Sql) << sql;
    }
    EXPECT_TRUE(database->execute("SELECT * FROM t")->rows.empty());
}

TEST_F(DatabaseTest, StatementsRunInOrderAfterTheirCallerAndConnectionHaveGone) {
    Scope caller;
    database->execute("INSERT INTO t (v) VALUES ('a')", {}, caller.pending([] { FAIL(); }));
    database->execute("UPDATE t SET v = v || 'b'", {}, caller.pending([] { FAIL(); }));
    caller.end();
    // Both statements may still be waiting here. Ending the caller silences their callbacks, but
    // "ab" shows that both ran, the INSERT first.
    database.reset();
    run.settle();

    EXPECT_EQ((*Database::open(path))->execute("SELECT v FROM t")->rows.at(0).text("v"), "ab");
}

}  // namespace
}  // namespace varnelt
