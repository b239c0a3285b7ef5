/*
 * Tests writeFileAtomic, AtomicFileWriter and writeFileAtomicIf on the real file system inside
 * temporary folders. Tests shared by both platforms check exact bytes and that no temporary file
 * is left behind. The Windows block checks that attributes and non-ASCII names survive and that
 * errors map to osErrorMessage codes. The POSIX block checks permission bits, symlinks, system
 * error texts and a file-size limit. writeFileAtomicIf receives a predicate given the current
 * content (nullopt when the file is absent); some predicates change the file themselves to imitate
 * another program acting during the write.
 */
#include "core/atomic_file.h"

#include <gtest/gtest.h>
#ifdef _WIN32
#include <windows.h>
#else
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#endif

#include "storage/test_files.h"

namespace ts {
namespace {
namespace fs = std::filesystem;
using test::namesIn;
using test::outcomeOf;
using test::readBytes;
using test::TempDir;
using test::writeBytes;

TEST(AtomicFile, WritesExactlyTheBytesAndLeavesNothingElse) {
    TempDir dir;
    // Seven bytes with an embedded NUL, a high byte and CRLF; the explicit length keeps the NUL,
    // where a plain C string would stop.
    const std::string bytes("a\nb\0\xff\r\n", 7);
    writeFileAtomic(dir / "new.md", bytes);
    EXPECT_EQ(readBytes(dir / "new.md"), bytes);
    // Empty content over an existing file must truncate it to zero bytes, not be skipped.
    writeFileAtomic(dir / "new.md", "");
    EXPECT_EQ(readBytes(dir / "new.md"), "");
    // Any temporary file left by either write would appear in this listing.
    EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"new.md"});
}

#ifdef _WIN32
DWORD attributesOf(const fs::path& p) { return GetFileAttributesW(p.c_str()); }

TEST(AtomicFileWindows, ReplacingKeepsTheFileAttributesAndAJapaneseName) {
    TempDir dir;
    // The u8 literal builds the path from UTF-8, so the name reaches the wide Windows calls
    // intact.
    const fs::path file = dir.path() / fs::path(u8"買い物.md");
    writeBytes(file, "old");
    ASSERT_TRUE(SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));
    writeFileAtomic(file, "new");
    EXPECT_EQ(readBytes(file), "new");
    EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"買い物.md"});
    // The replaced file must keep the hidden attribute of the old one rather than get the defaults
    // of a new file.
    EXPECT_TRUE(attributesOf(file) & FILE_ATTRIBUTE_HIDDEN);
}

TEST(AtomicFileWindows, FailuresReportTheSystemMessageAndChangeNothing) {
    TempDir dir;
    fs::create_directory(dir / "folder.md");
    writeBytes(dir / "readonly.yaml", "old");
    ASSERT_TRUE(SetFileAttributesW((dir / "readonly.yaml").c_str(), FILE_ATTRIBUTE_READONLY));
    // The expected texts are built from POSIX errno values, so Windows failures must be reported
    // with the same codes.
    EXPECT_EQ(outcomeOf([&] { writeFileAtomic(dir / "missing/x.md", "x"); }), osErrorMessage(ENOENT));
    EXPECT_EQ(outcomeOf([&] { writeFileAtomic(dir / "folder.md", "x"); }), osErrorMessage(EISDIR));
    EXPECT_EQ(outcomeOf([&] { writeFileAtomic(dir / "readonly.yaml", "x"); }), osErrorMessage(EACCES));
    EXPECT_EQ(readBytes(dir / "readonly.yaml"), "old");
    SetFileAttributesW((dir / "readonly.yaml").c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(namesIn(dir.path()), (std::set<std::string>{"folder.md", "readonly.yaml"}));
}

TEST(AtomicFileWindows, AnUncommittedWriteLeavesTheOldContentAndNoTemporaryFile) {
    TempDir dir;
    writeBytes(dir / "tasks.yaml", "old content");
    {
        // The writer is destroyed at the closing brace without committing. While it lives the
        // target still holds the old content, and afterwards neither the content nor the folder
        // has changed.
        AtomicFileWriter writer(dir / "tasks.yaml");
        writer.write(std::string(100000, 'x'));
        EXPECT_EQ(readBytes(dir / "tasks.yaml"), "old content");
    }
    EXPECT_EQ(readBytes(dir / "tasks.yaml"), "old content");
    EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"tasks.yaml"});
}
#else
mode_t modeOf(const fs::path& p) {
    struct stat st {};
    ::stat(p.c_str(), &st);
    // Drops the file-type bits and keeps the permission, setuid, setgid and sticky bits, for
    // comparison with octal literals.
    return st.st_mode & 07777;
}

