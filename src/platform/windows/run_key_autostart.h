// Autostart through the user's Run key: the value "Tessarindo" under
// HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Run holds the
// quoted path of the executable. The entry counts as enabled while the value
// is there.
#pragma once
#include <filesystem>
#include <string>

#include "platform/autostart.h"

namespace ts {

class RunKeyAutostart : public Autostart {
public:
    // The user's Run key and the running executable.
    RunKeyAutostart();
    // `runKey` is a key path under HKEY_CURRENT_USER.
    RunKeyAutostart(std::wstring runKey, std::filesystem::path executable);

    bool isEnabled() override;
    // Writes the value, replacing any earlier one.
    void enable() override;
    // Removes the value; an absent value is fine.
    void disable() override;

private:
    std::wstring runKey_;
    std::filesystem::path executable_;
};

}  // namespace ts
