// Memo pages: one file "board-{id}.md" per page in the boards folder, holding
// exactly the page's text.
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/json.h"

namespace ts {

// "board-{id}.md" with the id in plain decimal.
std::string pageFileName(std::uint32_t id);

// The id of a page file name: "board-", an optional single "+", decimal
// digits (leading zeros allowed) up to 4294967295, ".md"; case-sensitive.
std::optional<std::uint32_t> pageIdFromFileName(std::string_view name);

// A page file's text as the pages are loaded: "" for a file that cannot be
// read, is not UTF-8 or is not there.
std::string readPageText(const std::filesystem::path& file);

// Every page file of the folder as {id, content, hash}, ascending by id and
// stable for equal ids; `hash` is the SHA-256 of the file's bytes. A page that cannot be read or is not UTF-8 has content "";
// one that is not UTF-8 also carries `notUtf8` true and, when its bytes read
// cleanly as Shift_JIS (code page 932), that text as `shiftJis`.
// A sync engine's conflict copy of a page file is a page too, under its own
// id (conflictCopyPageId), with `copyOf` (the copied page's id) and `copyTag`
// (the engine's tag) besides. A folder without pages gives the single page
// {id 1, content ""} (with the hash of empty content), which is not created. Throws CommandError when the
// folder cannot be listed.
Json loadPages(const std::filesystem::path& boardsDir);

// The file that holds page `id`: "board-{id}.md", or the conflict copy that
// goes by that id when only such a copy is there.
std::filesystem::path pageFile(const std::filesystem::path& boardsDir, std::uint32_t id);

// Rewrites the page as UTF-8 from Shift_JIS, after copying the original into
// `trashDir` as "board-{id}.md" (or "{n}-board-{id}.md"); answers the text. A
// page that already is UTF-8 is answered as it is and left alone. Throws
// CommandError "Shift_JIS として読めないため変換できません" when it is not
// Shift_JIS either, or with the system message.
std::string convertPageToUtf8(const std::filesystem::path& boardsDir, const std::filesystem::path& trashDir,
                              std::uint32_t id);

}  // namespace ts