TEST(AtomicFile, NewFilesGetTheUsualPermissionBits) {
    TempDir dir;
    writeFileAtomic(dir / "new.md", "x");
    // The lambda reads the umask by setting it to 0 and then restoring it; with a umask of 022 the
    // expected mode is 0666 & ~022 = 0644.
    EXPECT_EQ(modeOf(dir / "new.md"), 0666 & ~[] { mode_t m = ::umask(0); ::umask(m); return m; }());
}

TEST(AtomicFile, ReplacingKeepsThePermissionBits) {
    TempDir dir;
    writeBytes(dir / "tasks.yaml", "old");
    // 0640 differs from the 0644 a new file gets under a 022 umask, so finding it afterwards shows
    // the mode was carried over.
    fs::permissions(dir / "tasks.yaml", fs::perms(0640));
    writeFileAtomic(dir / "tasks.yaml", "new");
    EXPECT_EQ(readBytes(dir / "tasks.yaml"), "new");
    EXPECT_EQ(modeOf(dir / "tasks.yaml"), 0640u);
}

TEST(AtomicFile, SymlinksAreFollowedAndSurvive) {
    TempDir dir;
    writeBytes(dir / "real/tasks.yaml", "old");
    fs::create_directory(dir / "data");
    fs::create_symlink("../real/tasks.yaml", dir / "data/tasks.yaml");  // relative, two hops
    fs::create_symlink(dir / "data/tasks.yaml", dir / "outer.yaml");
    fs::create_symlink("missing.yaml", dir / "dangling.yaml");

    // The write must follow both links and replace real/tasks.yaml, leaving both links as links
    // rather than turning one into a regular file.
    writeFileAtomic(dir / "outer.yaml", "new");
    EXPECT_TRUE(fs::is_symlink(dir / "outer.yaml"));
    EXPECT_TRUE(fs::is_symlink(dir / "data/tasks.yaml"));
    EXPECT_EQ(readBytes(dir / "real/tasks.yaml"), "new");

    // A dangling link still names a target: the write creates missing.yaml and keeps the link.
    writeFileAtomic(dir / "dangling.yaml", "made");
    EXPECT_TRUE(fs::is_symlink(dir / "dangling.yaml"));
    EXPECT_EQ(readBytes(dir / "missing.yaml"), "made");
    EXPECT_EQ(namesIn(dir / "data"), std::set<std::string>{"tasks.yaml"});
    EXPECT_EQ(namesIn(dir / "real"), std::set<std::string>{"tasks.yaml"});
}

TEST(AtomicFile, FailuresReportTheSystemMessageAndChangeNothing) {
    TempDir dir;
    fs::create_directory(dir / "folder.md");
    // A link to itself makes path resolution fail with ELOOP, code 40 on Linux.
    fs::create_symlink("loop.md", dir / "loop.md");
    EXPECT_EQ(outcomeOf([&] { writeFileAtomic(dir / "missing/x.md", "x"); }), "No such file or directory (os error 2)");
    EXPECT_EQ(outcomeOf([&] { writeFileAtomic(dir / "folder.md", "x"); }), "Is a directory (os error 21)");
    EXPECT_EQ(outcomeOf([&] { writeFileAtomic(dir / "loop.md", "x"); }),
              "Too many levels of symbolic links (os error 40)");
    EXPECT_EQ(namesIn(dir.path()), (std::set<std::string>{"folder.md", "loop.md"}));
}

TEST(AtomicFile, PermissionsOfTheUserAreRespected) {
    TempDir dir;
    // Opening the top folder fully lets the subfolders be created no matter what the umask is.
    fs::permissions(dir.path(), fs::perms::all);
    writeBytes(dir / "locked/readonly.yaml", "old");
    writeBytes(dir / "open/readonly.yaml", "old");
    fs::permissions(dir / "locked", fs::perms(0755));
    fs::permissions(dir / "open", fs::perms(0777));
    fs::permissions(dir / "locked/readonly.yaml", fs::perms(0644));
    fs::permissions(dir / "open/readonly.yaml", fs::perms(0444));

    // A folder the user may not write into, and a read-only file in a folder the user may write into.
    EXPECT_EQ(test::withoutRoot([&] { return outcomeOf([&] { writeFileAtomic(dir / "locked/new.yaml", "x"); }); }),
              "Permission denied (os error 13)");
    EXPECT_EQ(test::withoutRoot([&] { return outcomeOf([&] { writeFileAtomic(dir / "open/readonly.yaml", "x"); }); }),
              "Permission denied (os error 13)");
    // The refused write must leave the old content and no temporary file, even though the folder
    // itself is writable.
    EXPECT_EQ(readBytes(dir / "open/readonly.yaml"), "old");
    EXPECT_EQ(namesIn(dir / "open"), std::set<std::string>{"readonly.yaml"});
}

