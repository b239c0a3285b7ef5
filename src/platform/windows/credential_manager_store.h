// CredentialStore on the Windows Credential Manager: one generic credential
// per (service, account), its target name "service/account", the secret the
// credential blob (the UTF-8 bytes), kept for this user on this machine.
#pragma once
#include "platform/credential_store.h"

namespace ts {

class CredentialManagerStore : public CredentialStore {
public:
    std::unique_ptr<CredentialEntry> open(const std::string& service, const std::string& account) override;
};

}  // namespace ts
