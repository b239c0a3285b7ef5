/*
 * Wraps POSIX calls for reading, listing, creating, renaming and removing files, and turns errno
 * into a CommandError through throwOsError. Each function opens and closes its own descriptor or
 * folder handle. copyFileAtomic streams the source through an AtomicFileWriter and calls commit
 * only after every chunk has been written.
 */
#include "storage/file_ops.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

#include "core/atomic_file.h"
#include "core/command_error.h"

namespace ts {
namespace fs = std::filesystem;

std::string readFile(const fs::path& path, std::size_t stopAfter) {
    // O_NONBLOCK keeps the open of a FIFO that has no writer from blocking; reads from it then end
    // on EAGAIN.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) throwOsError(errno);
    std::string out;
    struct stat st {};
    // The size is only a reservation hint; a non-regular file, or one that reports size 0, is read
    // without it.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
        out.reserve(std::min<std::size_t>(static_cast<std::size_t>(st.st_size), stopAfter) + 1);
    char buf[65536];
    // The test comes before each read, so reading stops after the first read that goes past the
    // limit. With stopAfter 10 and a 100 KB file, one read returns up to 65536 bytes, and the
    // caller can see that the limit was passed.
    while (out.size() <= stopAfter) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        // EAGAIN means a non-blocking source has nothing more right now; whatever has arrived so
        // far is returned.
        if (n == 0 || (n < 0 && errno == EAGAIN)) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            // errno is saved first because close may overwrite it.
            const int err = errno;
            ::close(fd);
            throwOsError(err);
        }
        out.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return out;
}

void createDirectories(const fs::path& path) {
    // Mode 0777 is narrowed by the process umask.
    if (path.empty() || ::mkdir(path.c_str(), 0777) == 0) return;
    int err = errno;
    // ENOENT means a parent is missing, so the parents are created first and mkdir is retried
    // once. For "a/b/c" with only "a" present, "a/b" is created and then "c".
    if (err == ENOENT) {
        const fs::path parent = path.parent_path();
        // The recursion stops at a root such as "/", whose parent is itself.
        if (!parent.empty() && parent != path) {
            createDirectories(parent);
            if (::mkdir(path.c_str(), 0777) == 0) return;
            err = errno;
        }
    }
    if (err == EEXIST) {
        // Something is there: a folder is fine; otherwise say what it really is
        // (a symlink loop, a dangling link, a file) rather than "File exists".
        struct stat st {};
        // stat follows links, so a dangling link gives ENOENT; it is reported as EEXIST because
        // the name is taken.
        if (::stat(path.c_str(), &st) != 0) throwOsError(errno == ENOENT ? EEXIST : errno);
        if (S_ISDIR(st.st_mode)) return;
        throwOsError(ENOTDIR);
    }
    throwOsError(err);
}

bool nameTaken(const fs::path& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

bool pathExists(const fs::path& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

void removeFile(const fs::path& path) {
    if (::unlink(path.c_str()) != 0) throwOsError(errno);
}

// Any refusal, including a move across file systems, is only reported as false; errno is not
// thrown.
bool renameFile(const fs::path& from, const fs::path& to) { return ::rename(from.c_str(), to.c_str()) == 0; }

// A failure, including a folder that is not empty, is ignored.
void removeFolderIfEmpty(const fs::path& path) { (void)::rmdir(path.c_str()); }

void copyFileAtomic(const fs::path& from, const fs::path& to) {
    const int fd = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throwOsError(errno);
    try {
        AtomicFileWriter writer(to);
        char buf[65536];
        for (;;) {
            const ssize_t n = ::read(fd, buf, sizeof buf);
            if (n == 0) break;
            if (n < 0) {
                if (errno == EINTR) continue;
                throwOsError(errno);
            }
            writer.write(std::string_view(buf, static_cast<std::size_t>(n)));
        }
        writer.commit();
    } catch (...) {
        ::close(fd);
        throw;
    }
    ::close(fd);
}

std::vector<DirEntry> listFolder(const fs::path& dir) {
    // The handle is closed by closedir on every exit, including a throw from inside the loop.
    std::unique_ptr<DIR, int (*)(DIR*)> handle(::opendir(dir.c_str()), ::closedir);
    if (!handle) throwOsError(errno);
    std::vector<DirEntry> entries;
    for (;;) {
        // errno is cleared so that a null readdir can tell the end of the folder (errno still 0)
        // from a read error.
        errno = 0;
        const dirent* entry = ::readdir(handle.get());
        if (!entry) {
            if (errno != 0) throwOsError(errno);
            break;
        }
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        struct stat st {};
        // Flags 0 make fstatat follow symlinks relative to the open folder; a failed stat counts
        // as not a regular file.
        const bool regular = ::fstatat(::dirfd(handle.get()), entry->d_name, &st, 0) == 0 && S_ISREG(st.st_mode);
        entries.push_back({name, regular});
    }
    return entries;
}

void requireNoNul(const std::string& path) {
    if (path.find('\0') != std::string::npos) throw CommandError("file name contained an unexpected NUL byte");
}

}  // namespace ts
