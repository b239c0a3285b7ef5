#include "test_support.h"

#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

namespace ts::test {

constexpr auto kPatience = std::chrono::seconds(20);

void RecordingEvents::emit(const std::string& name, const Json& payload) {
    std::lock_guard lock(mutex_);
    events_.emplace_back(name, payload);
    changed_.notify_all();
}

std::vector<std::pair<std::string, Json>> RecordingEvents::all() const {
    std::lock_guard lock(mutex_);
    return events_;
}

std::vector<std::string> RecordingEvents::deltas() const {
    std::vector<std::string> out;
    for (const auto& [name, payload] : all())
        if (name == "ai:delta") out.push_back(payload.get<std::string>());
    return out;
}

std::string RecordingEvents::text() const {
    std::string out;
    for (const auto& d : deltas()) out += d;
    return out;
}

bool RecordingEvents::sawDone() const {
    for (const auto& [name, payload] : all())
        if (name == "ai:done") return true;
    return false;
}

bool RecordingEvents::waitFor(std::size_t count) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, kPatience, [&] { return events_.size() >= count; });
}

namespace {

class FakeEntry : public CredentialEntry {
public:
    FakeEntry(FakeCredentialStore& store, std::pair<std::string, std::string> name) : store_(store), name_(std::move(name)) {}

    std::optional<std::string> read() override {
        if (store_.failRead) throw CredentialError(store_.why);
        auto it = store_.entries.find(name_);
        if (it == store_.entries.end()) return std::nullopt;
        return it->second;
    }
    void write(const std::string& secret) override {
        if (store_.failWrite) throw CredentialError(store_.why);
        store_.entries[name_] = secret;
    }
    bool remove() override {
        if (store_.failRemove) throw CredentialError(store_.why);
        return store_.entries.erase(name_) > 0;
    }

private:
    FakeCredentialStore& store_;
    std::pair<std::string, std::string> name_;
};

}  // namespace

std::unique_ptr<CredentialEntry> FakeCredentialStore::open(const std::string& service, const std::string& account) {
    if (unreachable) throw CredentialError(why);
    return std::make_unique<FakeEntry>(*this, std::make_pair(service, account));
}

void writeFile(const std::filesystem::path& path, const std::string& content, bool executable) {
    std::ofstream(path, std::ios::binary) << content;
    if (executable)
        std::filesystem::permissions(path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add);
}

std::optional<std::string> readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

bool waitForFile(const std::filesystem::path& path) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (!std::filesystem::exists(path)) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

}  // namespace ts::test
