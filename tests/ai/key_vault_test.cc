#include <gtest/gtest.h>

#include "ai/ai_commands.h"
#include "test_support.h"

namespace ts {
namespace {

const char* kFormat = "APIキーの形式が正しくありません(sk-ant- で始まる文字列を指定してください)";
const std::pair<std::string, std::string> kEntry{"Tessarindo", "anthropic-api-key"};

struct KeyVault : ::testing::Test {
    test::FakeCredentialStore store;
    AiServices services;
    CommandRegistry registry;
    void SetUp() override {
        services.credentials = &store;
        registerAiCommands(registry, services);
    }
    Outcome setKey(const std::string& key) { return registry.invoke("ai_set_key", {{"key", key}}); }
    bool hasKey() { return registry.invoke("ai_has_key", Json::object()).value.get<bool>(); }
};

TEST_F(KeyVault, StoresTheKeyWithoutSurroundingWhiteSpace) {
    struct Case {
        std::string given, stored;
    };
    const Case cases[] = {
        {"  sk-ant-api03-abc\t\n", "sk-ant-api03-abc"},
        {"\xE3\x80\x80sk-ant-x y\xE3\x80\x80\r\n", "sk-ant-x y"},
        {"sk-ant-", "sk-ant-"},
    };
    for (const Case& c : cases) {
        Outcome o = setKey(c.given);
        ASSERT_TRUE(o.ok) << o.message;
        EXPECT_TRUE(o.value.is_null());
        EXPECT_EQ(store.entries.at(kEntry), c.stored);
        EXPECT_TRUE(hasKey());
    }
    ASSERT_TRUE(setKey("sk-ant-second").ok);
    EXPECT_EQ(store.entries.size(), 1u);
    EXPECT_EQ(store.entries.at(kEntry), "sk-ant-second");
}

TEST_F(KeyVault, WrongFormatLeavesTheStoredKeyAlone) {
    store.entries[kEntry] = "sk-ant-old";
    for (std::string key : {"", "   ", "sk-ant", "SK-ANT-abc", "sk_ant-abc", " x sk-ant-abc", "\xE3\x80\x80"}) {
        Outcome o = setKey(key);
        EXPECT_FALSE(o.ok);
        EXPECT_EQ(o.message, kFormat) << key;
    }
    EXPECT_EQ(store.entries.at(kEntry), "sk-ant-old");
    // The format is checked before the store is touched.
    store.unreachable = true;
    EXPECT_EQ(setKey("nope").message, kFormat);
}

TEST_F(KeyVault, HasKeyIsFalseWhenNothingUsableIsStored) {
    EXPECT_FALSE(hasKey());
    store.entries[kEntry] = "";
    EXPECT_FALSE(hasKey());
    store.entries[kEntry] = "sk-ant-x";
    EXPECT_TRUE(hasKey());
    store.failRead = true;
    EXPECT_FALSE(hasKey());
    store.failRead = false;
    store.unreachable = true;
    EXPECT_FALSE(hasKey());
}

TEST_F(KeyVault, DeleteSucceedsWithOrWithoutAKey) {
    store.entries[kEntry] = "sk-ant-x";
    for (int i = 0; i < 2; ++i) {
        Outcome o = registry.invoke("ai_delete_key", Json::object());
        ASSERT_TRUE(o.ok) << o.message;
        EXPECT_TRUE(o.value.is_null());
        EXPECT_FALSE(hasKey());
    }
}

TEST_F(KeyVault, StoreFailuresAreReportedWithTheStoresOwnText) {
    store.why = "Cannot autolaunch D-Bus without X11 $DISPLAY";
    struct Case {
        bool test::FakeCredentialStore::*flag;
        const char* command;
        std::string message;
    };
    const Case cases[] = {
        {&test::FakeCredentialStore::unreachable, "ai_set_key", store.why},
        {&test::FakeCredentialStore::unreachable, "ai_delete_key", store.why},
        {&test::FakeCredentialStore::failWrite, "ai_set_key", "キーの保存に失敗しました: " + store.why},
        {&test::FakeCredentialStore::failRemove, "ai_delete_key", "キーの削除に失敗しました: " + store.why},
    };
    for (const Case& c : cases) {
        test::FakeCredentialStore fresh;
        fresh.why = store.why;
        fresh.*c.flag = true;
        services.credentials = &fresh;
        Outcome o = registry.invoke(c.command, {{"key", "sk-ant-secret-value"}});
        EXPECT_FALSE(o.ok);
        EXPECT_EQ(o.message, c.message) << c.command;
        EXPECT_EQ(o.message.find("secret-value"), std::string::npos);
    }
}

}  // namespace
}  // namespace ts
