/*
 * Maps a (service, account) pair to one generic Windows credential named "service/account". open()
 * only checks and converts the names, and each entry's read, write and remove go straight to
 * Credential Manager, with every system error but not-found thrown as CredentialError.
 */
#include "platform/windows/credential_manager_store.h"

#include <windows.h>
#include <wincred.h>

#include "platform/windows/win_text.h"

namespace ts {
namespace {

[[noreturn]] void fail(DWORD error) { throw CredentialError(win::systemMessage(error)); }

class CredentialManagerEntry : public CredentialEntry {
public:
    CredentialManagerEntry(std::wstring target, std::wstring account)
        : target_(std::move(target)), account_(std::move(account)) {}

    std::optional<std::string> read() override {
        PCREDENTIALW credential = nullptr;
        // ERROR_NOT_FOUND means no secret is stored, which is answered with nullopt rather than
        // thrown.
        if (!CredReadW(target_.c_str(), CRED_TYPE_GENERIC, 0, &credential)) {
            const DWORD error = GetLastError();
            if (error == ERROR_NOT_FOUND) return std::nullopt;
            fail(error);
        }
        std::string secret(reinterpret_cast<const char*>(credential->CredentialBlob), credential->CredentialBlobSize);
        // The system's buffer is zeroed before CredFree so the secret does not stay behind in
        // freed memory.
        SecureZeroMemory(credential->CredentialBlob, credential->CredentialBlobSize);
        CredFree(credential);
        return secret;
    }

    void write(const std::string& secret) override {
        // The size is checked before the DWORD cast below, so an oversized secret is rejected
        // instead of cut short.
        if (secret.size() > CRED_MAX_CREDENTIAL_BLOB_SIZE) fail(ERROR_INVALID_PARAMETER);
        CREDENTIALW credential{};
        credential.Type = CRED_TYPE_GENERIC;
        credential.TargetName = target_.data();
        credential.UserName = account_.data();
        credential.CredentialBlobSize = static_cast<DWORD>(secret.size());
        credential.CredentialBlob = reinterpret_cast<LPBYTE>(const_cast<char*>(secret.data()));
        credential.Persist = CRED_PERSIST_LOCAL_MACHINE;
        if (!CredWriteW(&credential, 0)) fail(GetLastError());
    }

    bool remove() override {
        if (CredDeleteW(target_.c_str(), CRED_TYPE_GENERIC, 0)) return true;
        const DWORD error = GetLastError();
        // false only when there was nothing to delete; fail() never returns, so no path falls off
        // the end.
        if (error == ERROR_NOT_FOUND) return false;
        fail(error);
    }

private:
    std::wstring target_;
    std::wstring account_;
};

}  // namespace

std::unique_ptr<CredentialEntry> CredentialManagerStore::open(const std::string& service, const std::string& account) {
    // A NUL would silently cut the name short.
    const std::wstring target = win::toWide(service + "/" + account);
    // The length limit counts UTF-16 units of the converted name, not UTF-8 bytes.
    if (target.find(L'\0') != std::wstring::npos || target.size() > CRED_MAX_GENERIC_TARGET_NAME_LENGTH)
        fail(ERROR_INVALID_PARAMETER);
    return std::make_unique<CredentialManagerEntry>(target, win::toWide(account));
}

// One store for the whole program, built on first use.
CredentialStore& systemCredentialStore() {
    static CredentialManagerStore store;
    return store;
}

}  // namespace ts
