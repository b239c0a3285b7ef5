// The Windows Credential Manager, for real. A service name of its own keeps
// the test away from the program's real entry.
#include "platform/windows/credential_manager_store.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace ts {
namespace {

TEST(CredentialManager, WritesReplacesReadsAndRemoves) {
    CredentialManagerStore store;
    const std::string service = "Tessarindo test " + std::to_string(GetCurrentProcessId());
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

TEST(CredentialManager, ANameTheStoreRefusesIsACredentialError) {
    CredentialManagerStore store;
    EXPECT_THROW(store.open(std::string(40000, 's'), "account"), CredentialError);
    EXPECT_THROW(store.open(std::string("a\0b", 3), "account"), CredentialError);
}

}  // namespace
}  // namespace ts
