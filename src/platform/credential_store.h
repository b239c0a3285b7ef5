// The OS credential store, reduced to what the program needs: one secret
// text per (service, account) pair. Every failure is a CredentialError whose
// text is the store's own description of it. No operation ever puts the
// secret into a description.
#pragma once
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace ts {

class CredentialError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One entry, opened for a single operation or a short sequence of them.
class CredentialEntry {
public:
    virtual ~CredentialEntry() = default;
    // The stored secret, or nothing when there is no such entry.
    virtual std::optional<std::string> read() = 0;
    // Creates the entry or replaces its secret.
    virtual void write(const std::string& secret) = 0;
    // False when there was no such entry.
    virtual bool remove() = 0;
};

class CredentialStore {
public:
    virtual ~CredentialStore() = default;
    // Fails when the store cannot be reached or refuses the names.
    virtual std::unique_ptr<CredentialEntry> open(const std::string& service, const std::string& account) = 0;
};

// The platform's own store, for the life of the process.
CredentialStore& systemCredentialStore();

}  // namespace ts
