// Grabs on a private Xvfb server; xdotool plays the user.
#include "platform/linux/x11_global_hotkeys.h"

#include <gtest/gtest.h>  // before Xlib, whose macros clash with it

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <glib.h>

#include <chrono>
#include <thread>
#include <vector>

#include "xvfb_server.h"

namespace ts {
namespace {

// Builds a null-terminated argv. The strings of the initializer list live until the call returns,
// so their c_str pointers stay valid while runOnTestDisplay copies them.
int run(std::initializer_list<std::string> words) {
    std::vector<const char*> argv;
    for (const auto& w : words) argv.push_back(w.c_str());
    argv.push_back(nullptr);
    return runOnTestDisplay(argv.data());
}

// Holds only the first X error since grabElsewhere reset it. Installing recordError keeps Xlib's
// default handler, which ends the process, from running.
int firstError = 0;
int recordError(Display*, XErrorEvent* e) {
    if (!firstError) firstError = e->error_code;
    return 0;
}

// Another X client grabbing a combination; the X error code, or 0.
int grabElsewhere(Display* other, KeySym sym, unsigned mask) {
    firstError = 0;
    // The error handler is process-wide, so it is swapped in only around this one grab and the
    // previous handler is put back afterwards.
    auto previous = XSetErrorHandler(recordError);
    XGrabKey(other, XKeysymToKeycode(other, sym), mask, DefaultRootWindow(other), False,
             GrabModeAsync, GrabModeAsync);
    // XSync waits for the server to answer. An error from XGrabKey, such as BadAccess when the
    // combination is already grabbed, therefore reaches recordError before the handler is
    // restored.
    XSync(other, False);
    XSetErrorHandler(previous);
    return firstError;
}

class X11GlobalHotkeysTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (testDisplay().empty()) GTEST_SKIP() << "Xvfb is not installed";
        hotkeys = std::make_unique<X11GlobalHotkeys>(testDisplay());
        // A second, independent connection to the same server, standing for another program that
        // competes for the same grabs.
        other = XOpenDisplay(testDisplay().c_str());
        ASSERT_NE(other, nullptr);
    }

    void TearDown() override {
        if (other) XCloseDisplay(other);
        hotkeys.reset();
    }

    // Runs the default main context, as the program does, until `done`.
    bool runUntil(const std::function<bool()>& done) {
        // Drains every pending event of the default main context without blocking, then sleeps 5
        // ms. It gives up and returns false once 10 seconds have passed without `done` becoming
        // true.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            while (g_main_context_iteration(nullptr, FALSE)) {
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }

    // Returns an empty string when registration succeeds, otherwise the HotkeyError message. The
    // registered callback does nothing.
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

// The X masks used below with this shortcut are ControlMask | ShiftMask, and Mod1Mask for Alt.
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
    // The first three cases register the same Ctrl+Shift+K. This only works because each iteration
    // unregisters its shortcut at the end.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys + " " + c.lock);
        int presses = 0;
        hotkeys->registerShortcut(c.shortcut, [&] { ++presses; });
        // With Caps Lock or Num Lock on, the key event carries an extra modifier bit, so the
        // registration has to match that variant as well. The lock is toggled off again after the
        // press, so the next case starts from a clean state.
        if (!c.lock.empty()) {
            ASSERT_EQ(run({"xdotool", "key", c.lock}), 0);
        }
        ASSERT_EQ(run({"xdotool", "key", c.keys}), 0);
        EXPECT_TRUE(runUntil([&] { return presses > 0; }));
        // The count is checked again after sync(), once the first callback has run, so that a
        // keystroke delivered twice, for example once per lock-variant grab, would show up as 2.
        hotkeys->sync();
        EXPECT_EQ(presses, 1);
        if (!c.lock.empty()) {
            ASSERT_EQ(run({"xdotool", "key", c.lock}), 0);
        }
        hotkeys->unregisterShortcut(c.shortcut);
    }
}

TEST_F(X11GlobalHotkeysTest, RefusesWhatThisProgramAlreadyHolds) {
    Shortcut s{kCtrlShift, "J"};
    EXPECT_EQ(registerError(s), "");
    // A second registration of the same Shortcut is refused, with a message that spells the
    // shortcut as Ctrl+Shift+J.
    EXPECT_EQ(registerError(s), "Ctrl+Shift+J is already registered by this program");
    hotkeys->unregisterShortcut(s);
    EXPECT_EQ(registerError(s), "");
}

TEST_F(X11GlobalHotkeysTest, RefusesWhatAnotherClientHoldsAndKeepsNothing) {
    // The other client must win this grab (error 0) before the program tries to register the same
    // combination.
    ASSERT_EQ(grabElsewhere(other, XK_m, ControlMask | ShiftMask), 0);
    EXPECT_EQ(registerError({kCtrlShift, "M"}), "Ctrl+Shift+M is already taken by another program");
    // None of the lock variants stayed grabbed by the refused registration.
    EXPECT_EQ(grabElsewhere(other, XK_m, ControlMask | ShiftMask | LockMask), 0);
}

TEST_F(X11GlobalHotkeysTest, UnregisteringReleasesTheCombination) {
    Shortcut s{Shortcut::Alt, "F7"};
    ASSERT_EQ(registerError(s), "");
    // BadAccess for the other client proves that registering the shortcut really grabbed Alt+F7 on
    // the server.
    EXPECT_EQ(grabElsewhere(other, XK_F7, Mod1Mask), BadAccess);
    hotkeys->unregisterShortcut(s);
    // After unregistering, the same grab from the other client succeeds.
    EXPECT_EQ(grabElsewhere(other, XK_F7, Mod1Mask), 0);
}

}  // namespace
}  // namespace ts
