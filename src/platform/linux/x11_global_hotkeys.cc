/*
 * Implements global hotkeys with passive key grabs on the root window of a private X connection.
 * registerShortcut turns a key name into a keycode, and the modifiers into a mask built from the
 * server's modifier map. It then grabs every lock variant and records the grab. A GLib source on
 * the connection feeds events to handle(), which finds the grab by keycode and mask, filters
 * auto-repeat and runs the callback. Grab calls run inside an error trap and a server round trip,
 * so refusals surface as exceptions.
 */
#include "platform/linux/x11_global_hotkeys.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <glib.h>

#include <cstdlib>
#include <map>
#include <vector>

namespace ts {
namespace {

// Maps A–Z to lower-case letter keysyms, 0–9 to digit keysyms and F1–F24 to function keysyms;
// anything else not in the table is NoSymbol. The name must equal "F" plus the parsed number, so
// "F01" and "F2x" are rejected.
KeySym keysymFor(const std::string& key) {
    static const std::map<std::string, KeySym> named = {
        {"Space", XK_space},       {"Enter", XK_Return},          {"Tab", XK_Tab},
        {"Escape", XK_Escape},     {"Backspace", XK_BackSpace},   {"Delete", XK_Delete},
        {"Insert", XK_Insert},     {"Home", XK_Home},             {"End", XK_End},
        {"PageUp", XK_Page_Up},    {"PageDown", XK_Page_Down},    {"Up", XK_Up},
        {"Down", XK_Down},         {"Left", XK_Left},             {"Right", XK_Right},
        {"`", XK_grave},           {"-", XK_minus},               {"=", XK_equal},
        {"[", XK_bracketleft},     {"]", XK_bracketright},        {";", XK_semicolon},
        {"'", XK_apostrophe},      {",", XK_comma},               {".", XK_period},
        {"/", XK_slash},           {"\\", XK_backslash},
    };
    if (auto found = named.find(key); found != named.end()) return found->second;
    if (key.size() == 1 && key[0] >= 'A' && key[0] <= 'Z') return XK_a + (key[0] - 'A');
    if (key.size() == 1 && key[0] >= '0' && key[0] <= '9') return XK_0 + (key[0] - '0');
    if (key.size() >= 2 && key[0] == 'F') {
        int n = std::atoi(key.c_str() + 1);
        if (n >= 1 && n <= 24 && key == "F" + std::to_string(n)) return XK_F1 + (n - 1);
    }
    return NoSymbol;
}

// The first X error seen while trapping; Xlib reports errors through one
// process-wide handler, so the trap swaps it in only around a sync.
int trappedError = 0;
// Keeps only the first error code, so later failing variants do not hide it.
int trapError(Display*, XErrorEvent* error) {
    if (trappedError == 0) trappedError = error->error_code;
    return 0;
}

// One registered combination; down and lastPress exist only for repeat filtering.
struct Grab {
    Shortcut shortcut;
    KeyCode code = 0;
    unsigned mask = 0;
    std::function<void()> onPress;
    bool down = false;
    Time lastPress = 0;
};

// Presses of a held key repeat every few tens of milliseconds; a press this
// soon after the last one while no release came in between is a repeat. The
// window also keeps a lost release from swallowing later presses for good.
constexpr Time kRepeatWindowMs = 1000;

}  // namespace

struct X11GlobalHotkeys::Impl {
    Display* display = nullptr;
    Window root = 0;
    // Defaults used when the modifier map names no Alt or Super key.
    unsigned altMask = Mod1Mask;
    unsigned superMask = Mod4Mask;
    unsigned numLockMask = 0;
    std::vector<Grab> grabs;
    GSource* source = nullptr;

    unsigned maskOf(unsigned modifiers) const {
        unsigned mask = 0;
        if (modifiers & Shortcut::Ctrl) mask |= ControlMask;
        if (modifiers & Shortcut::Shift) mask |= ShiftMask;
        if (modifiers & Shortcut::Alt) mask |= altMask;
        if (modifiers & Shortcut::Super) mask |= superMask;
        return mask;
    }

