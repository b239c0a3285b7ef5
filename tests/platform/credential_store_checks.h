// The behaviour every credential store shares, checked against a real one.
#pragma once
#include <gtest/gtest.h>

#include "platform/credential_store.h"

namespace ts::test {

// Writes, replaces, reads and removes the entry (service, "account").
inline void checkWritesReplacesReadsAndRemoves(CredentialStore& store, const std::string& service) {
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

}  // namespace ts::test
