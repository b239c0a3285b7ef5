/*
 * Turns autostart on and off by writing, querying and deleting a named string value under a key
 * below HKEY_CURRENT_USER. Key opens or creates that key for one call and closes it on scope exit.
 * A missing key is held as null, so isEnabled and disable read it as "not enabled" rather than
 * failing. Every other registry error becomes a CommandError carrying the system's message.
 */
#include "platform/windows/run_key_autostart.h"

#include "core/command_error.h"
#include "platform/windows/win_text.h"

namespace ts {
namespace {

constexpr const wchar_t* kValueName = L"Tessarindo";

[[noreturn]] void fail(LSTATUS status) { throw CommandError(win::systemMessage(static_cast<DWORD>(status))); }

// GetModuleFileNameW fills the whole buffer when the path is cut short, so a result equal to the
// size means try again with double the room: 260, then 520, and so on.
std::filesystem::path runningExecutable() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n == 0) fail(static_cast<LSTATUS>(GetLastError()));
        if (n < path.size()) return std::filesystem::path(path.substr(0, n));
        path.resize(path.size() * 2);
    }
}

class Key {
public:
    Key(const std::wstring& path, REGSAM access, bool create) {
        const LSTATUS status =
            create ? RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, access, nullptr, &key_, nullptr)
                   : RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, access, &key_);
        // Only a missing key is tolerated; it leaves key_ null for the caller to check.
        if (status == ERROR_FILE_NOT_FOUND) key_ = nullptr;
        else if (status != ERROR_SUCCESS) fail(status);
    }
    ~Key() {
        if (key_) RegCloseKey(key_);
    }
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;
    HKEY get() const { return key_; }

private:
    HKEY key_ = nullptr;
};

}  // namespace

RunKeyAutostart::RunKeyAutostart()
    : RunKeyAutostart(L"Software\\Microsoft\\Windows\\CurrentVersion\\Run", runningExecutable()) {}

RunKeyAutostart::RunKeyAutostart(std::wstring runKey, std::filesystem::path executable)
    : runKey_(std::move(runKey)), executable_(std::move(executable)) {}

bool RunKeyAutostart::isEnabled() {
    const Key key(runKey_, KEY_QUERY_VALUE, false);
    if (!key.get()) return false;
    const LSTATUS status = RegQueryValueExW(key.get(), kValueName, nullptr, nullptr, nullptr, nullptr);
    if (status == ERROR_FILE_NOT_FOUND) return false;
    if (status != ERROR_SUCCESS) fail(status);
    return true;
}

void RunKeyAutostart::enable() {
    const Key key(runKey_, KEY_SET_VALUE, true);
    // Quoted, so that a path with spaces is one program.
    const std::wstring command = L"\"" + executable_.native() + L"\"";
    // The size is in bytes and counts the terminating null: a 10-character command takes 22 bytes.
    const LSTATUS status = RegSetValueExW(key.get(), kValueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(command.c_str()),
                                          static_cast<DWORD>((command.size() + 1) * sizeof(wchar_t)));
    if (status != ERROR_SUCCESS) fail(status);
}

void RunKeyAutostart::disable() {
    // Opened without create, so disable never makes a key that was not there.
    const Key key(runKey_, KEY_SET_VALUE, false);
    if (!key.get()) return;
    const LSTATUS status = RegDeleteValueW(key.get(), kValueName);
    if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND) fail(status);
}

}  // namespace ts
