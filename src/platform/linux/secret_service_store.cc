/*
 * Stores one secret per service and account pair in the Secret Service through libsecret. open()
 * validates the names and opens a session, handing the connection to an entry that owns it. Each
 * read, write and remove builds the two attributes afresh and makes the synchronous libsecret call
 * with the shared schema. Any GError becomes a CredentialError carrying its message.
 */
#include "platform/linux/secret_service_store.h"

#include <libsecret/secret.h>

namespace ts {
namespace {

// Items are matched by their two attributes alone, so an entry written by
// any other Secret Service client with the same names is the same entry.
const SecretSchema kSchema = {
    "app.tessarindo.desktop.Credential",
    SECRET_SCHEMA_DONT_MATCH_NAME,
    {{"service", SECRET_SCHEMA_ATTRIBUTE_STRING}, {"account", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, {}}},
    0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
};

// Takes ownership of error and frees it after copying its text; a null error gets a fixed message.
[[noreturn]] void fail(GError* error) {
    std::string text = error && error->message ? error->message : "unknown Secret Service failure";
    if (error) g_error_free(error);
    throw CredentialError(text);
}

class SecretServiceEntry : public CredentialEntry {
public:
    SecretServiceEntry(SecretService* service, const std::string& serviceName, const std::string& account)
        : service_(service), serviceName_(serviceName), account_(account) {}
    ~SecretServiceEntry() override { g_object_unref(service_); }

    std::optional<std::string> read() override {
        GError* error = nullptr;
        GHashTable* attrs = attributes();
        SecretValue* value = secret_service_lookup_sync(service_, &kSchema, attrs, nullptr, &error);
        g_hash_table_unref(attrs);
        if (error) fail(error);
        // No error and no value means no matching item, which is reported as empty rather than
        // thrown.
        if (!value) return std::nullopt;
        gsize length = 0;
        const gchar* bytes = secret_value_get(value, &length);
        // Built from the reported length, so a secret holding NUL bytes keeps them.
        std::string secret(bytes, length);
        secret_value_unref(value);
        return secret;
    }

    void write(const std::string& secret) override {
        GError* error = nullptr;
        GHashTable* attrs = attributes();
        SecretValue* value = secret_value_new(secret.data(), static_cast<gssize>(secret.size()), "text/plain");
        const std::string label = serviceName_ + ": " + account_;
        // The stored item is labelled "service: account".
        secret_service_store_sync(service_, &kSchema, attrs, SECRET_COLLECTION_DEFAULT, label.c_str(), value, nullptr,
                                  &error);
        secret_value_unref(value);
        g_hash_table_unref(attrs);
        if (error) fail(error);
    }

    bool remove() override {
        GError* error = nullptr;
        GHashTable* attrs = attributes();
        const gboolean removed = secret_service_clear_sync(service_, &kSchema, attrs, nullptr, &error);
        g_hash_table_unref(attrs);
        if (error) fail(error);
        // True only when an item was found and cleared; finding no item gives false, not an error.
        return removed;
    }

private:
    // The table borrows the strings of serviceName_ and account_ without copying, so it must be
    // released before this entry is.
    GHashTable* attributes() const {
        GHashTable* attrs = g_hash_table_new(g_str_hash, g_str_equal);
        g_hash_table_insert(attrs, const_cast<char*>("service"), const_cast<char*>(serviceName_.c_str()));
        g_hash_table_insert(attrs, const_cast<char*>("account"), const_cast<char*>(account_.c_str()));
        return attrs;
    }

    SecretService* service_;
    std::string serviceName_;
    std::string account_;
};

}  // namespace

std::unique_ptr<CredentialEntry> SecretServiceStore::open(const std::string& service, const std::string& account) {
    // Empty names, embedded NULs and invalid UTF-8 are rejected before any connection.
    // g_utf8_validate with -1 stops at the first NUL, so the NUL check is what covers the rest of
    // the string.
    if (service.empty() || account.empty() || service.find('\0') != std::string::npos ||
        account.find('\0') != std::string::npos || !g_utf8_validate(service.data(), -1, nullptr) ||
        !g_utf8_validate(account.data(), -1, nullptr))
        throw CredentialError("invalid credential name");
    GError* error = nullptr;
    // A private connection with an open session: an unreachable service
    // fails here rather than at the first read or write.
    SecretService* connection =
        secret_service_open_sync(SECRET_TYPE_SERVICE, nullptr, SECRET_SERVICE_OPEN_SESSION, nullptr, &error);
    if (!connection) fail(error);
    // The entry takes over the connection's reference and drops it in its destructor.
    return std::make_unique<SecretServiceEntry>(connection, service, account);
}

CredentialStore& systemCredentialStore() {
    static SecretServiceStore store;
    return store;
}

}  // namespace ts
