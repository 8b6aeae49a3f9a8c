/*
 * Checks a store of named values that are kept in a JSON file, with secrets kept in a keyring
 * instead. A restart is played by replacing the runtime and the store while the home folder and
 * the keyring stay, so what can still be read afterwards must have come from one of those two.
 * Faults in file writing and a locked keyring show what holds for the current run alone.
 */
#include "platform/storage/key_value_store.h"

#include <gtest/gtest.h>

#include "support/test_runtime.h"

namespace varnelt {
namespace {

using Value = KeyValueStore::Value;

// A keyring in memory that counts lookups. Locking it makes storing fail, while lookups and
// erasing go on working.
struct CountingKeyring : Keyring {
    Result<std::optional<std::string>> lookup(const std::string& key) override {
        ++lookups;
        return secrets.contains(key) ? std::optional(secrets[key]) : std::nullopt;
    }
    Result<void> store(const std::string& key, const std::string& secret) override {
        if (locked) return Error{ErrorCode::Unavailable, "locked"};
        secrets[key] = secret;
        return {};
    }
    Result<void> erase(const std::string& key) override {
        secrets.erase(key);
        return {};
    }

    std::map<std::string, std::string> secrets;
    int lookups = 0;
    bool locked = false;
};

class KeyValueStoreTest : public testing::Test {
protected:
    KeyValueStoreTest() { restart(); }

    void restart() {
        // The old runtime has to be gone before the next one starts on the same home folder.
        run.reset();
        run.emplace(test::TestOptions{.home = home.path(), .services = {.keyring = keyring}});
        store.emplace("settings");
    }
    static Path file() { return folders().storage / "settings.json"; }

    // The folder and the keyring are declared before the runtime, so they exist when the
    // constructor starts it and outlive it at the end.
    test::TemporaryFolder home;
    std::shared_ptr<CountingKeyring> keyring = std::make_shared<CountingKeyring>();
    std::optional<test::TestRuntime> run;
    std::optional<KeyValueStore> store;
};

TEST_F(KeyValueStoreTest, ValuesKeepTheirTypesOverARestart) {
    // The real 2.0 must not come back as the integer 2, and the text has quotes, a line break and
    // é to escape or keep.
    const std::map<std::string, Value> values{
        {"bool", true}, {"int", std::int64_t{-45}}, {"whole real", 2.0}, {"text", std::string("\"é\"\n")}};
    for (const auto& [key, value] : values) ASSERT_TRUE(store->put(key, value));
    restart();
    for (const auto& [key, value] : values) EXPECT_EQ(store->get(key), value) << key;
    EXPECT_FALSE(KeyValueStore("other").get("bool"));
}

TEST_F(KeyValueStoreTest, AFailedPutHoldsForThisRunOnly) {
    ASSERT_TRUE(store->put("key", true));
    // The put fails on its way to the disk: the new value is held in memory, and the restart finds
    // the old one in the file.
    run->ioFaults().failAt(2);
    EXPECT_FALSE(store->put("key", false));
    EXPECT_EQ(store->get("key"), Value(false));
    restart();
    EXPECT_EQ(store->get("key"), Value(true));
}

TEST_F(KeyValueStoreTest, ADamagedFileStartsEmptyAndIsWrittenAnew) {
    // 100,000 nested brackets, enough to exhaust the stack of a parser that calls itself for each
    // level.
    const std::string deep = R"({"values": {"key": )" + std::string(100'000, '[') + std::string(100'000, ']') + "}}";
    for (const std::string_view text :
         {"", R"({"values": {"key")", "[1]", R"({"values": 1, "inKeyring": 2})", deep.c_str()}) {
        ASSERT_TRUE(files().writeAtomically(file(), asBytes(text)));
        restart();
        EXPECT_FALSE(store->get("key"));
        // A damaged file must not block writing, nor may text that JSON cannot hold as it is.
        EXPECT_TRUE(store->put("key", std::string("not UTF-8: \xFF")));
    }
}

TEST_F(KeyValueStoreTest, SecretsLiveInTheKeyringWhichIsLeftAloneUntilThereIsOne) {
    EXPECT_FALSE(store->getSecret("token"));
    // No secret has been put yet, so the keyring must not even be asked.
    EXPECT_EQ(keyring->lookups, 0);

    EXPECT_TRUE(store->putSecret("token", "hunter2"));
    EXPECT_EQ(asText(*files().read(file())).find("hunter2"), std::string::npos);
    restart();
    EXPECT_EQ(store->getSecret("token"), "hunter2");

    EXPECT_TRUE(store->clear());
    EXPECT_FALSE(store->getSecret("token"));
    EXPECT_TRUE(keyring->secrets.empty());
}

TEST_F(KeyValueStoreTest, ASecretThatTheKeyringRefusesLastsForTheRunAndRevivesNoOlderOne) {
    EXPECT_TRUE(store->putSecret("token", "old"));
    keyring->locked = true;
    EXPECT_TRUE(store->putSecret("token", "new"));
    // A second store of the same name in the same run sees the secret too, so it is not held by
    // one object alone.
    EXPECT_EQ(KeyValueStore("settings").getSecret("token"), "new");
    restart();
    // Neither secret may be found: "old" coming back would pass for the current one.
    EXPECT_FALSE(store->getSecret("token"));
}

}  // namespace
}  // namespace varnelt
