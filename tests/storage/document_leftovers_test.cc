// At start-up the leftovers of interrupted saves beside every document are
// cleared, in the base directory and in the data directory config.yaml names.
#include "storage/document_leftovers.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#endif

#include <ctime>

#include "storage/test_files.h"

namespace ts {
namespace {
namespace fs = std::filesystem;
using test::namesIn;
using test::writeBytes;

TEST(DocumentLeftovers, StartUpClearsWhatKilledSavesLeftBesideTheDocuments) {
    test::TempDir temp;
    const fs::path base = temp / "base";
    const fs::path data = temp / "elsewhere";
    // config.yaml points the data directory elsewhere, so the sweep has to cover both base and
    // data.
    writeBytes(base / "config.yaml", "dataDir: " + data.string() + "\n");
    // The bool is whether the file should be removed. A leftover is "." plus a document name plus
    // "." plus eight characters plus ".tmp", and it counts only where that document lives:
    // config.yaml in base, tasks.yaml and boards in data. Board ids must be plain decimal up to
    // 4294967295, with no leading zero or sign, so 4294967296 stays. Photo names count only inside
    // memo-N folders and _deleted, and only with a lower-case image extension.
    const std::pair<fs::path, bool> files[] = {
        {base / ".config.yaml.a1b2c3d4.tmp", true},
        {data / ".tasks.yaml.a1b2c3d4.tmp", true},
        {data / "ai/.sessions.yaml.a1b2c3d4.tmp", true},
        {data / "boards/.index.yaml.a1b2c3d4.tmp", true},
        {data / "boards/.board-7.md.a1b2c3d4.tmp", true},
        {data / "boards/.board-4294967295.md.zzzzzzzz.tmp", true},
        // Not names the program writes there.
        {base / ".tasks.yaml.a1b2c3d4.tmp", false},
        {data / ".config.yaml.a1b2c3d4.tmp", false},
        {data / "boards/.board-07.md.a1b2c3d4.tmp", false},
        {data / "boards/.board-+7.md.a1b2c3d4.tmp", false},
        {data / "boards/.board-4294967296.md.a1b2c3d4.tmp", false},
        {data / "boards/.notes.md.a1b2c3d4.tmp", false},
        {data / "photos/memo-1/.1700000000000.png.a1b2c3d4.tmp", true},
        {data / "photos/memo-1/.1700000000000-2.webp.a1b2c3d4.tmp", true},
        {data / "photos/_deleted/.memo-1-1.png.a1b2c3d4.tmp", true},
        {data / "photos/_deleted/.3-memo-1-1.png.a1b2c3d4.tmp", true},
        {data / "photos/memo-1/.notes.txt.a1b2c3d4.tmp", false},
        {data / "photos/memo-1/.1.PNG.a1b2c3d4.tmp", false},
        {data / "photos/other/.1.png.a1b2c3d4.tmp", false},
        {data / "photos/_deleted/.notes.md.a1b2c3d4.tmp", false},
    };
    // Each file is dated ten minutes back, through last_write_time on Windows and elsewhere
    // through utimensat setting both access and modification times.
    for (const auto& [path, _] : files) {
        writeBytes(path, "half a save");
#ifdef _WIN32
        fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::minutes(10));
#else
        const timespec past[2] = {{std::time(nullptr) - 600, 0}, {std::time(nullptr) - 600, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), past, 0), 0);
#endif
    }

    removeDocumentLeftovers(base);
    // A file should exist afterwards exactly when it was not marked to go.
    for (const auto& [path, goes] : files) EXPECT_NE(fs::exists(path), goes) << path;
    EXPECT_TRUE(fs::exists(base / "config.yaml"));

    // A folder that is not there yet is no failure, and nothing is created.
    removeDocumentLeftovers(temp / "fresh");
    EXPECT_FALSE(fs::exists(temp / "fresh"));
}

}  // namespace
}  // namespace ts
