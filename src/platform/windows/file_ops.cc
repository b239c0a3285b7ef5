// The storage commands' file operations through the wide Win32 calls, so that
// any name the user gives works whatever the ANSI code page.
#include "storage/file_ops.h"

#include <cerrno>

#include "core/atomic_file.h"
#include "core/command_error.h"
#include "core/utf8_path.h"
#include "platform/windows/win_text.h"

namespace ts {
namespace fs = std::filesystem;
namespace {

// Other handles may read, write, rename or delete a file while these functions hold it open.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

win::Handle openForReading(const fs::path& path) {
    win::Handle h(CreateFileW(path.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING, 0, nullptr));
    if (!h) {
        const DWORD error = GetLastError();
        // Opening a folder for reading fails with access denied; the folder check turns that into
        // EISDIR.
        throwOsError(error == ERROR_ACCESS_DENIED && fs::is_directory(path) ? EISDIR : win::errnoOf(error));
    }
    return h;
}

// Follows links, as stat() does.
bool leadsSomewhere(const fs::path& path, DWORD* attributes = nullptr) {
    // FILE_FLAG_BACKUP_SEMANTICS lets this open folders too; without it every folder would count
    // as leading nowhere.
    win::Handle h(CreateFileW(path.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!h) return false;
    BY_HANDLE_FILE_INFORMATION info{};
    // When the information cannot be read the attributes come out as 0, so the target is then
    // taken as a file, not a folder.
    if (attributes) *attributes = GetFileInformationByHandle(h.get(), &info) ? info.dwFileAttributes : 0;
    return true;
}

}  // namespace

// Reads until the end or until more than stopAfter bytes are held, so a caller can tell an
// oversized file; whole 64 KiB chunks are kept, so with stopAfter 10 a 20-byte file comes back
// with all 20 bytes.
std::string readFile(const fs::path& path, std::size_t stopAfter) {
    const win::Handle h = openForReading(path);
    std::string out;
    LARGE_INTEGER size{};
    if (GetFileSizeEx(h.get(), &size) && size.QuadPart > 0)
        out.reserve(std::min<std::size_t>(static_cast<std::size_t>(size.QuadPart), stopAfter) + 1);
    char buf[65536];
    while (out.size() <= stopAfter) {
        DWORD n = 0;
        if (!ReadFile(h.get(), buf, sizeof buf, &n, nullptr)) {
            const DWORD error = GetLastError();
            if (error == ERROR_BROKEN_PIPE) break;  // a pipe's writer has gone: its end
            throwOsError(win::errnoOf(error));
        }
        if (n == 0) break;
        out.append(buf, n);
    }
    return out;
}

void createDirectories(const fs::path& path) {
    // An empty path counts as already there.
    if (path.empty() || CreateDirectoryW(path.c_str(), nullptr)) return;
    DWORD error = GetLastError();
    // A missing parent: the parents are made first, recursively, then this folder is tried once
    // more.
    if (error == ERROR_PATH_NOT_FOUND) {
        const fs::path parent = path.parent_path();
        // parent != path stops the recursion at a root whose parent is itself.
        if (!parent.empty() && parent != path) {
            createDirectories(parent);
            if (CreateDirectoryW(path.c_str(), nullptr)) return;
            error = GetLastError();
        }
    }
    // Each of these errors may mean something already holds the name, so what is there is looked
    // at before choosing the error.
    if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS || error == ERROR_ACCESS_DENIED) {
        // Something is there: a folder is fine; otherwise say what it really is.
        DWORD attributes = 0;
        if (leadsSomewhere(path, &attributes)) {
            if (attributes & FILE_ATTRIBUTE_DIRECTORY) return;
            throwOsError(ENOTDIR);
        }
        // Nothing reachable is there: a plain access denial stays EACCES, the other two become
        // EEXIST.
        if (error == ERROR_ACCESS_DENIED) throwOsError(EACCES);
        throwOsError(EEXIST);
    }
    throwOsError(win::errnoOf(error));
}

// nameTaken sees the name itself, a dangling link included; pathExists follows links to what they
// name.
bool nameTaken(const fs::path& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

bool pathExists(const fs::path& path) { return leadsSomewhere(path); }

void removeFile(const fs::path& path) {
    if (DeleteFileW(path.c_str())) return;
    const DWORD error = GetLastError();
    // The attributes are read after the failure to find out why the delete was refused.
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (error == ERROR_ACCESS_DENIED && attributes != INVALID_FILE_ATTRIBUTES) {
        if (attributes & FILE_ATTRIBUTE_DIRECTORY) throwOsError(EISDIR);
        // As on Linux, a file's own write protection does not keep it from
        // being deleted; the folder's permissions decide.
        if ((attributes & FILE_ATTRIBUTE_READONLY) &&
            SetFileAttributesW(path.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY)) {
            if (DeleteFileW(path.c_str())) return;
            const DWORD again = GetLastError();
            SetFileAttributesW(path.c_str(), attributes);
            throwOsError(win::errnoOf(again));
        }
    }
    throwOsError(win::errnoOf(error));
}

// Returns false on failure without an errno; an existing target is replaced.
bool renameFile(const fs::path& from, const fs::path& to) {
    return MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
}

// Any failure, a folder that still holds entries included, is ignored.
void removeFolderIfEmpty(const fs::path& path) { (void)RemoveDirectoryW(path.c_str()); }

// The source goes in 64 KiB chunks into the writer's temporary file, so the target changes only at
// commit; an exception before that leaves the target as it was and the writer's destructor deletes
// the temporary.
void copyFileAtomic(const fs::path& from, const fs::path& to) {
    const win::Handle h = openForReading(from);
    AtomicFileWriter writer(to);
    char buf[65536];
    for (;;) {
        DWORD n = 0;
        if (!ReadFile(h.get(), buf, sizeof buf, &n, nullptr)) throwOsError(win::lastErrno());
        if (n == 0) break;
        writer.write(std::string_view(buf, n));
    }
    writer.commit();
}

std::vector<DirEntry> listFolder(const fs::path& dir) {
    WIN32_FIND_DATAW entry{};
    HANDLE find = FindFirstFileW((dir / L"*").c_str(), &entry);
    if (find == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        // ERROR_FILE_NOT_FOUND from the first search means the pattern matched nothing, not that
        // the folder is missing.
        if (error == ERROR_FILE_NOT_FOUND) return {};  // no entries at all
        // A path that names a file gives ERROR_DIRECTORY, or path-not-found on a name that exists;
        // both are reported as ENOTDIR.
        throwOsError(error == ERROR_DIRECTORY || (error == ERROR_PATH_NOT_FOUND && nameTaken(dir))
                         ? ENOTDIR
                         : win::errnoOf(error));
    }
    std::vector<DirEntry> entries;
    do {
        const std::wstring name = entry.cFileName;
        if (name == L"." || name == L"..") continue;
        // Folders and devices are not regular; a reparse point is followed and is regular only
        // when it leads to something other than a folder, so a dangling link is not regular.
        bool regular = !(entry.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE));
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
            DWORD attributes = 0;
            regular = leadsSomewhere(dir / name, &attributes) && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
        }
        entries.push_back({win::toUtf8(name), regular});
    } while (FindNextFileW(find, &entry));
    // The error is taken before FindClose can change it; anything but ERROR_NO_MORE_FILES throws
    // instead of returning a partial list.
    const DWORD error = GetLastError();
    FindClose(find);
    if (error != ERROR_NO_MORE_FILES) throwOsError(win::errnoOf(error));
    return entries;
}

// A NUL inside the UTF-8 name would cut it short once it reaches the wide calls.
void requireNoNul(const std::string& path) {
    if (path.find('\0') != std::string::npos) throw CommandError("file name contained an unexpected NUL byte");
}

}  // namespace ts
