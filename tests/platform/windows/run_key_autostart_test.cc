// Autostart through a Run key of the test's own under HKEY_CURRENT_USER.
#include "platform/windows/run_key_autostart.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

namespace ts {
namespace {

TEST(RunKeyAutostart, EnableWritesTheQuotedExecutableAndDisableRemovesIt) {
    const std::wstring key = L"Software\\Tessarindo test " + std::to_wstring(GetCurrentProcessId()) + L"\\Run";
    RunKeyAutostart autostart(key, L"C:\\Program Files\\Tessarindo\\tessarindo.exe");
    EXPECT_FALSE(autostart.isEnabled());
    autostart.disable();  // nothing there: fine

    autostart.enable();
    autostart.enable();  // again: still one value
    EXPECT_TRUE(autostart.isEnabled());
    wchar_t value[512];
    // RegGetValueW takes the buffer size in bytes, not characters, so sizeof gives 1024 for these
    // 512 wide characters.
    DWORD size = sizeof value;
    ASSERT_EQ(RegGetValueW(HKEY_CURRENT_USER, key.c_str(), L"Tessarindo", RRF_RT_REG_SZ, nullptr, value, &size),
              ERROR_SUCCESS);
    // The stored value is the executable path wrapped in double quotes, which keeps the space in
    // "Program Files" from splitting it.
    EXPECT_EQ(std::wstring(value), L"\"C:\\Program Files\\Tessarindo\\tessarindo.exe\"");

    autostart.disable();
    EXPECT_FALSE(autostart.isEnabled());
    RegDeleteTreeW(HKEY_CURRENT_USER, (L"Software\\Tessarindo test " + std::to_wstring(GetCurrentProcessId())).c_str());
}

}  // namespace
}  // namespace ts
