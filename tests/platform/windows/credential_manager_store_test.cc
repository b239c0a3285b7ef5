// The Windows Credential Manager, for real. A service name of its own keeps
// the test away from the program's real entry.
#include "platform/windows/credential_manager_store.h"

#include <gtest/gtest.h>
#include <windows.h>

#include "platform/credential_store_checks.h"

namespace ts {
namespace {

TEST(CredentialManager, WritesReplacesReadsAndRemoves) {
    CredentialManagerStore store;
    test::checkWritesReplacesReadsAndRemoves(store, "Tessarindo test " + std::to_string(GetCurrentProcessId()));
}

TEST(CredentialManager, ANameTheStoreRefusesIsACredentialError) {
    CredentialManagerStore store;
    EXPECT_THROW(store.open(std::string(40000, 's'), "account"), CredentialError);
    EXPECT_THROW(store.open(std::string("a\0b", 3), "account"), CredentialError);
}

}  // namespace
}  // namespace ts
