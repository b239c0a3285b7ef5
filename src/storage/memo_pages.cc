#include "storage/memo_pages.h"

#include <algorithm>
#include <vector>

#include "core/command_error.h"
#include "core/utf8.h"
#include "core/atomic_file.h"
#include "storage/file_ops.h"
#include "storage/shift_jis.h"
#include "storage/trash.h"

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
        bool notUtf8 = false;
        std::optional<std::string> shiftJis;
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
        if (isValidUtf8(content)) {
            pages.push_back({*id, std::move(content)});
            continue;
        }
        // Shown read-only by the document, so nothing is saved over it.
        pages.push_back({*id, "", true, decodeShiftJis(content)});
    }
    if (pages.empty()) pages.push_back({1, ""});
    std::stable_sort(pages.begin(), pages.end(), [](const Page& a, const Page& b) { return a.id < b.id; });
    Json out = Json::array();
    for (Page& page : pages) {
        Json element{{"id", page.id}, {"content", std::move(page.content)}};
        if (page.notUtf8) element["notUtf8"] = true;
        if (page.shiftJis) element["shiftJis"] = std::move(*page.shiftJis);
        out.push_back(std::move(element));
    }
    return out;
}

std::string convertPageToUtf8(const std::filesystem::path& boardsDir, const std::filesystem::path& trashDir,
                              std::uint32_t id) {
    const std::filesystem::path file = boardsDir / pageFileName(id);
    const std::string bytes = readFile(file);
    if (isValidUtf8(bytes)) return bytes;
    const auto text = decodeShiftJis(bytes);
    if (!text) throw CommandError("Shift_JIS として読めないため変換できません");
    copyToTrash(file, trashDir, pageFileName(id));
    writeFileAtomic(file, *text);
    return *text;
}

}  // namespace ts
