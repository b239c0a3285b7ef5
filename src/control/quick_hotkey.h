// The quick-input shortcut that is actually registered, or none, behind a
// mutex, and the registration that replaces it with rollback.
#pragma once
#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/global_hotkeys.h"

namespace ts {

class QuickHotkey {
public:
    std::optional<Shortcut> current() const;

    // Parses `accelerator` and makes it the registered quick shortcut, calling
    // onPress on each press. An equal shortcut is kept as it is. When the
    // service refuses the new one, the previous one is registered again; if
    // that is refused too, no quick shortcut is left.
    // Throws CommandError with one of:
    //   "キーの指定を解釈できません: {parse problem}"
    //   "内部状態を取得できません" (the state is busy: a registration called
    //     back into another one on the same thread, which would deadlock)
    //   "このキーは他のアプリが使用中の可能性があります ({refusal})"
    // `purpose` goes with every registration to the service.
    void replace(GlobalHotkeys& hotkeys, const std::string& accelerator,
                 const std::function<void()>& onPress, const ShortcutPurpose& purpose = {});

private:
    mutable std::mutex mutex_;
    std::atomic<std::thread::id> owner_;  // the thread inside replace(), if any
    std::optional<Shortcut> shortcut_;
};

}  // namespace ts
