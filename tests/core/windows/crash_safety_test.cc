// An atomic write killed at any moment (TerminateProcess, as a crash or a
// power cut would stop it) leaves the old content or the new one, never a
// truncated or mixed file.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <random>
#include <thread>

#include "storage/test_files.h"

namespace ts {
namespace {
namespace fs = std::filesystem;

TEST(CrashSafetyWindows, KilledWritesLeaveOneWholeVersion) {
    test::TempDir dir;
    const fs::path target = dir / "tasks.yaml";
    constexpr int kSize = 4 << 20;  // large enough that a kill often lands mid-write
    test::writeBytes(target, std::string(kSize, 'a'));

    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    const fs::path helper = fs::path(self).parent_path() / TESSARINDO_ATOMIC_WRITER;
    std::mt19937 random(20250710);
    int sawNew = 0;
    for (int round = 0; round < 12; ++round) {
        std::wstring line = L"\"" + helper.native() + L"\" \"" + target.native() + L"\" " + std::to_wstring(kSize);
        STARTUPINFOW startup{sizeof startup};
        PROCESS_INFORMATION info{};
        ASSERT_TRUE(CreateProcessW(helper.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                                   &info));
        std::this_thread::sleep_for(std::chrono::milliseconds(50 + random() % 400));
        TerminateProcess(info.hProcess, 9);
        WaitForSingleObject(info.hProcess, INFINITE);
        CloseHandle(info.hThread);
        CloseHandle(info.hProcess);

        const std::string now = test::readBytes(target);
        ASSERT_EQ(now.size(), std::size_t(kSize)) << "round " << round;
        ASSERT_TRUE(now == std::string(kSize, 'a') || now == std::string(kSize, 'b')) << "round " << round;
        sawNew += now[0] == 'b';
    }
    // Only the target and at most the temporary files of killed writes are there.
    for (const auto& name : test::namesIn(dir.path()))
        EXPECT_TRUE(name == "tasks.yaml" || name.starts_with(".tasks.yaml.")) << name;
}

}  // namespace
}  // namespace ts
