#include "storage/memo_pages.h"

#include <algorithm>
#include <vector>

#include "core/command_error.h"
#include "core/utf8.h"
#include "storage/file_ops.h"

namespace ts {

std::string pageFileName(std::uint32_t id) { return "board-" + std::to_string(id) + ".md"; }

std::optional<std::uint32_t> pageIdFromFileName(std::string_view name) {
    constexpr std::string_view prefix = "board-", suffix = ".md";
    if (name.size() < prefix.size() + suffix.size() || name.substr(0, prefix.size()) != prefix ||
        name.substr(name.size() - suffix.size()) != suffix)
        return std::nullopt;
    std::string_view digits = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    if (!digits.empty() && digits[0] == '+') digits.remove_prefix(1);
    if (digits.empty()) return std::nullopt;
    std::uint64_t id = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        id = id * 10 + std::uint64_t(c - '0');
        if (id > 0xFFFFFFFFull) return std::nullopt;
    }
    return static_cast<std::uint32_t>(id);
}

Json loadPages(const std::filesystem::path& boardsDir) {
    struct Page {
        std::uint32_t id;
        std::string content;
    };
    std::vector<Page> pages;
    for (const DirEntry& entry : listFolder(boardsDir)) {
        const auto id = pageIdFromFileName(entry.name);
        if (!id) continue;
        std::string content;
        try {
            content = readFile(boardsDir / entry.name);
        } catch (const CommandError&) {
            // A folder, a dangling link or an unreadable file: still a page, empty.
        }
        if (!isValidUtf8(content)) content.clear();
        pages.push_back({*id, std::move(content)});
    }
    if (pages.empty()) pages.push_back({1, ""});
    std::stable_sort(pages.begin(), pages.end(), [](const Page& a, const Page& b) { return a.id < b.id; });
    Json out = Json::array();
    for (Page& page : pages) out.push_back({{"id", page.id}, {"content", std::move(page.content)}});
    return out;
}

}  // namespace ts
