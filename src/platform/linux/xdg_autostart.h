// Autostart through an XDG autostart entry, <config>/autostart/tessarindo.desktop.
// The entry counts as enabled when the file exists and does not switch
// itself off (Hidden=true or X-GNOME-Autostart-enabled=false).
#pragma once
#include <filesystem>

#include "platform/autostart.h"

namespace ts {

class XdgAutostart : public Autostart {
public:
    // The user's configuration folder and the running executable.
    XdgAutostart();
    XdgAutostart(std::filesystem::path configDir, std::filesystem::path executable);

    bool isEnabled() override;
    // Writes the entry atomically, replacing any earlier one.
    void enable() override;
    // Removes the entry; an absent entry is fine.
    void disable() override;

    const std::filesystem::path& entryPath() const { return entry_; }

private:
    std::filesystem::path entry_;
    std::filesystem::path executable_;
};

}  // namespace ts
