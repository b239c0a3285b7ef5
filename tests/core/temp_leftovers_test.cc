// Leftovers of interrupted atomic writes are cleared when the same file is
// next written; nothing else in the folder is touched.
#include "core/temp_leftovers.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#endif

#include <ctime>

#include "core/atomic_file.h"
#include "core/temp_file_name.h"
#include "storage/test_files.h"

namespace ts {
namespace {
namespace fs = std::filesystem;
using test::namesIn;
using test::TempDir;
using test::writeBytes;

// Sets the last change of `path` (not following a link) `seconds` back.
void age(const fs::path& path, time_t seconds) {
#ifdef _WIN32
    // Links are not made on Windows (see below), so following one cannot
    // happen; a folder's time cannot be set there, and its age never matters.
    if (!fs::is_directory(path)) fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::seconds(seconds));
#else
    const timespec times[2] = {{std::time(nullptr) - seconds, 0}, {std::time(nullptr) - seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
#endif
}

TEST(TempFileName, NamesAreRecognisedExactly) {
    const std::string made = makeTempName("tasks.yaml");
    EXPECT_EQ(tempNameTarget(made), std::optional<std::string_view>("tasks.yaml"));
    const std::string longName(300, 'n');
    EXPECT_EQ(tempNameTarget(makeTempName(longName)), std::optional<std::string_view>(std::string(100, 'n')));

    const char* refused[] = {
        "tasks.yaml.abcd1234.tmp",      // not hidden
        ".tasks.yaml.ABCD1234.tmp",     // capitals
        ".tasks.yaml.abc1234.tmp",      // seven
        ".tasks.yaml.abcd12345.tmp",    // nine: the target would be "tasks.yaml.a" without a dot after it
        ".tasks.yaml.abcd1234.tmp.bak", ".tasks.yaml.abcd1234.TMP", ".tasks.yamlabcd1234.tmp", "..abcd1234.tmp",
        ".abcd1234.tmp",
    };
    for (const char* name : refused) EXPECT_EQ(tempNameTarget(name), std::nullopt) << name;
}

TEST(TempLeftovers, OnlyTheTargetsOwnQuietUnheldLeftoversGoWhenItIsNextWritten) {
    TempDir dir;
    const fs::path target = dir / "tasks.yaml";
    writeBytes(target, "- old\n");

    // Names that stay whatever their age: not this target's, or not a regular file.
    const char* kept[] = {
        ".tasks.yaml.ABCD1234.tmp", ".tasks.yaml.abc.tmp", "tasks.yaml.abcd1234.tmp", ".tasks.yaml.abcd1234.tmp.bak",
        ".config.yaml.abcd1234.tmp", ".tasks.yml.abcd1234.tmp", "notes.txt",
    };
    for (const char* name : kept) writeBytes(dir / name, "x");
    fs::create_directory(dir / ".tasks.yaml.dir00000.tmp");
    writeBytes(dir / "elsewhere", "linked");
#ifdef _WIN32
    // Symbolic links need a privilege Windows users rarely hold; a folder
    // stands in as the other thing that is not a regular file.
    fs::create_directory(dir / ".tasks.yaml.link0000.tmp");
#else
    fs::create_symlink("elsewhere", dir / ".tasks.yaml.link0000.tmp");
#endif
    // This target's own: one quiet (removed), one just written (a save may be starting).
    writeBytes(dir / ".tasks.yaml.old00000.tmp", "half a save");
    writeBytes(dir / ".tasks.yaml.new00000.tmp", "half a save");
    for (const auto& name : namesIn(dir.path()))
        if (name != ".tasks.yaml.new00000.tmp") age(dir / name, 120);

    // A write in flight holds its temporary file, however long it has been quiet.
    const auto before = namesIn(dir.path());
    AtomicFileWriter inFlight(target);
    inFlight.write("- slow\n");
    std::string inFlightName;
    for (const auto& name : namesIn(dir.path()))
        if (!before.count(name)) inFlightName = name;
    ASSERT_FALSE(inFlightName.empty());
    age(dir / inFlightName, 120);

    writeFileAtomic(target, "- new\n");

    std::set<std::string> expected(std::begin(kept), std::end(kept));
    expected.insert({"tasks.yaml", ".tasks.yaml.dir00000.tmp", "elsewhere", ".tasks.yaml.link0000.tmp",
                     ".tasks.yaml.new00000.tmp", inFlightName});
    EXPECT_EQ(namesIn(dir.path()), expected);
    EXPECT_EQ(test::readBytes(dir / "elsewhere"), "linked");

    // The slow write still completes, and its file is not taken as a leftover afterwards.
    inFlight.commit();
    expected.erase(inFlightName);
    EXPECT_EQ(namesIn(dir.path()), expected);
    EXPECT_EQ(test::readBytes(target), "- slow\n");
}

TEST(TempLeftovers, FolderSweepAsksWhichTargetsAreOurs) {
    TempDir dir;
    for (const char* name : {".a.md.abcd1234.tmp", ".b.md.abcd1234.tmp", ".c.txt.abcd1234.tmp"}) {
        writeBytes(dir / name, "x");
        age(dir / name, 120);
    }
    removeTempLeftoversIn(dir.path(), [](std::string_view name) { return name.ends_with(".md"); });
    EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{".c.txt.abcd1234.tmp"});
    removeTempLeftoversIn(dir / "missing", [](std::string_view) { return true; });  // nothing to do, no failure
}

}  // namespace
}  // namespace ts
