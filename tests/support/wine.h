// For the Windows build of the tests: whether they run under Wine rather than
// on Windows itself, and skips that name what a case needs and Windows (or
// Wine) does not have. Every skip says why; none is silent.
#pragma once
#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>

namespace ts::test {

inline bool underWine() {
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

}  // namespace ts::test

#define TS_SKIP_ON_WINDOWS(why) GTEST_SKIP() << why
#else
#define TS_SKIP_ON_WINDOWS(why) static_cast<void>(0)
#endif

#define TS_NEEDS_SYMLINKS                                                                                     \
    TS_SKIP_ON_WINDOWS("symbolic links: MinGW's std::filesystem::create_symlink is not implemented for Windows, " \
                       "and making links there needs a privilege most users lack")
#define TS_NEEDS_PERMISSION_BITS \
    TS_SKIP_ON_WINDOWS("POSIX permission bits and a non-root user: Windows has neither (its read-only attribute is tested instead)")
