// Leftover clean-up on Windows. A write in flight keeps its temporary file
// open without delete sharing, so opening it for deletion fails while the
// write lives; the file is then deleted through that very handle, so a file
// that took the name meanwhile is never the one removed.
#include "core/temp_leftovers.h"

#include <string>
#include <vector>

#include "core/temp_file_name.h"
#include "core/utf8_path.h"
#include "platform/windows/win_text.h"

namespace ts {
namespace fs = std::filesystem;
namespace {

// As on Linux: a write opens its file long before this much time has passed.
constexpr ULONGLONG kQuietSeconds = 60;
constexpr ULONGLONG kTicksPerSecond = 10'000'000;  // FILETIME counts 100 ns

ULONGLONG ticks(FILETIME t) { return (ULONGLONG(t.dwHighDateTime) << 32) | t.dwLowDateTime; }

void removeIfAbandoned(const fs::path& file) {
    win::Handle h(CreateFileW(file.c_str(), DELETE | FILE_READ_ATTRIBUTES, 0, nullptr, OPEN_EXISTING,
                              FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!h) return;  // in flight (sharing violation), gone, or not ours to remove
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(h.get(), &info)) return;
    if (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) return;
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    if (ticks(info.ftLastWriteTime) + kQuietSeconds * kTicksPerSecond > ticks(now)) return;
    FILE_DISPOSITION_INFO dispose{TRUE};
    (void)SetFileInformationByHandle(h.get(), FileDispositionInfo, &dispose, sizeof dispose);
}

void removeMatching(const fs::path& dir, const std::function<bool(std::string_view)>& isTarget) {
    const fs::path pattern = (dir.empty() ? fs::path(L".") : dir) / L"*";
    WIN32_FIND_DATAW entry{};
    HANDLE find = FindFirstFileW(pattern.c_str(), &entry);
    if (find == INVALID_HANDLE_VALUE) return;
    std::vector<std::wstring> found;
    do {
        const std::string name = win::toUtf8(entry.cFileName);
        const auto target = tempNameTarget(name);
        if (target && isTarget(*target)) found.emplace_back(entry.cFileName);
    } while (FindNextFileW(find, &entry));
    FindClose(find);
    for (const std::wstring& name : found) removeIfAbandoned((dir.empty() ? fs::path(L".") : dir) / name);
}

}  // namespace

void removeTempLeftovers(const fs::path& target) {
    std::string held = utf8FromPath(target.filename());
    held.resize(std::min(held.size(), kTempNameTargetBytes));  // as the temporary name holds it
    if (!held.empty()) removeMatching(target.parent_path(), [&held](std::string_view name) { return name == held; });
}

void removeTempLeftoversIn(const fs::path& dir, const std::function<bool(std::string_view)>& isTarget) {
    removeMatching(dir, isTarget);
}

}  // namespace ts
