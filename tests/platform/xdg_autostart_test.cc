/*
 * Runs XdgAutostart against a temporary config folder: enable writes autostart/tessarindo.desktop,
 * isEnabled reads it back, and disable removes it. Each test gets its own TempDir, with home and
 * config derived from it, so the user's real config is never touched. The cases cover how the
 * executable path is escaped on the Exec line, entries switched off by their keys, system errors
 * surfacing as CommandError text, and the default folder and executable.
 */
#include "platform/linux/xdg_autostart.h"

#include <glib.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "core/command_error.h"
#include "support/temp_dir.h"

namespace ts {
namespace {

// Members are initialised in declaration order, so tmp must come first: home and config are both
// derived from its path.
class XdgAutostartTest : public ::testing::Test {
protected:
    test::TempDir tmp;
    std::filesystem::path home = tmp.path();
    std::filesystem::path config = home / ".config";
    static std::string read(const std::filesystem::path& p) { return test::readBytes(p); }
};

TEST_F(XdgAutostartTest, EnableWritesAnEntryThatStartsTheProgram) {
    const std::pair<std::string, std::string> cases[] = {
        {"/usr/bin/tessarindo", "Exec=/usr/bin/tessarindo"},
        {"/opt/My Apps/tessarindo", "Exec=\"/opt/My Apps/tessarindo\""},
        {"/opt/a$b\\c/100%/t", "Exec=\"/opt/a\\\\$b\\\\\\\\c/100%%/t\""},
        {"/opt/100%/t", "Exec=/opt/100%%/t"},
    };
    for (const auto& [exe, execLine] : cases) {
        SCOPED_TRACE(exe);
        // Each case starts with no entry because the previous case ended by disabling it.
        XdgAutostart autostart(config, exe);
        EXPECT_FALSE(autostart.isEnabled());
        autostart.enable();
        EXPECT_TRUE(autostart.isEnabled());
        EXPECT_EQ(read(config / "autostart/tessarindo.desktop"),
                  "[Desktop Entry]\nType=Application\nName=Tessarindo\n" + execLine +
                      "\nIcon=tessarindo\nTerminal=false\nX-GNOME-Autostart-enabled=true\n");
        // The directory listing after the second enable shows that the entry was replaced and no
        // temporary file was left beside it.
        autostart.enable();  // again: replaced, nothing left beside it
        std::vector<std::string> files;
        for (const auto& e : std::filesystem::directory_iterator(config / "autostart"))
            files.push_back(e.path().filename());
        EXPECT_EQ(files, std::vector<std::string>{"tessarindo.desktop"});
        autostart.disable();
        EXPECT_FALSE(autostart.isEnabled());
        EXPECT_FALSE(std::filesystem::exists(config / "autostart/tessarindo.desktop"));
        // Disabling when the entry is already gone does not throw.
        autostart.disable();  // already off: fine
    }
}

TEST_F(XdgAutostartTest, AnEntrySwitchedOffCountsAsDisabled) {
    XdgAutostart autostart(config, "/usr/bin/tessarindo");
    std::filesystem::create_directories(config / "autostart");
    // Either key alone makes an existing entry count as off. The enable after the loop overwrites
    // the entry, so it counts as on again.
    for (const char* off : {"Hidden=true", "X-GNOME-Autostart-enabled=false"}) {
        std::ofstream(config / "autostart/tessarindo.desktop")
            << "[Desktop Entry]\nType=Application\nExec=/usr/bin/tessarindo\n" << off << "\n";
        EXPECT_FALSE(autostart.isEnabled()) << off;
    }
    autostart.enable();
    EXPECT_TRUE(autostart.isEnabled());
}

TEST_F(XdgAutostartTest, SystemFailuresAreReportedAndLeaveNothingBehind) {
    XdgAutostart autostart(config, "/usr/bin/tessarindo");
    // Returns the CommandError text, or "succeeded" if the operation returned normally.
    auto message = [](auto op) {
        try {
            op();
        } catch (const CommandError& e) {
            return std::string(e.what());
        }
        return std::string("succeeded");
    };

    // The entry's place is taken by a folder: nothing can be renamed over it
    // or removed, and the temporary file goes.
    std::filesystem::create_directories(config / "autostart/tessarindo.desktop/inside");
    // The text follows the form "<strerror> (os error <errno>)": 21 here, 20 below.
    EXPECT_EQ(message([&] { autostart.enable(); }), "Is a directory (os error 21)");
    EXPECT_EQ(message([&] { autostart.disable(); }), "Is a directory (os error 21)");
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(config / "autostart"))
        files.push_back(e.path().filename());
    // Only the blocking folder remains, so the failed enable removed its temporary file.
    EXPECT_EQ(files, std::vector<std::string>{"tessarindo.desktop"});

    // The autostart folder cannot be made.
    std::filesystem::remove_all(config / "autostart");
    // A regular file named autostart stops the folder from being created, which gives ENOTDIR.
    std::ofstream(config / "autostart") << "a file";
    EXPECT_EQ(message([&] { autostart.enable(); }), "Not a directory (os error 20)");
    // isEnabled still answers false rather than throwing when the path is blocked.
    EXPECT_FALSE(autostart.isEnabled());
}

TEST_F(XdgAutostartTest, DefaultsToTheUserConfigFolderAndThisExecutable) {
    // The default instance is only asked for its path and never enabled, so the real user config
    // is left alone.
    XdgAutostart autostart;
    EXPECT_EQ(autostart.entryPath(),
              std::filesystem::path(g_get_user_config_dir()) / "autostart/tessarindo.desktop");
    // /proc/self/exe is the running test binary. The entry written under the test config must name
    // it unquoted on the Exec line, since the build path is expected to need no escaping.
    XdgAutostart here(config, std::filesystem::read_symlink("/proc/self/exe"));
    here.enable();
    EXPECT_NE(read(here.entryPath()).find("\nExec=" + std::filesystem::read_symlink("/proc/self/exe").string() + "\n"),
              std::string::npos);
}

}  // namespace
}  // namespace ts
