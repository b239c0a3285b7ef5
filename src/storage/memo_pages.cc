/*
 * Names, parses and reads memo page files in the boards folder, and treats sync-engine conflict
 * copies of page files as pages of their own. loadPages lists the folder, reads and hashes each
 * page or copy, and keeps non-UTF-8 bytes only in their Shift_JIS decoding. pageFile finds the
 * file behind an id, and convertPageToUtf8 uses it to rewrite a Shift_JIS page after copying the
 * original into the trash.
 */
#include "storage/memo_pages.h"

#include <algorithm>
#include <vector>

#include "core/command_error.h"
#include "core/sha256.h"
#include "core/utf8.h"
#include "core/atomic_file.h"
#include "storage/file_ops.h"
#include "storage/shift_jis.h"
#include "storage/trash.h"
#include "storage/sync_conflict_name.h"

namespace ts {

std::string pageFileName(std::uint32_t id) { return "board-" + std::to_string(id) + ".md"; }

std::optional<std::uint32_t> pageIdFromFileName(std::string_view name) {
    constexpr std::string_view prefix = "board-", suffix = ".md";
    // The length check guarantees room for both affixes before the substr calls; it still lets
    // "board-.md" through to the empty-digits check.
    if (name.size() < prefix.size() + suffix.size() || name.substr(0, prefix.size()) != prefix ||
        name.substr(name.size() - suffix.size()) != suffix)
        return std::nullopt;
    std::string_view digits = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    // Only one "+" is skipped: "board-+5.md" gives 5, while "board-++5.md" fails on the second
    // "+".
    if (!digits.empty() && digits[0] == '+') digits.remove_prefix(1);
    if (digits.empty()) return std::nullopt;
    std::uint64_t id = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        id = id * 10 + std::uint64_t(c - '0');
        // The limit is checked after each digit, so the 64-bit total never overflows.
        // "board-4294967296.md" fails on its last digit, while "board-0004294967295.md" gives
        // 4294967295.
        if (id > 0xFFFFFFFFull) return std::nullopt;
    }
    return static_cast<std::uint32_t>(id);
}

namespace {

// A folder, a dangling link or an unreadable file is still a page, empty.
std::string readPageBytes(const std::filesystem::path& file) {
    try {
        // Any CommandError from opening or reading becomes empty content.
        return readFile(file);
    } catch (const CommandError&) {
        return {};
    }
}

}  // namespace

std::string readPageText(const std::filesystem::path& file) {
    std::string content = readPageBytes(file);
    // Content that is not UTF-8 is dropped whole, not partly decoded.
    if (!isValidUtf8(content)) content.clear();
    return content;
}

namespace {

// The page a conflict copy copies, when `name` is a conflict copy of a page file.
std::optional<std::pair<std::uint32_t, std::string>> pageCopy(std::string_view name) {
    const auto copy = conflictCopyOf(name);
    if (!copy) return std::nullopt;
    const auto of = pageIdFromFileName(copy->original);
    if (!of) return std::nullopt;
    return std::pair{*of, copy->tag};
}

}  // namespace

Json loadPages(const std::filesystem::path& boardsDir) {
    struct Page {
        std::uint32_t id;
        std::string content;
        std::string hash;
        bool notUtf8 = false;
        std::optional<std::string> shiftJis;
        std::optional<std::pair<std::uint32_t, std::string>> copy;
    };
    std::vector<Page> pages;
    for (const DirEntry& entry : listFolder(boardsDir)) {
        auto copy = pageCopy(entry.name);
        // A conflict copy takes its own id from conflictCopyPageId, not the copied page's id, so
        // the copy and the original are listed side by side. Names that are neither pages nor
        // copies are skipped.
        const auto id = copy ? std::optional(conflictCopyPageId(entry.name)) : pageIdFromFileName(entry.name);
        if (!id) continue;
        std::string content = readPageBytes(boardsDir / entry.name);
        // The hash is of the raw bytes, also for pages whose content is given as "".
        std::string hash = sha256Hex(content);
        if (isValidUtf8(content)) {
            pages.push_back({*id, std::move(content), std::move(hash), false, std::nullopt, std::move(copy)});
            continue;
        }
        // Shown read-only by the document, so nothing is saved over it.
        pages.push_back({*id, "", std::move(hash), true, decodeShiftJis(content), std::move(copy)});
    }
    if (pages.empty()) pages.push_back({1, "", sha256Hex({}), false, std::nullopt, std::nullopt});
    // A stable sort keeps listing order among entries that share an id.
    std::stable_sort(pages.begin(), pages.end(), [](const Page& a, const Page& b) { return a.id < b.id; });
    Json out = Json::array();
    for (Page& page : pages) {
        Json element{{"id", page.id}, {"content", std::move(page.content)}, {"hash", std::move(page.hash)}};
        if (page.notUtf8) element["notUtf8"] = true;
        if (page.shiftJis) element["shiftJis"] = std::move(*page.shiftJis);
        if (page.copy) {
            element["copyOf"] = page.copy->first;
            element["copyTag"] = page.copy->second;
        }
        out.push_back(std::move(element));
    }
    return out;
}

std::filesystem::path pageFile(const std::filesystem::path& boardsDir, std::uint32_t id) {
    const std::filesystem::path plain = boardsDir / pageFileName(id);
    // nameTaken does not follow links, so a dangling link with the page's name still counts as the
    // plain file.
    if (nameTaken(plain)) return plain;
    try {
        // Without the plain file, the first conflict copy in listing order that carries the id is
        // used.
        for (const DirEntry& entry : listFolder(boardsDir))
            if (pageCopy(entry.name) && conflictCopyPageId(entry.name) == id) return boardsDir / entry.name;
    } catch (const CommandError&) {
        // No folder to list: the page is the plain file.
    }
    return plain;
}

std::string convertPageToUtf8(const std::filesystem::path& boardsDir, const std::filesystem::path& trashDir,
                              std::uint32_t id) {
    const std::filesystem::path file = pageFile(boardsDir, id);
    const std::string bytes = readFile(file);
    // A page that is already UTF-8 is neither copied to the trash nor rewritten.
    if (isValidUtf8(bytes)) return bytes;
    const auto text = decodeShiftJis(bytes);
    if (!text) throw CommandError("Shift_JIS として読めないため変換できません");
    // The trash copy comes before the overwrite; if copying throws, the page has not been touched.
    copyToTrash(file, trashDir, pageFileName(id));
    writeFileAtomic(file, *text);
    return *text;
}

}  // namespace ts
