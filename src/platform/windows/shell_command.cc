#include "platform/shell_command.h"

#include <windows.h>

#include "platform/windows/win_text.h"

namespace ts {

ProcessSpec shellCommand(const std::string& line) {
    // The interpreter of the system folder, never one that PATH or the
    // working directory offers.
    wchar_t system[MAX_PATH];
    const UINT n = GetSystemDirectoryW(system, MAX_PATH);
    ProcessSpec spec;
    spec.program = win::toUtf8(std::wstring_view(system, n < MAX_PATH ? n : 0)) + "\\cmd.exe";
    spec.args = {"/C", line};
    spec.verbatimArgs = true;  // cmd parses its line itself
    return spec;
}

std::string shellQuoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

}  // namespace ts
