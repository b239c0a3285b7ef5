#include "platform/linux/secret_service_store.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

namespace ts {
namespace {

// The real Secret Service of the session bus. A service name of its own
// keeps the test away from the program's real entry.
struct SecretService : ::testing::Test {
    SecretServiceStore store;
    const std::string service = "Tessarindo test " + std::to_string(getpid());

    void SetUp() override {
        if (!std::getenv("DBUS_SESSION_BUS_ADDRESS"))
            GTEST_SKIP() << "no D-Bus session bus (run under dbus-run-session with gnome-keyring)";
    }
    void TearDown() override {
        if (!IsSkipped()) store.open(service, "account")->remove();
    }
};

TEST_F(SecretService, WritesReplacesReadsAndRemoves) {
    auto entry = store.open(service, "account");
    EXPECT_EQ(entry->read(), std::nullopt);
    EXPECT_FALSE(entry->remove());

    entry->write("first");
    const std::string second = "sk-ant-２番目 with\tinner space ";
    store.open(service, "account")->write(second);
    EXPECT_EQ(store.open(service, "account")->read(), second);
    // Another account of the same service is another entry.
    EXPECT_EQ(store.open(service, "other")->read(), std::nullopt);

    EXPECT_TRUE(store.open(service, "account")->remove());
    EXPECT_EQ(store.open(service, "account")->read(), std::nullopt);
}

}  // namespace
}  // namespace ts
