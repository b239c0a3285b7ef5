/*
 * Keeps the registered quick shortcut under a mutex and swaps it through GlobalHotkeys in a fixed
 * order: parse, unregister the old shortcut, then register the new one. When the service refuses
 * the new one, the old one is registered again before CommandError is thrown.
 */
#include "control/quick_hotkey.h"

#include <utility>

#include "control/accelerator.h"
#include "core/command_error.h"

namespace ts {

std::optional<Shortcut> QuickHotkey::current() const {
    std::lock_guard lock(mutex_);
    return shortcut_;
}

void QuickHotkey::replace(GlobalHotkeys& hotkeys, const std::string& accelerator,
                          const std::function<void()>& onPress, const ShortcutPurpose& purpose) {
    Shortcut wanted;
    try {
        wanted = parseAccelerator(accelerator);
    } catch (const AcceleratorError& e) {
        throw CommandError(std::string("キーの指定を解釈できません: ") + e.what());
    }

    // owner_ names the thread already inside replace. If that same thread comes in again through a
    // registration callback, locking the non-recursive mutex would deadlock, so the call fails
    // here instead.
    if (owner_.load() == std::this_thread::get_id()) throw CommandError("内部状態を取得できません");
    std::lock_guard lock(mutex_);
    owner_ = std::this_thread::get_id();
    // Declared after the lock, so it is destroyed first: owner_ is cleared on every exit,
    // including the early return and thrown errors, before the mutex is released.
    struct ClearOwner {
        std::atomic<std::thread::id>& owner;
        ~ClearOwner() { owner = std::thread::id(); }
    } clearOwner{owner_};

    if (shortcut_ == wanted) return;

    // shortcut_ is emptied before any service call, so when both registrations are refused,
    // current() reports no shortcut.
    std::optional<Shortcut> previous = std::exchange(shortcut_, std::nullopt);
    if (previous) {
        try {
            hotkeys.unregisterShortcut(*previous);
        } catch (const HotkeyError&) {
            // Whatever the service says, the old shortcut is no longer ours.
        }
    }
    try {
        hotkeys.registerShortcut(wanted, onPress, purpose);
        shortcut_ = wanted;
    } catch (const HotkeyError& refusal) {
        if (previous) {
            try {
                hotkeys.registerShortcut(*previous, onPress, purpose);
                shortcut_ = previous;
            } catch (const HotkeyError&) {
                // Both refused: no quick shortcut until a later one succeeds.
            }
        }
        throw CommandError(std::string("このキーは他のアプリが使用中の可能性があります (") +
                           refusal.what() + ")");
    }
}

}  // namespace ts
