// The one secret of the program: the Messages API key, kept only in the OS
// credential store (service "Tessarindo", account "anthropic-api-key").
// Nothing is held in memory between calls, and the key never appears in a
// message.
#pragma once
#include <optional>
#include <string>

#include "platform/credential_store.h"

namespace ts::ai {

inline constexpr const char* kKeyService = "Tessarindo";
inline constexpr const char* kKeyAccount = "anthropic-api-key";

class KeyVault {
public:
    explicit KeyVault(CredentialStore& store) : store_(store) {}

    // Stores the key without its surrounding white space after checking
    // that it starts with the vendor's key prefix. Throws CommandError.
    void setKey(const std::string& key);
    // True when a non-empty key can be read; never fails.
    bool hasKey();
    // Succeeds also when nothing is stored. Throws CommandError.
    void deleteKey();
    // The stored key, exactly as stored; nothing when it cannot be read.
    // Throws CommandError with the store's description when the store
    // cannot be opened.
    std::optional<std::string> readKey();

private:
    std::unique_ptr<CredentialEntry> open();
    CredentialStore& store_;
};

}  // namespace ts::ai
