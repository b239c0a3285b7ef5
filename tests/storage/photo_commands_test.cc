/*
 * Tests for the photo commands, run through `CommandFixture::call`, which answers either JSON or
 * an `error: …` string. Photos live in `photos/memo-<id>` under the data directory. Saving names a
 * file by the clock's milliseconds plus a counter. Listing keeps only regular files with a photo
 * extension, sorted by bytes. Loading and deleting check the name before touching the disk, and
 * deleting moves files into `photos/_deleted` under prefixed names that are free. The last tests
 * cover reading an image picked from anywhere by path, and `photos_root`, which creates the root.
 */
#include <gtest/gtest.h>

#include <regex>

#include "core/base64.h"
#include "storage/command_fixture.h"
#include "storage/photo_library.h"

namespace ts {
namespace {
namespace fs = std::filesystem;

struct PhotoCommands : test::CommandFixture {
    // Built from the fixture's `base`, so every path here follows the data directory the commands
    // resolve.
    fs::path photos = base / "photos";
    fs::path page(int id) { return photos / ("memo-" + std::to_string(id)); }
};

TEST_F(PhotoCommands, SavedPhotosAreNamedByTheTimeOfSaving) {
    // The real clock is read on both sides of the save, so the stamp in the name must fall between
    // the two readings.
    const long long before = PhotoLibrary::systemMillis();
    const Json name = call("save_photo", {{"memoId", 3}, {"data", base64Encode("png bytes")}, {"ext", "PNG"}});
    const long long after = PhotoLibrary::systemMillis();
    // The extension is lower-cased in the name: `PNG` becomes `.png`.
    ASSERT_TRUE(std::regex_match(name.get<std::string>(), std::regex("[0-9]+\\.png"))) << name;
    const long long stamp = std::stoll(name.get<std::string>());
    EXPECT_TRUE(before <= stamp && stamp <= after) << stamp;
    EXPECT_EQ(test::readBytes(page(3) / name.get<std::string>()), "png bytes");
}

TEST_F(PhotoCommands, SavesWithinOneMillisecondGetCountersAndListFirst) {
    // A fixed clock forces every save into the same millisecond, so the counter path is used.
    const PhotoLibrary library(base, [] { return 1700000000000LL; });
    EXPECT_EQ(library.save(5, "a", "png"), "1700000000000.png");
    EXPECT_EQ(library.save(5, "b", "png"), "1700000000000-1.png");
    // A folder counts as taken as much as a file does, so the counter skips 2 and goes on to 3.
    fs::create_directory(page(5) / "1700000000000-2.png");  // anything of the name makes it taken
    EXPECT_EQ(library.save(5, "c", "png"), "1700000000000-3.png");
    // A negative clock reading gives a stamp of 0 instead of a name with a minus sign.
    EXPECT_EQ(PhotoLibrary(base, [] { return -5LL; }).save(5, "d", "jpg"), "0.jpg");
    // "-" sorts before ".", so names with a counter list first.
    EXPECT_EQ(call("list_photos", {{"memoId", 5}}),
              Json::parse(R"(["0.jpg", "1700000000000-1.png", "1700000000000-3.png", "1700000000000.png"])"));
}

TEST_F(PhotoCommands, SaveChecksExtensionDataAndSizeFirst) {
    // 12582912 bytes is accepted (last case), and one byte more is rejected as too large.
    const std::string limit(12582912, 'x');
    const std::pair<Json, std::string> cases[] = {
        {{{"memoId", 1}, {"data", "AA=="}, {"ext", "gif"}}, "error: 対応していない画像形式です: gif"},
        {{{"memoId", 1}, {"data", "AA=="}, {"ext", "GIF"}}, "error: 対応していない画像形式です: gif"},
        {{{"memoId", 1}, {"data", "AA=="}, {"ext", ""}}, "error: 対応していない画像形式です: "},
        {{{"memoId", 1}, {"data", "AA="}, {"ext", "png"}}, "error: 画像を読み取れませんでした"},
        {{{"memoId", 1}, {"data", "AA==\n"}, {"ext", "png"}}, "error: 画像を読み取れませんでした"},
        {{{"memoId", 1}, {"data", "data:image/png;base64,AA=="}, {"ext", "png"}}, "error: 画像を読み取れませんでした"},
        {{{"memoId", 1}, {"data", ""}, {"ext", "png"}}, "error: 画像が空です"},
        {{{"memoId", 1}, {"data", base64Encode(limit + "x")}, {"ext", "png"}}, "error: 画像が大きすぎます"},
    };
    for (const auto& [args, message] : cases) EXPECT_EQ(call("save_photo", args), message) << args["ext"];
    // Even the folder for the data directory is not created when validation fails.
    EXPECT_FALSE(fs::exists(base));  // nothing was touched

    const Json name = call("save_photo", {{"memoId", 1}, {"data", base64Encode(limit)}, {"ext", "webp"}});
    ASSERT_TRUE(name.is_string()) << name;
    EXPECT_EQ(fs::file_size(page(1) / name.get<std::string>()), limit.size());
}

TEST_F(PhotoCommands, ListingTakesRegularFilesWithPhotoExtensions) {
    TS_NEEDS_SYMLINKS;
    // Listing a page with no folder answers an empty array and creates nothing.
    EXPECT_EQ(call("list_photos", {{"memoId", 9}}), Json::array());
    EXPECT_EQ(call("photo_paths", {{"memoId", 9}}), Json::array());
    EXPECT_FALSE(fs::exists(base));

    for (const char* name : {"b.jpeg", "B.PNG", "a.webp", "notes.txt", "noext", "写真.jpg", ".png", "x.png.txt"})
        test::writeBytes(page(2) / name, "x");
    fs::create_directory(page(2) / "a.png");
    fs::create_symlink("gone.png", page(2) / "dangling.png");
    // Byte order: `.` comes before `B`, which comes before `a` and `b`, and the multi-byte UTF-8
    // name comes last. The file `.png` counts as having a photo extension here, while the folder
    // `a.png`, the dangling link, `x.png.txt` and names without an extension are left out.
    const Json names = Json::parse(R"([".png", "B.PNG", "a.webp", "b.jpeg", "写真.jpg"])");
    EXPECT_EQ(call("list_photos", {{"memoId", 2}}), names);
    Json paths = Json::array();
    for (const auto& n : names) paths.push_back((page(2) / n.get<std::string>()).string());
    // `photo_paths` answers the same names in the same order, as full paths under the page's
    // folder.
    EXPECT_EQ(call("photo_paths", {{"memoId", 2}}), paths);

    test::writeBytes(page(6), "a file where the folder should be");
    // A file where the page folder belongs is an error, not an empty list.
    EXPECT_EQ(call("list_photos", {{"memoId", 6}}), "error: Not a directory (os error 20)");
}

TEST_F(PhotoCommands, LoadingChecksTheNameBeforeTouchingAnything) {
    test::writeBytes(page(3) / "B.PNG", "\x89PNG");
    test::writeBytes(photos / "secret.png", "secret");
    EXPECT_EQ(call("load_photo", {{"memoId", 3}, {"name", "B.PNG"}}), base64Encode("\x89PNG"));
    // 251 letters plus `.png` is 255 bytes, which passes the name check. The `"a" + longest` name
    // is 256 bytes and is rejected.
    const std::string longest = std::string(251, 'a') + ".png";
    const std::string badNames[] = {"../secret.png", "", "a/b.png", "..", "notes.txt", "noext", "a" + longest,
                                    std::string("a\0.png", 6), "/etc/x.png"};
    for (const std::string& bad : badNames)
        EXPECT_EQ(call("load_photo", {{"memoId", 3}, {"name", bad}}), "error: 写真のファイル名が不正です") << bad;
    // A valid name that has no file behind it fails only when the file is opened.
    EXPECT_EQ(call("load_photo", {{"memoId", 3}, {"name", longest}}), "error: No such file or directory (os error 2)");
    // The page folder for memo 8 does not exist. That is the same not-found error, and no folder
    // is created for it.
    EXPECT_EQ(call("load_photo", {{"memoId", 8}, {"name", "1.png"}}), "error: No such file or directory (os error 2)");
}

TEST_F(PhotoCommands, NamesCopiedInByHandOrBySyncToolsLoad) {
    // Spaces, parentheses, repeated dots, leading dots, upper-case extensions and non-ASCII text
    // are all accepted by the name check.
    for (const char* name : {"写真.jpg", "1700000000000 (1).jpg", "a.sync-conflict-20260101-120000-ABC.JPG",
                             ".hidden.png", "a..png", "a b.webp"}) {
        test::writeBytes(page(3) / name, name);
        EXPECT_EQ(call("load_photo", {{"memoId", 3}, {"name", name}}), base64Encode(name)) << name;
    }
}

TEST_F(PhotoCommands, ALinkIsFollowedOnlyToAPlainFileInTheSameFolder) {
    TS_NEEDS_SYMLINKS;
    test::writeBytes(page(3) / "real.png", "inside");
    test::writeBytes(photos / "secret.png", "outside");
    // A relative link to a sibling regular file is the only kind that loads.
    fs::create_symlink("real.png", page(3) / "inside.png");
    fs::create_symlink("../secret.png", page(3) / "outside.png");
    fs::create_symlink((photos / "secret.png").string(), page(3) / "absolute.png");
    fs::create_directory(page(3) / "sub");
    test::writeBytes(page(3) / "sub" / "deeper.png", "deeper");
    fs::create_symlink("sub/deeper.png", page(3) / "deeper.png");
    EXPECT_EQ(call("load_photo", {{"memoId", 3}, {"name", "inside.png"}}), base64Encode("inside"));
    // Links that leave the folder, whether relative or absolute, or that point into a subfolder,
    // are refused with the name error, not followed.
    for (const char* name : {"outside.png", "absolute.png", "deeper.png"})
        EXPECT_EQ(call("load_photo", {{"memoId", 3}, {"name", name}}), "error: 写真のファイル名が不正です") << name;
}

TEST_F(PhotoCommands, DeletingMovesToTheTrashUnderFreeNames) {
    test::writeBytes(page(3) / "1.png", "first");
    EXPECT_EQ(call("delete_photo", {{"memoId", 3}, {"name", "1.png"}}), nullptr);
    test::writeBytes(page(3) / "1.png", "second");
    EXPECT_EQ(call("delete_photo", {{"memoId", 3}, {"name", "1.png"}}), nullptr);
    test::writeBytes(page(3) / "1.png", "third");
    EXPECT_EQ(call("delete_photo", {{"memoId", 3}, {"name", "1.png"}}), nullptr);
    // The trash name is `memo-<id>-<name>`. Later collisions get prefixes `1-`, `2-`, … until a
    // name is free.
    EXPECT_EQ(test::readBytes(photos / "_deleted/memo-3-1.png"), "first");
    EXPECT_EQ(test::readBytes(photos / "_deleted/1-memo-3-1.png"), "second");
    EXPECT_EQ(test::readBytes(photos / "_deleted/2-memo-3-1.png"), "third");
    EXPECT_TRUE(test::namesIn(page(3)).empty());

    // Deleting a photo that is not there succeeds and does nothing, but a bad name is still
    // rejected.
    EXPECT_EQ(call("delete_photo", {{"memoId", 3}, {"name", "nothing.png"}}), nullptr);
    EXPECT_EQ(call("delete_photo", {{"memoId", 3}, {"name", "../x.png"}}), "error: 写真のファイル名が不正です");
}

TEST_F(PhotoCommands, DeletingAPagesPhotosEmptiesAndRemovesItsFolder) {
    test::writeBytes(page(4) / "1.png", "a");
    test::writeBytes(page(4) / "2.jpg", "b");
    test::writeBytes(page(4) / "notes.txt", "c");
    EXPECT_EQ(call("delete_memo_photos", {{"memoId", 4}}), nullptr);
    EXPECT_FALSE(fs::exists(page(4)));
    // Every regular file is moved, `notes.txt` included, and not only files with a photo
    // extension.
    EXPECT_EQ(test::namesIn(photos / "_deleted"),
              (std::set<std::string>{"memo-4-1.png", "memo-4-2.jpg", "memo-4-notes.txt"}));

    // A subfolder stays, and so does the page's folder.
    test::writeBytes(page(5) / "1.png", "a");
    test::writeBytes(page(5) / "sub/x.png", "b");
    EXPECT_EQ(call("delete_memo_photos", {{"memoId", 5}}), nullptr);
    // The subfolder is not moved, so the page folder is not empty and stays in place.
    EXPECT_EQ(test::namesIn(page(5)), std::set<std::string>{"sub"});
    // A page with no photo folder is not an error.
    EXPECT_EQ(call("delete_memo_photos", {{"memoId", 99}}), nullptr);
}

TEST_F(PhotoCommands, AMoveThatCannotRenameCopiesAndDeletes) {
    TS_NEEDS_SYMLINKS;
    // The trash on another file system, as far as rename is concerned: /dev/shm is a tmpfs.
    const fs::path elsewhere = fs::path("/dev/shm") / temp.path().filename();
    if (!fs::is_directory("/dev/shm")) GTEST_SKIP() << "no /dev/shm";
    fs::create_directories(elsewhere);
    fs::create_directories(photos);
    fs::create_directory_symlink(elsewhere, photos / "_deleted");
    test::writeBytes(page(7) / "1.png", "moved by copy");
    // The answer is the same as for a rename: the copy holds the bytes and the source is gone.
    EXPECT_EQ(call("delete_photo", {{"memoId", 7}, {"name", "1.png"}}), nullptr);
    EXPECT_EQ(test::readBytes(elsewhere / "memo-7-1.png"), "moved by copy");
    EXPECT_FALSE(fs::exists(page(7) / "1.png"));
    fs::remove_all(elsewhere);
}

TEST_F(PhotoCommands, ReadingAPickedImage) {
    test::writeBytes(temp / "photo.JPEG", "jpeg");
    test::writeBytes(temp / "x.png", "not really a png");
    test::writeBytes(temp / "a.webp", "w");
    test::writeBytes(temp / ".png", "x");
    test::writeBytes(temp / "empty.png", "");
    // One byte over the limit that `limit.png` sits exactly at.
    test::writeBytes(temp / "big.png", std::string(12582913, 'x'));
    test::writeBytes(temp / "limit.png", std::string(12582912, 'x'));
    const std::pair<fs::path, Json> cases[] = {
        {temp / "photo.JPEG", {{"data", base64Encode("jpeg")}, {"mime", "image/jpeg"}}},
        {temp / "x.png", {{"data", base64Encode("not really a png")}, {"mime", "image/png"}}},
        {temp / "a.webp", {{"data", "dw=="}, {"mime", "image/webp"}}},
        {temp / ".png", "error: 対応していない画像形式です"},
        {temp / "photo.gif", "error: 対応していない画像形式です"},
        {temp / "photo.", "error: 対応していない画像形式です"},
        {temp / "noext", "error: 対応していない画像形式です"},
        {temp / "empty.png", "error: 画像が空です"},
        {temp / "big.png", "error: 画像が大きすぎます"},
        {temp / "missing.png", "error: 画像を読み込めませんでした: No such file or directory (os error 2)"},
        {temp.path(), "error: 対応していない画像形式です"},
        {std::string("/etc/passwd\0.png", 16), "error: 画像を読み込めませんでした: file name contained an unexpected NUL byte"},
    };
    for (const auto& [path, answer] : cases) EXPECT_EQ(call("read_image_file", {{"path", path.string()}}), answer) << path;
    // 12582912 bytes is exactly divisible by 3, so the base64 text is 12582912 / 3 × 4 = 16777216
    // characters, with no padding.
    EXPECT_EQ(call("read_image_file", {{"path", (temp / "limit.png").string()}})["data"].get<std::string>().size(),
              12582912u / 3 * 4);
    fs::create_directory(temp / "folder.png");
    // A folder with a photo extension passes the format check and fails on the read.
    EXPECT_EQ(call("read_image_file", {{"path", (temp / "folder.png").string()}}),
              "error: 画像を読み込めませんでした: Is a directory (os error 21)");
}

TEST_F(PhotoCommands, PhotosRootIsCreatedAndAnswered) {
    // Asking for the root creates it as well as answering its path.
    EXPECT_EQ(call("photos_root"), photos.string());
    EXPECT_TRUE(fs::is_directory(photos));
}

}  // namespace
}  // namespace ts