    // Grab combinations covering the CapsLock and NumLock states: two without a NumLock modifier,
    // four with one, so a shortcut holds two or four server grabs.
    std::vector<unsigned> lockVariants() const {
        std::vector<unsigned> variants = {0, LockMask};
        if (numLockMask) variants.insert(variants.end(), {numLockMask, numLockMask | LockMask});
        return variants;
    }

    void readModifierMasks() {
        XModifierKeymap* map = XGetModifierMapping(display);
        if (!map) return;
        bool altFound = false, superFound = false;
        // Scans Mod1 to Mod5 and reads each key's first keysym. The first modifier holding an Alt
        // or Super key wins, while NumLock takes the last one seen.
        for (int mod = Mod1MapIndex; mod <= Mod5MapIndex; ++mod) {
            for (int k = 0; k < map->max_keypermod; ++k) {
                KeyCode code = map->modifiermap[mod * map->max_keypermod + k];
                if (!code) continue;
                KeySym sym = XkbKeycodeToKeysym(display, code, 0, 0);
                unsigned bit = 1u << mod;
                if (sym == XK_Num_Lock) numLockMask = bit;
                if ((sym == XK_Alt_L || sym == XK_Alt_R) && !altFound) altMask = bit, altFound = true;
                if ((sym == XK_Super_L || sym == XK_Super_R) && !superFound)
                    superMask = bit, superFound = true;
            }
        }
        XFreeModifiermap(map);
    }

    // Grabs or ungrabs every lock variant and waits for the server's verdict:
    // the first X error code, or 0.
    int applyGrab(KeyCode code, unsigned mask, bool grab) {
        // The first sync flushes earlier requests so their errors land outside the trap.
        XSync(display, False);
        trappedError = 0;
        auto previous = XSetErrorHandler(trapError);
        for (unsigned variant : lockVariants()) {
            if (grab)
                XGrabKey(display, code, mask | variant, root, False, GrabModeAsync, GrabModeAsync);
            else
                XUngrabKey(display, code, mask | variant, root);
        }
        // Waits until the server has answered every grab, so each error has reached the trap
        // before the old handler is restored.
        XSync(display, False);
        XSetErrorHandler(previous);
        return trappedError;
    }

    Grab* find(KeyCode code, unsigned mask) {
        for (Grab& g : grabs)
            if (g.code == code && g.mask == mask) return &g;
        return nullptr;
    }

    void handle(const XEvent& event) {
        if (event.type != KeyPress && event.type != KeyRelease) return;
        const XKeyEvent& key = event.xkey;
        // Lock bits are masked out here, so presses match grabs whatever the CapsLock or NumLock
        // state.
        unsigned mask = key.state & (ControlMask | ShiftMask | altMask | superMask);
        if (event.type == KeyRelease) {
            // A release clears down for every grab on the keycode, whatever modifiers are still
            // held.
            for (Grab& g : grabs)
                if (g.code == key.keycode) g.down = false;
            return;
        }
        Grab* grab = find(static_cast<KeyCode>(key.keycode), mask);
        if (!grab) return;
        // Example: a press at 5000 ms and another at 5030 ms with no release is a repeat; a press
        // after 6000 ms or after a release fires again. Time is unsigned, so a clock wrap gives a
        // large difference and counts as a new press.
        bool repeat = grab->down && key.time - grab->lastPress < kRepeatWindowMs;
        grab->down = true;
        grab->lastPress = key.time;
        if (repeat) return;
        // The callback may register or unregister shortcuts, moving `grabs`.
        std::function<void()> onPress = grab->onPress;
        if (onPress) onPress();
    }

    void dispatchPending() {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            handle(event);
        }
    }
};

