// Shared pieces of the AI tests: an event recorder, an in-memory credential
// store and temporary folders.
#pragma once
#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/events.h"
#include "platform/credential_store.h"
#include "support/temp_dir.h"

namespace ts::test {

class RecordingEvents : public EventSink {
public:
    void emit(const std::string& name, const Json& payload) override;
    std::vector<std::pair<std::string, Json>> all() const;
    // The "ai:delta" payloads, in order.
    std::vector<std::string> deltas() const;
    std::string text() const;
    bool sawDone() const;
    // Waits until `count` events have come; false after a generous limit.
    bool waitFor(std::size_t count) const;

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<std::pair<std::string, Json>> events_;
};

// Every failure switch makes the matching operation fail with `why`.
class FakeCredentialStore : public CredentialStore {
public:
    std::unique_ptr<CredentialEntry> open(const std::string& service, const std::string& account) override;

    std::map<std::pair<std::string, std::string>, std::string> entries;
    bool unreachable = false, failRead = false, failWrite = false, failRemove = false;
    std::string why = "store failure";
};

void writeFile(const std::filesystem::path& path, const std::string& content, bool executable = false);
std::optional<std::string> readFile(const std::filesystem::path& path);
// Polls until the file exists; false after a generous limit.
bool waitForFile(const std::filesystem::path& path);

}  // namespace ts::test
