#include "platform/linux/secret_service_store.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/credential_store_checks.h"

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

TEST_F(SecretService, WritesReplacesReadsAndRemoves) { test::checkWritesReplacesReadsAndRemoves(store, service); }

}  // namespace
}  // namespace ts