namespace {

// Watches the connection the way GDK does: events may already sit in Xlib's
// queue without the socket being readable, so both are checked.
struct XSource {
    GSource base;
    Display* display;
    X11GlobalHotkeys::Impl* impl;
};

// Reports ready without polling when Xlib already holds queued events, and sets no timeout.
gboolean xPrepare(GSource* source, gint* timeout) {
    *timeout = -1;
    return XPending(reinterpret_cast<XSource*>(source)->display) > 0;
}

gboolean xCheck(GSource* source) {
    return XPending(reinterpret_cast<XSource*>(source)->display) > 0;
}

// Drains every queued event each time and keeps the source attached.
gboolean xDispatch(GSource* source, GSourceFunc, gpointer) {
    reinterpret_cast<XSource*>(source)->impl->dispatchPending();
    return G_SOURCE_CONTINUE;
}

GSourceFuncs xSourceFuncs = {xPrepare, xCheck, xDispatch, nullptr, nullptr, nullptr};

}  // namespace

X11GlobalHotkeys::X11GlobalHotkeys(const std::string& displayName) : impl_(std::make_unique<Impl>()) {
    impl_->display = XOpenDisplay(displayName.empty() ? nullptr : displayName.c_str());
    if (!impl_->display)
        throw HotkeyError("cannot open the X display \"" + displayName + "\" for global hotkeys");
    impl_->root = DefaultRootWindow(impl_->display);
    Bool supported = False;
    // Detectable auto-repeat asks the server to leave out the releases between repeats, so a held
    // key keeps down set; whether the server supports it is not checked.
    XkbSetDetectableAutoRepeat(impl_->display, True, &supported);
    impl_->readModifierMasks();
    // Selects no events on the root; key events still arrive through the grabs.
    XSelectInput(impl_->display, impl_->root, 0);

    impl_->source = g_source_new(&xSourceFuncs, sizeof(XSource));
    auto* xsource = reinterpret_cast<XSource*>(impl_->source);
    xsource->display = impl_->display;
    // The source keeps a raw pointer to Impl, so the destructor destroys the source before the
    // connection closes.
    xsource->impl = impl_.get();
    g_source_add_unix_fd(impl_->source, ConnectionNumber(impl_->display), G_IO_IN);
    g_source_attach(impl_->source, nullptr);
}

X11GlobalHotkeys::~X11GlobalHotkeys() {
    g_source_destroy(impl_->source);
    g_source_unref(impl_->source);
    // Closing the connection releases every grab it holds.
    XCloseDisplay(impl_->display);
}

void X11GlobalHotkeys::registerShortcut(const Shortcut& shortcut, std::function<void()> onPress,
                                        const ShortcutPurpose&) {
    const std::string text = shortcutText(shortcut);
    KeySym sym = keysymFor(shortcut.key);
    // Keycode 0 means the keyboard has no key for the keysym; an unknown name takes the same path.
    KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(impl_->display, sym);
    if (!code) throw HotkeyError("no key on this keyboard gives " + text);
    unsigned mask = impl_->maskOf(shortcut.modifiers);
    if (impl_->find(code, mask)) throw HotkeyError(text + " is already registered by this program");

    int error = impl_->applyGrab(code, mask, true);
    if (error != 0) {
        // Some lock variants may have been granted; give them back.
        impl_->applyGrab(code, mask, false);
        if (error == BadAccess) throw HotkeyError(text + " is already taken by another program");
        throw HotkeyError(text + " was refused by the X server (error " + std::to_string(error) + ")");
    }
    // Recorded only after every variant was granted; down and lastPress start cleared.
    impl_->grabs.push_back({shortcut, code, mask, std::move(onPress)});
}

// Matches by the stored Shortcut, not the keycode; an unknown shortcut is ignored and ungrab
// errors are not reported.
void X11GlobalHotkeys::unregisterShortcut(const Shortcut& shortcut) {
    for (auto it = impl_->grabs.begin(); it != impl_->grabs.end(); ++it) {
        if (it->shortcut == shortcut) {
            impl_->applyGrab(it->code, it->mask, false);
            impl_->grabs.erase(it);
            return;
        }
    }
}

// XSync makes the round trip, so every earlier event sits in Xlib's queue before the drain.
void X11GlobalHotkeys::sync() {
    XSync(impl_->display, False);
    impl_->dispatchPending();
}

}  // namespace ts
