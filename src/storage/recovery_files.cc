#include "storage/recovery_files.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <optional>
#include <vector>

#include "core/atomic_file.h"
#include "core/command_error.h"
#include "core/utf8.h"
#include "storage/file_ops.h"
#include "storage/memo_pages.h"
#include "storage/trash.h"

namespace ts {
namespace fs = std::filesystem;
namespace {

// "20261217-101500" in UTC: sorts by time, means the same on every machine.
std::string stamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
    return text;
}

// The page id of "board-{id}-{stamp}.md" or "board-{id}-{stamp}-{n}.md".
std::optional<std::uint32_t> recoveryPageId(const std::string& name) {
    if (name.find('/') != std::string::npos || name.size() < 4 || name.rfind(".md") != name.size() - 3) return std::nullopt;
    const std::size_t dash = name.find('-', 6);
    if (name.rfind("board-", 0) != 0 || dash == std::string::npos) return std::nullopt;
    const auto id = pageIdFromFileName(name.substr(0, dash) + ".md");
    if (!id) return std::nullopt;
    const std::string rest = name.substr(dash + 1, name.size() - 3 - dash - 1);
    if (rest.size() < 15 || !std::all_of(rest.begin(), rest.end(), [](char c) { return (c >= '0' && c <= '9') || c == '-'; }))
        return std::nullopt;
    return id;
}

}  // namespace

std::string saveRecoveryFile(const fs::path& dir, std::uint32_t id, const std::string& content) {
    createDirectories(dir);
    const std::string first = "board-" + std::to_string(id) + "-" + stamp();
    const fs::path file = firstFreeName(dir, first + ".md", [&](unsigned long long n) { return first + "-" + std::to_string(n) + ".md"; });
    writeFileAtomic(file, content);
    return file.filename().string();
}

Json loadRecoveryFiles(const fs::path& dir) {
    Json out = Json::array();
    if (!pathExists(dir)) return out;
    std::vector<std::string> names;
    for (const DirEntry& entry : listFolder(dir))
        if (entry.regularFile && recoveryPageId(entry.name)) names.push_back(entry.name);
    // The stamp after the id (and the number of a second file in the same
    // second) orders them by time.
    const auto stampOf = [](const std::string& name) {
        const std::size_t dash = name.find('-', 6);
        return name.substr(dash, name.size() - 3 - dash);
    };
    std::sort(names.begin(), names.end(), [&](const std::string& a, const std::string& b) { return stampOf(a) < stampOf(b); });
    for (const std::string& name : names) {
        std::string content;
        try {
            content = readFile(dir / name);
        } catch (const CommandError&) {
            continue;
        }
        if (!isValidUtf8(content)) continue;
        out.push_back({{"file", name}, {"id", *recoveryPageId(name)}, {"content", std::move(content)}});
    }
    return out;
}

void discardRecoveryFile(const fs::path& dir, const std::string& name) {
    if (!recoveryPageId(name)) throw CommandError(kNotRecoveryName);
    const fs::path file = dir / name;
    if (::unlink(file.c_str()) != 0 && errno != ENOENT) throwOsError(errno);
}

}  // namespace ts
