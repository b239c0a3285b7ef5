/*
 * Tests for the page store of memo boards. They check how a file name maps to a page id, and how
 * `loadPages` turns a folder into a JSON array of pages sorted by id, each with a SHA-256 `hash`
 * of its raw bytes. They cover pages that are not UTF-8, which carry `notUtf8` and sometimes a
 * `shiftJis` reading, and how `convertPageToUtf8` rewrites such a page while first moving the
 * original into a trash folder. Each test works in its own `TempDir` and checks results through
 * `withoutHashes`, so the expected JSON can leave out the hashes.
 */
#include "storage/memo_pages.h"

#include <gtest/gtest.h>
#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#endif

#include "core/sha256.h"
#include "storage/file_ops.h"
#include "storage/test_files.h"

namespace ts {
namespace {
using test::TempDir;
using test::writeBytes;

// The pages without their `hash`, which is checked to be a SHA-256 in lowercase hex.
Json withoutHashes(Json pages) {
    // Each page is bound by reference, so the erase changes the array that is returned. A page
    // with no `hash` reads as an empty string, fails the 64-character check and so fails the test.
    for (Json& page : pages) {
        const std::string hash = page.value("hash", std::string());
        EXPECT_EQ(hash.size(), 64u);
        EXPECT_EQ(hash.find_first_not_of("0123456789abcdef"), std::string::npos);
        page.erase("hash");
    }
    return pages;
}

TEST(MemoPages, FileNameGrammar) {
    // The grammar, as the cases pin it down: a case-sensitive `board-` prefix and `.md` suffix, at
    // most one leading `+`, ASCII digits only, and any number of leading zeros. The value must fit
    // in 32 bits, so 4294967295 is accepted and 4294967296 yields no id.
    const std::pair<const char*, std::optional<std::uint32_t>> cases[] = {
        {"board-7.md", 7},
        {"board-+7.md", 7},
        {"board-007.md", 7},
        {"board-0.md", 0},
        {"board-4294967295.md", 4294967295u},
        {"board-00000000000000000004294967295.md", 4294967295u},
        {"board-.md", std::nullopt},
        {"board-+.md", std::nullopt},
        {"board-++7.md", std::nullopt},
        {"board--1.md", std::nullopt},
        {"board-1 .md", std::nullopt},
        {"board-x.md", std::nullopt},
        {"board-1.5.md", std::nullopt},
        {"board-4294967296.md", std::nullopt},
        {"board-99999999999999999999.md", std::nullopt},
        {"Board-1.md", std::nullopt},
        {"board-1.MD", std::nullopt},
        {"board-1.md.bak", std::nullopt},
        {"board-1", std::nullopt},
        {"board-md", std::nullopt},
        {"board-１.md", std::nullopt},  // a full-width digit
        {"index.yaml", std::nullopt},
    };
    // The name is streamed into a failure, so a broken case names itself.
    for (const auto& [name, id] : cases) EXPECT_EQ(pageIdFromFileName(name), id) << name;
    // Going the other way, the largest id is written with no padding or sign.
    EXPECT_EQ(pageFileName(4294967295u), "board-4294967295.md");
}

TEST(MemoPages, ListsPagesNumericallyAndStably) {
    TS_NEEDS_SYMLINKS;
    TempDir dir;
    writeBytes(dir / "board-10.md", "ten");
    writeBytes(dir / "board-2.md", "二");
    writeBytes(dir / "board-3.md", "three");
    // Same id as `board-3.md`: both files are listed as separate pages with id 3.
    writeBytes(dir / "board-03.md", "zero three");
    writeBytes(dir / "board-4294967295.md", "last");
    // `\x81` followed by a space is not UTF-8. The expected entry has `notUtf8` but no `shiftJis`,
    // because these bytes do not decode as Shift_JIS either.
    writeBytes(dir / "board-5.md", "bad \x81 utf-8");
    // A folder and a dangling link that match the grammar still appear as pages, each with empty
    // content.
    std::filesystem::create_directory(dir / "board-6.md");
    std::filesystem::create_symlink("gone", dir / "board-7.md");
    for (const char* other : {"notes.txt", "board-x.md", "index.yaml", "Board-1.md", "board-1.MD"})
        writeBytes(dir / other, "x");

    // The two files of page 3 keep the order in which the folder lists them.
    std::vector<std::string> threes;
    // Neither name sorts ahead of the other by id, so the expectation is built from the folder's
    // own listing order.
    for (const DirEntry& entry : listFolder(dir.path()))
        if (entry.name == "board-3.md" || entry.name == "board-03.md") threes.push_back(entry.name == "board-3.md" ? "three" : "zero three");

    // Expected order is numeric: 10 comes after 7, not after 2 as it would in text order, and
    // 4294967295 comes last.
    const Json expected = Json::parse(R"([{"id": 2, "content": "二"}, {"id": 3, "content": ")" + threes[0] +
                                      R"("}, {"id": 3, "content": ")" + threes[1] + R"("},
        {"id": 5, "content": "", "notUtf8": true}, {"id": 6, "content": ""}, {"id": 7, "content": ""},
        {"id": 10, "content": "ten"}, {"id": 4294967295, "content": "last"}])");
    EXPECT_EQ(withoutHashes(loadPages(dir.path())), expected);
}

