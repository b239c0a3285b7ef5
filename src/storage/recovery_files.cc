/*
 * Writes recovery files into one folder and reads them back, with a UTC stamp in each name.
 * saveNew builds the name from stamp() and takes the first free variant before an atomic write.
 * parseName is the single gate for both listing and discarding, so only names it accepts are ever
 * returned or removed. Loading sorts by stamp and skips files that fail to read or decode, instead
 * of failing.
 */
#include "storage/recovery_files.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <optional>
#include <vector>

#include "core/atomic_file.h"
#include "core/command_error.h"
#include "core/utf8.h"
#include "storage/document_file.h"
#include "storage/file_ops.h"
#include "storage/memo_pages.h"
#include "storage/trash.h"
#include "storage/yaml_document.h"

namespace ts {
namespace fs = std::filesystem;
namespace {

// "20261217-101500" in UTC: sorts by time, means the same on every machine.
std::string stamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
#ifdef _WIN32
    gmtime_s(&utc, &now);
#else
    gmtime_r(&now, &utc);
#endif
    char text[32];
    // The format always fills exactly 15 characters, the minimum that isStamp accepts.
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
    return text;
}

struct RecoveryName {
    std::optional<std::uint32_t> page;  // nothing: the task list
    std::string stamp;                  // "20261217-101500" or "20261217-101500-2"
};

bool isStamp(const std::string& text) {
    // Only length and character set are checked, so "20261217-101500-2" also passes.
    return text.size() >= 15 && std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || c == '-'; });
}

// "board-{id}-{stamp}.md" or "tasks-{stamp}.yaml"; nothing for any other name.
std::optional<RecoveryName> parseName(const std::string& name) {
    if (name.find('/') != std::string::npos) return std::nullopt;
    const auto endsWith = [&](const std::string& tail) {
        return name.size() > tail.size() && name.compare(name.size() - tail.size(), tail.size(), tail) == 0;
    };
    if (name.rfind("tasks-", 0) == 0 && endsWith(".yaml")) {
        // Strips the 6-byte prefix and the 5-byte ".yaml". For "tasks-.yaml" the stamp is empty,
        // and isStamp rejects it.
        std::string s = name.substr(6, name.size() - 6 - 5);
        if (isStamp(s)) return RecoveryName{std::nullopt, s};
    } else if (name.rfind("board-", 0) == 0 && endsWith(".md")) {
        // The first dash after "board-" ends the id. For "board-6-20261217-101500-2.md", dash is
        // 7, the id comes from "board-6.md", and the stamp is "20261217-101500-2" (28 − 3 − 8 = 17
        // characters).
        const std::size_t dash = name.find('-', 6);
        if (dash == std::string::npos) return std::nullopt;
        const auto id = pageIdFromFileName(name.substr(0, dash) + ".md");
        std::string s = name.substr(dash + 1, name.size() - 3 - dash - 1);
        if (id && isStamp(s)) return RecoveryName{id, s};
    }
    return std::nullopt;
}

std::string saveNew(const fs::path& dir, const std::string& stem, const std::string& ext, const std::string& bytes) {
    createDirectories(dir);
    const std::string first = stem + "-" + stamp();
    // A second file in the same second becomes "{stem}-{stamp}-1{ext}", then "-2" and so on.
    const fs::path file = firstFreeName(dir, first + ext, [&](unsigned long long n) { return first + "-" + std::to_string(n) + ext; });
    writeFileAtomic(file, bytes);
    return file.filename().string();
}

}  // namespace

std::string saveRecoveryPage(const fs::path& dir, std::uint32_t id, const std::string& content) {
    return saveNew(dir, "board-" + std::to_string(id), ".md", content);
}

std::string saveRecoveryTasks(const fs::path& dir, const Json& tasks, const Json& base) {
    return saveNew(dir, "tasks", ".yaml", toYaml(Json{{"base", base}, {"tasks", tasks}}));
}

Json loadRecoveryFiles(const fs::path& dir) {
    Json out = Json::array();
    if (!pathExists(dir)) return out;
    std::vector<std::pair<RecoveryName, std::string>> found;
    for (const DirEntry& entry : listFolder(dir))
        if (const auto parsed = parseName(entry.name); parsed && entry.regularFile) found.emplace_back(*parsed, entry.name);
    // Pages and task lists are ordered together by stamp text alone. std::sort is not stable, so
    // equal stamps come in no fixed order.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first.stamp < b.first.stamp; });
    for (const auto& [name, file] : found) {
        try {
            if (name.page) {
                std::string content = readFile(dir / file);
                // Page text that is not valid UTF-8 is left out of the answer and stays on disk.
                if (!isValidUtf8(content)) continue;
                out.push_back({{"file", file}, {"id", *name.page}, {"content", std::move(content)}});
            } else {
                const Json saved = loadYamlDocument(dir / file, nullptr);
                if (!saved.is_object() || !saved.contains("tasks")) continue;
                // A missing base defaults to an empty array; any shape lacking "tasks" was skipped
                // above.
                out.push_back({{"file", file}, {"tasks", saved["tasks"]}, {"base", saved.value("base", Json::array())}});
            }
        } catch (const CommandError&) {
            // Unreadable: left where it is.
        }
    }
    return out;
}

void discardRecoveryFile(const fs::path& dir, const std::string& name) {
    if (!parseName(name)) throw CommandError(kNotRecoveryName);
    const fs::path file = dir / name;
    // Removal is attempted only when the name is taken, so a missing file is not an error.
    if (nameTaken(file)) removeFile(file);
}

}  // namespace ts
