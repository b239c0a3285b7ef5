// Atomic replacement on Windows: the temporary file is flushed
// (FlushFileBuffers), given the target's attributes (hidden, archive...), and
// renamed over the target by MoveFileExW with write-through, one rename that
// leaves the old file or the new one. (ReplaceFileW would keep more of the
// old file, but is not one step everywhere: Wine moves the old file away
// before moving the new one in, and a crash between leaves neither.) The
// temporary file is opened without delete sharing, which is how leftover
// clean-up tells a write in flight.
#include "core/atomic_file.h"

#include <io.h>

#include <cerrno>
#include <fcntl.h>

#include "core/command_error.h"
#include "core/temp_file_name.h"
#include "core/temp_leftovers.h"
#include "core/utf8_path.h"
#include "platform/windows/win_text.h"

namespace ts {
namespace fs = std::filesystem;
namespace {

HANDLE handleOf(int fd) { return reinterpret_cast<HANDLE>(_get_osfhandle(fd)); }

// The file a write to `path` would really change: a symbolic link is
// followed to what it names; anything else is taken as it is.
fs::path resolveLinks(const fs::path& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) return path;
    win::Handle h(CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!h) return path;  // a dangling link: the write creates the file in its place
    std::wstring final(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetFinalPathNameByHandleW(h.get(), final.data(), static_cast<DWORD>(final.size()), 0);
        if (n == 0) throwOsError(win::lastErrno());
        if (n < final.size()) {
            final.resize(n);
            break;
        }
        final.resize(n + 1);
    }
    // "\\?\C:\..." as the system gives it; the plain form for everything else.
    if (final.rfind(L"\\\\?\\UNC\\", 0) == 0) final = L"\\\\" + final.substr(8);
    else if (final.rfind(L"\\\\?\\", 0) == 0) final = final.substr(4);
    return fs::path(final);
}

}  // namespace

AtomicFileWriter::AtomicFileWriter(const fs::path& target) : target_(resolveLinks(target)) {
    const DWORD attributes = GetFileAttributesW(target_.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        if (attributes & FILE_ATTRIBUTE_DIRECTORY) throwOsError(EISDIR);
        // Replacing would undo the user's protection.
        if (attributes & FILE_ATTRIBUTE_READONLY) throwOsError(EACCES);
    }
    // Leftovers of earlier writes to this file that were killed before the rename.
    removeTempLeftovers(target_);
    for (int attempt = 0; fd_ < 0; ++attempt) {
        temp_ = target_.parent_path() / pathFromUtf8(makeTempName(utf8FromPath(target_.filename())));
        // Others may read and write it, never delete it (see temp_leftovers.cc).
        HANDLE h = CreateFileW(temp_.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, CREATE_NEW,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE) {
            const DWORD error = GetLastError();
            if ((error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) && attempt <= 100) continue;
            temp_.clear();
            throwOsError(win::errnoOf(error));
        }
        fd_ = _open_osfhandle(reinterpret_cast<intptr_t>(h), _O_WRONLY | _O_BINARY);
        if (fd_ < 0) {
            CloseHandle(h);
            DeleteFileW(temp_.c_str());
            temp_.clear();
            throwOsError(EMFILE);
        }
    }
}

AtomicFileWriter::~AtomicFileWriter() {
    if (fd_ >= 0) _close(fd_);
    if (!temp_.empty()) DeleteFileW(temp_.c_str());
}

void AtomicFileWriter::fail(int errnum) {
    if (fd_ >= 0) _close(fd_);
    fd_ = -1;
    if (!temp_.empty()) DeleteFileW(temp_.c_str());
    temp_.clear();
    throwOsError(errnum);
}

void AtomicFileWriter::write(std::string_view bytes) {
    while (!bytes.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        DWORD written = 0;
        if (!WriteFile(handleOf(fd_), bytes.data(), chunk, &written, nullptr)) fail(win::lastErrno());
        bytes.remove_prefix(written);
    }
}

void AtomicFileWriter::commit() {
    if (!FlushFileBuffers(handleOf(fd_))) fail(win::lastErrno());
    const int fd = fd_;
    fd_ = -1;
    if (_close(fd) != 0) fail(errno);
    const DWORD attributes = GetFileAttributesW(target_.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && attributes != FILE_ATTRIBUTE_NORMAL)
        (void)SetFileAttributesW(temp_.c_str(), attributes);  // best effort, as the permission bits on Linux
    if (!MoveFileExW(temp_.c_str(), target_.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        fail(win::lastErrno());
    temp_.clear();
}

namespace {

struct Present {
    std::optional<std::string> bytes;  // nothing: no such file
    BY_HANDLE_FILE_INFORMATION id{};
};

Present readPresent(const fs::path& file) {
    Present out;
    win::Handle h(CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!h) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return out;
        throwOsError(win::errnoOf(error));
    }
    if (!GetFileInformationByHandle(h.get(), &out.id)) throwOsError(win::lastErrno());
    std::string bytes;
    char buf[65536];
    DWORD n = 0;
    while (ReadFile(h.get(), buf, sizeof buf, &n, nullptr) && n > 0) bytes.append(buf, n);
    out.bytes = std::move(bytes);
    return out;
}

// The same file (volume and file index) as the one read.
bool sameFile(const fs::path& path, const Present& read) {
    win::Handle h(CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    BY_HANDLE_FILE_INFORMATION now{};
    return h && GetFileInformationByHandle(h.get(), &now) && now.dwVolumeSerialNumber == read.id.dwVolumeSerialNumber &&
           now.nFileIndexHigh == read.id.nFileIndexHigh && now.nFileIndexLow == read.id.nFileIndexLow;
}

}  // namespace

// Windows has no swap of two names in one step: the target is read once the
// new content is on disk, and looked at again (same file?) just before the rename.
bool AtomicFileWriter::commitIfUnchanged(const StillExpected& unchanged) {
    if (!FlushFileBuffers(handleOf(fd_))) fail(win::lastErrno());
    const int fd = fd_;
    fd_ = -1;
    if (_close(fd) != 0) fail(errno);
    const auto drop = [this] {
        DeleteFileW(temp_.c_str());
        temp_.clear();
        return false;
    };
    Present read;
    try {
        read = readPresent(target_);
    } catch (...) {
        drop();
        throw;
    }
    if (!unchanged(read.bytes)) return drop();
    if (!read.bytes) {
        // Without MOVEFILE_REPLACE_EXISTING: a file created meanwhile is kept.
        if (MoveFileExW(temp_.c_str(), target_.c_str(), MOVEFILE_WRITE_THROUGH)) {
            temp_.clear();
            return true;
        }
        const DWORD error = GetLastError();
        if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS) return drop();
        fail(win::errnoOf(error));
    }
    if (!sameFile(target_, read)) return drop();
    const DWORD attributes = GetFileAttributesW(target_.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && attributes != FILE_ATTRIBUTE_NORMAL)
        (void)SetFileAttributesW(temp_.c_str(), attributes);
    if (!MoveFileExW(temp_.c_str(), target_.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        fail(win::lastErrno());
    temp_.clear();
    return true;
}

bool writeFileAtomicIf(const fs::path& target, std::string_view bytes, const StillExpected& unchanged) {
    AtomicFileWriter writer(target);
    writer.write(bytes);
    return writer.commitIfUnchanged(unchanged);
}

void writeFileAtomic(const fs::path& target, std::string_view bytes) {
    AtomicFileWriter writer(target);
    writer.write(bytes);
    writer.commit();
}

}  // namespace ts
