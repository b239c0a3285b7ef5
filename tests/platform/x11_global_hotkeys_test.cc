// Grabs on a private Xvfb server; xdotool plays the user.
#include "platform/linux/x11_global_hotkeys.h"

#include <gtest/gtest.h>  // before Xlib, whose macros clash with it

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <glib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <vector>

namespace ts {
namespace {

pid_t xvfbPid = 0;
std::string displayName;

int spawn(const std::vector<std::string>& argv) {
    pid_t pid = fork();
    if (pid == 0) {
        int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        if (!displayName.empty()) setenv("DISPLAY", displayName.c_str(), 1);
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    return pid;
}

int run(const std::vector<std::string>& argv) {
    int status = 0;
    waitpid(spawn(argv), &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int firstError = 0;
int recordError(Display*, XErrorEvent* e) {
    if (!firstError) firstError = e->error_code;
    return 0;
}

// Another X client grabbing a combination; the X error code, or 0.
int grabElsewhere(Display* other, KeySym sym, unsigned mask) {
    firstError = 0;
    auto previous = XSetErrorHandler(recordError);
    XGrabKey(other, XKeysymToKeycode(other, sym), mask, DefaultRootWindow(other), False,
             GrabModeAsync, GrabModeAsync);
    XSync(other, False);
    XSetErrorHandler(previous);
    return firstError;
}

class X11GlobalHotkeysTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (access("/usr/bin/Xvfb", X_OK) != 0) return;
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        // Xvfb picks a free display number and writes it to the pipe once ready.
        xvfbPid = spawn({"/usr/bin/Xvfb", "-displayfd", std::to_string(fds[1]), "-nolisten", "tcp", "-noreset",
                         "-screen", "0", "640x480x24"});
        close(fds[1]);
        std::string number;
        char c;
        while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        ASSERT_FALSE(number.empty()) << "Xvfb did not start";
        displayName = ":" + number;
    }

    static void TearDownTestSuite() {
        if (xvfbPid > 0) {
            kill(xvfbPid, SIGTERM);
            waitpid(xvfbPid, nullptr, 0);
        }
        displayName.clear();
    }

    void SetUp() override {
        if (access("/usr/bin/Xvfb", X_OK) != 0) GTEST_SKIP() << "Xvfb is not installed";
        hotkeys = std::make_unique<X11GlobalHotkeys>(displayName);
        other = XOpenDisplay(displayName.c_str());
        ASSERT_NE(other, nullptr);
    }

    void TearDown() override {
        if (other) XCloseDisplay(other);
        hotkeys.reset();
    }

    // Runs the default main context, as the program does, until `done`.
    bool runUntil(const std::function<bool()>& done) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            while (g_main_context_iteration(nullptr, FALSE)) {
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }

    std::string registerError(const Shortcut& s) {
        try {
            hotkeys->registerShortcut(s, [] {});
        } catch (const HotkeyError& e) {
            return e.what();
        }
        return "";
    }

    std::unique_ptr<X11GlobalHotkeys> hotkeys;
    Display* other = nullptr;
};

constexpr unsigned kCtrlShift = Shortcut::Ctrl | Shortcut::Shift;

TEST_F(X11GlobalHotkeysTest, OnePressPerKeystrokeWhateverTheLocks) {
    struct Case {
        Shortcut shortcut;
        std::string keys;  // as xdotool spells them
        std::string lock;  // toggled on before, off after
    };
    const Case cases[] = {
        {{kCtrlShift, "K"}, "ctrl+shift+k", ""},
        {{kCtrlShift, "K"}, "ctrl+shift+k", "Caps_Lock"},
        {{kCtrlShift, "K"}, "ctrl+shift+k", "Num_Lock"},
        {{kCtrlShift, "Space"}, "ctrl+shift+space", ""},
        {{Shortcut::Alt | Shortcut::Super, "F5"}, "alt+super+F5", ""},
        {{Shortcut::Ctrl, "/"}, "ctrl+slash", "Caps_Lock"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys + " " + c.lock);
        int presses = 0;
        hotkeys->registerShortcut(c.shortcut, [&] { ++presses; });
        if (!c.lock.empty()) ASSERT_EQ(run({"xdotool", "key", c.lock}), 0);
        ASSERT_EQ(run({"xdotool", "key", c.keys}), 0);
        EXPECT_TRUE(runUntil([&] { return presses > 0; }));
        hotkeys->sync();
        EXPECT_EQ(presses, 1);
        if (!c.lock.empty()) ASSERT_EQ(run({"xdotool", "key", c.lock}), 0);
        hotkeys->unregisterShortcut(c.shortcut);
    }
}

TEST_F(X11GlobalHotkeysTest, RefusesWhatThisProgramAlreadyHolds) {
    Shortcut s{kCtrlShift, "J"};
    EXPECT_EQ(registerError(s), "");
    EXPECT_EQ(registerError(s), "Ctrl+Shift+J is already registered by this program");
    hotkeys->unregisterShortcut(s);
    EXPECT_EQ(registerError(s), "");
}

TEST_F(X11GlobalHotkeysTest, RefusesWhatAnotherClientHoldsAndKeepsNothing) {
    ASSERT_EQ(grabElsewhere(other, XK_m, ControlMask | ShiftMask), 0);
    EXPECT_EQ(registerError({kCtrlShift, "M"}), "Ctrl+Shift+M is already taken by another program");
    // None of the lock variants stayed grabbed by the refused registration.
    EXPECT_EQ(grabElsewhere(other, XK_m, ControlMask | ShiftMask | LockMask), 0);
}

TEST_F(X11GlobalHotkeysTest, UnregisteringReleasesTheCombination) {
    Shortcut s{Shortcut::Alt, "F7"};
    ASSERT_EQ(registerError(s), "");
    EXPECT_EQ(grabElsewhere(other, XK_F7, Mod1Mask), BadAccess);
    hotkeys->unregisterShortcut(s);
    EXPECT_EQ(grabElsewhere(other, XK_F7, Mod1Mask), 0);
}

}  // namespace
}  // namespace ts
