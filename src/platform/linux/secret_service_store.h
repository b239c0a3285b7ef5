// CredentialStore on the freedesktop Secret Service (GNOME Keyring, KWallet)
// through libsecret: one item in the default collection whose attributes
// "service" and "account" name it. Each open() connects afresh.
#pragma once
#include "platform/credential_store.h"

namespace ts {

class SecretServiceStore : public CredentialStore {
public:
    std::unique_ptr<CredentialEntry> open(const std::string& service, const std::string& account) override;
};

}  // namespace ts