// Shift_JIS (code page 932) for 買い物, a line feed and 牛乳, and the NEC
// special character ① that only code page 932 has.
constexpr std::string_view kShiftJisPage = "\x94\x83\x82\xa2\x95\xa8\n\x8b\x8d\x93\xfb\x87\x40";

TEST(MemoPages, APageThatIsNotUtf8SaysSoAndCarriesItsShiftJisText) {
    TempDir dir;
    writeBytes(dir / "board-1.md", std::string(kShiftJisPage));
    writeBytes(dir / "board-2.md", "\x81 \xff neither");
    // Page 2 gets `notUtf8` but no `shiftJis` key, since its bytes are not valid Shift_JIS.
    EXPECT_EQ(withoutHashes(loadPages(dir.path())), Json::parse(R"([{"id": 1, "content": "", "notUtf8": true, "shiftJis": "買い物\n牛乳①"},
                                                      {"id": 2, "content": "", "notUtf8": true}])"));
    // The hash is of the bytes, not of the empty text shown: a save cannot pass it off as an empty file.
    EXPECT_EQ(loadPages(dir.path())[0]["hash"], sha256Hex(kShiftJisPage));
}

TEST(MemoPages, ConvertingKeepsTheOriginalInTheTrash) {
    TempDir dir;
    const auto boards = dir / "boards", trash = dir / "photos" / "_deleted";
    std::filesystem::create_directories(boards);
    writeBytes(boards / "board-1.md", std::string(kShiftJisPage));
    writeBytes(boards / "board-2.md", "\x81 \xff neither");
    writeBytes(boards / "board-3.md", "already UTF-8 ✓");
    // The converted text is returned, written over the page, and the original bytes land in the
    // trash under the page's file name.
    EXPECT_EQ(convertPageToUtf8(boards, trash, 1), "買い物\n牛乳①");
    EXPECT_EQ(readFile(boards / "board-1.md"), "買い物\n牛乳①");
    EXPECT_EQ(readFile(trash / "board-1.md"), kShiftJisPage);
    // A second conversion of another original with the same name keeps both.
    writeBytes(boards / "board-1.md", std::string(kShiftJisPage));
    convertPageToUtf8(boards, trash, 1);
    // The trash name is already taken, so the second original gets a `1-` prefix instead of
    // overwriting the first.
    EXPECT_EQ(readFile(trash / "1-board-1.md"), kShiftJisPage);

    // A page that is neither UTF-8 nor Shift_JIS fails with a message, and its file stays byte for
    // byte.
    EXPECT_EQ(test::outcomeOf([&] { convertPageToUtf8(boards, trash, 2); }), "Shift_JIS として読めないため変換できません");
    EXPECT_EQ(readFile(boards / "board-2.md"), "\x81 \xff neither");
    EXPECT_EQ(convertPageToUtf8(boards, trash, 3), "already UTF-8 ✓");
    // Converting a page that is already UTF-8 returns its text and adds nothing to the trash.
    EXPECT_EQ(test::namesIn(trash), (std::set<std::string>{"board-1.md", "1-board-1.md"}));
}

TEST(MemoPages, AnEmptyFolderGivesPageOneWithoutCreatingIt) {
    TempDir dir;
    writeBytes(dir / "index.yaml", "memos: []\n");
    // `index.yaml` does not match the page grammar, so the folder counts as having no pages and a
    // blank page 1 is answered. The second check shows no file is written for it.
    EXPECT_EQ(withoutHashes(loadPages(dir.path())), Json::parse(R"([{"id": 1, "content": ""}])"));
    EXPECT_EQ(test::namesIn(dir.path()), std::set<std::string>{"index.yaml"});
}

TEST(MemoPages, UnreadablePagesAreEmptyAndAMissingFolderFails) {
    TempDir dir;
    writeBytes(dir / "board-1.md", "secret");
#ifdef _WIN32
    // Held open without sharing, the page cannot be read by anyone else.
    HANDLE held = CreateFileW((dir / "board-1.md").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    // A page that cannot be read still appears, with empty content and no `notUtf8` flag.
    EXPECT_EQ(withoutHashes(loadPages(dir.path())).dump(), R"([{"content":"","id":1}])");
    CloseHandle(held);
#else
    ::chmod((dir / "board-1.md").c_str(), 0);
    ::chmod(dir.path().c_str(), 0755);
    EXPECT_EQ(test::withoutRoot([&] { return withoutHashes(loadPages(dir.path())).dump(); }), R"([{"content":"","id":1}])");
#endif
    // Unlike an unreadable page, a missing folder is an error that carries the system message.
    EXPECT_EQ(test::outcomeOf([&] { loadPages(dir / "missing"); }), "No such file or directory (os error 2)");
}

}  // namespace
}  // namespace ts
