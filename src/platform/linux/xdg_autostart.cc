/*
 * Manages a desktop-entry file in the user's autostart directory that launches the running
 * executable. enable() writes the entry atomically and disable() deletes it. isEnabled() reports
 * true when the file exists and has no line that turns it off.
 */
#include "platform/linux/xdg_autostart.h"

#include <glib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>

#include "core/atomic_file.h"
#include "core/command_error.h"

namespace ts {
namespace {

// The Exec value for a program path with no arguments: quoted when it holds
// a character the desktop-entry format reserves, then string-escaped.
std::string execValue(const std::string& path) {
    // A line break would end the Exec line early, so such paths are refused.
    if (path.find_first_of("\n\r") != std::string::npos)
        throw CommandError("the program's path cannot be written into an autostart entry");
    bool quote = path.find_first_of(" \t\"'\\><~|&;$*?#()`") != std::string::npos;
    std::string arg;
    for (char c : path) {
        // Inside double quotes only these four characters need a backslash. Example: /a b$ becomes
        // "/a b\$" after quoting, then "/a b\\$" in the file after string escaping.
        if (quote && (c == '"' || c == '`' || c == '$' || c == '\\')) arg += '\\';
        arg += c;
    }
    if (quote) arg = '"' + arg + '"';
    std::string value;
    for (char c : arg) {
        if (c == '\\') value += '\\';  // string escaping comes before quoting
        if (c == '%') value += '%';    // field codes start with %
        value += c;
    }
    return value;
}

std::filesystem::path runningExecutable() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) throwOsError(ec.value());
    return exe;
}

}  // namespace

XdgAutostart::XdgAutostart() : XdgAutostart(g_get_user_config_dir(), runningExecutable()) {}

XdgAutostart::XdgAutostart(std::filesystem::path configDir, std::filesystem::path executable)
    : entry_(std::move(configDir) / "autostart" / "tessarindo.desktop"),
      executable_(std::move(executable)) {}

bool XdgAutostart::isEnabled() {
    struct stat st;
    // A missing file or a missing directory on the path means disabled; other stat errors are
    // thrown.
    if (stat(entry_.c_str(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return false;
        throwOsError(errno);
    }
    std::ifstream in(entry_);
    if (!in) throwOsError(errno ? errno : EIO);
    std::string line;
    while (std::getline(in, line)) {
        // Only exact lines count, so "Hidden = true" or trailing spaces leave the entry enabled.
        if (line == "Hidden=true" || line == "X-GNOME-Autostart-enabled=false") return false;
    }
    if (in.bad()) throwOsError(EIO);
    return true;
}

void XdgAutostart::enable() {
    std::ostringstream entry;
    entry << "[Desktop Entry]\n"
          << "Type=Application\n"
          << "Name=Tessarindo\n"
          << "Exec=" << execValue(executable_.string()) << "\n"
          << "Icon=tessarindo\n"
          << "Terminal=false\n"
          << "X-GNOME-Autostart-enabled=true\n";
    std::error_code ec;
    // The autostart directory may not exist yet in a fresh config directory, so it is created
    // first.
    std::filesystem::create_directories(entry_.parent_path(), ec);
    if (ec) throwOsError(ec.value());
    writeFileAtomic(entry_, entry.str());
}

void XdgAutostart::disable() {
    // Removing an entry that does not exist is not an error, so disable() can be called
    // repeatedly.
    if (unlink(entry_.c_str()) != 0 && errno != ENOENT && errno != ENOTDIR) throwOsError(errno);
}

}  // namespace ts