TEST(AtomicFile, AWriteThatFailsHalfwayLeavesTheOldContent) {
    TempDir dir;
    writeBytes(dir / "tasks.yaml", "old content");
    // The file-size limit makes the write fail after some bytes, as a full disk would.
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    // With SIGXFSZ ignored, going past the limit makes write fail with EFBIG instead of ending the
    // process.
    auto* previous = ::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit drops to 4096 bytes, which the 100000-byte write exceeds; the saved
    // limits are put back right after.
    small.rlim_cur = 4096;
    ::setrlimit(RLIMIT_FSIZE, &small);
    const std::string outcome = outcomeOf([&] { writeFileAtomic(dir / "tasks.yaml", std::string(100000, 'x')); });
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, previous);

    // EFBIG is code 27 on Linux.
    EXPECT_EQ(outcome, "File too large (os error 27)");
    EXPECT_EQ(readBytes(dir / "tasks.yaml"), "old content");
    EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"tasks.yaml"});
}

#endif

// Another program replaces the file (temporary file + rename) at the worst
// moment: after the present content was read and accepted, before the swap.
TEST(AtomicFileIf, AReplacementBetweenTheCheckAndTheSwapIsNeverWrittenOver) {
    TempDir dir;
    writeBytes(dir / "tasks.yaml", "seen");
    // The predicate approves the content it saw, yet the call must return false and keep "theirs",
    // so the predicate's approval alone does not decide the write.
    const bool written = writeFileAtomicIf(dir / "tasks.yaml", "mine", [&](const std::optional<std::string>& now) {
        writeBytes(dir / "other.tmp", "theirs");
        fs::rename(dir / "other.tmp", dir / "tasks.yaml");
        return now == std::optional<std::string>("seen");
    });
    EXPECT_FALSE(written);
    EXPECT_EQ(readBytes(dir / "tasks.yaml"), "theirs");
    EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"tasks.yaml"});
}

TEST(AtomicFileIf, WritesOnlyWhileTheFileHoldsWhatIsExpected) {
    struct Case {
        const char* name;
        std::optional<std::string> present;  // nothing: no file
        std::optional<std::string> expected;
        bool written;
    };
    // Each row pairs whether the file exists with what the predicate expects; a write happens only
    // when they match, including when both are absent.
    const Case cases[] = {
        {"unchanged file", "old", "old", true},
        {"changed file", "new", "old", false},
        {"file still absent", std::nullopt, std::nullopt, true},
        {"file created meanwhile", "theirs", std::nullopt, false},
        {"file removed meanwhile", std::nullopt, "old", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        if (c.present) writeBytes(dir / "p.md", *c.present);
        const bool written =
            writeFileAtomicIf(dir / "p.md", "mine", [&](const std::optional<std::string>& now) { return now == c.expected; });
        EXPECT_EQ(written, c.written);
        // When nothing was written the file must be as it was, absent included.
        EXPECT_EQ(fs::exists(dir / "p.md") ? std::optional(readBytes(dir / "p.md")) : std::nullopt,
                  c.written ? std::optional<std::string>("mine") : c.present);
        // One entry if the target exists and none otherwise, so no temporary file remains in
        // either outcome.
        EXPECT_EQ(namesIn(dir.path()).size(), fs::exists(dir / "p.md") ? 1u : 0u);
    }
}

// A file created between the check that found none and the rename.
TEST(AtomicFileIf, AFileCreatedAfterTheCheckIsKept) {
    TempDir dir;
    // The predicate sees no file and approves, but creates one before returning; the call must
    // return false and keep that file.
    const bool written = writeFileAtomicIf(dir / "p.md", "mine", [&](const std::optional<std::string>& now) {
        writeBytes(dir / "p.md", "theirs");
        return !now.has_value();
    });
    EXPECT_FALSE(written);
    EXPECT_EQ(readBytes(dir / "p.md"), "theirs");
}

}  // namespace
}  // namespace ts
