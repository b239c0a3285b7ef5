#include "core/atomic_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>

#include "core/command_error.h"
#include "core/temp_file_name.h"
#include "core/temp_leftovers.h"

namespace ts {
namespace fs = std::filesystem;
namespace {

constexpr int kMaxLinks = 40;  // as the kernel's own limit on link chains

// The file a write to `path` would really change: symlinks followed one by
// one, so a dangling link still names the file that is to be created.
fs::path resolveLinks(fs::path path) {
    for (int hops = 0; hops < kMaxLinks; ++hops) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
        std::error_code ec;
        fs::path link = fs::read_symlink(path, ec);
        if (ec) throwOsError(ec.value());
        path = link.is_absolute() ? link : path.parent_path() / link;
    }
    throwOsError(ELOOP);
}

}  // namespace

AtomicFileWriter::AtomicFileWriter(const fs::path& target) : target_(resolveLinks(target)) {
    struct stat st {};
    const bool exists = ::stat(target_.c_str(), &st) == 0;
    if (exists) {
        if (S_ISDIR(st.st_mode)) throwOsError(EISDIR);
        // Renaming would replace even a read-only file; keep the user's protection.
        if (::faccessat(AT_FDCWD, target_.c_str(), W_OK, AT_EACCESS) != 0) throwOsError(errno);
    }
    // Leftovers of earlier writes to this file that were killed before the rename.
    removeTempLeftovers(target_);
    for (int attempt = 0; fd_ < 0; ++attempt) {
        temp_ = target_.parent_path() / makeTempName(target_.filename().string());
        fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ < 0 && (errno != EEXIST || attempt > 100)) {
            const int err = errno;
            temp_.clear();
            throwOsError(err);
        }
    }
    // Marks the write as in flight, so that no clean-up takes the file as a
    // leftover; a file system without locks still takes the content.
    (void)::flock(fd_, LOCK_EX | LOCK_NB);
    // Best effort: a file system without permission bits still takes the content.
    if (exists) (void)::fchmod(fd_, st.st_mode & 07777);
}

AtomicFileWriter::~AtomicFileWriter() {
    if (fd_ >= 0) ::close(fd_);
    if (!temp_.empty()) ::unlink(temp_.c_str());
}

void AtomicFileWriter::fail(int errnum) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temp_.empty()) ::unlink(temp_.c_str());
    temp_.clear();
    throwOsError(errnum);
}

void AtomicFileWriter::write(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            fail(errno);
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

void AtomicFileWriter::flushAndClose() {
    if (::fsync(fd_) != 0) fail(errno);
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) fail(errno);
}

void AtomicFileWriter::syncFolder() const {
    // Make the rename itself durable; some file systems cannot sync a folder.
    fs::path dir = target_.parent_path();
    const int dirFd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        (void)::fsync(dirFd);
        ::close(dirFd);
    }
}

void AtomicFileWriter::discard() {
    ::unlink(temp_.c_str());
    temp_.clear();
}

void AtomicFileWriter::commit() {
    flushAndClose();
    if (::rename(temp_.c_str(), target_.c_str()) != 0) fail(errno);
    temp_.clear();
    syncFolder();
}

namespace {

struct Present {
    std::optional<std::string> bytes;  // nothing: no such file
    dev_t dev = 0;
    ino_t ino = 0;
    // Kept open until the swap is checked: while a file is open its inode
    // number cannot pass to a file written after it, so "same inode" stays
    // "same file".
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> held{nullptr, &std::fclose};
};

Present readPresent(const fs::path& file) {
    Present out;
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return out;
        throwOsError(errno);
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int err = errno;
        ::close(fd);
        throwOsError(err);
    }
    out.dev = st.st_dev;
    out.ino = st.st_ino;
    // Read through stdio: it retries interrupted reads itself.
    std::FILE* in = ::fdopen(fd, "rb");
    if (!in) {
        const int err = errno;
        ::close(fd);
        throwOsError(err);
    }
    std::string bytes;
    char buf[65536];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, in)) > 0;) bytes.append(buf, n);
    out.held.reset(in);
    if (std::ferror(in) != 0) throwOsError(errno);
    out.bytes = std::move(bytes);
    return out;
}

bool sameFile(const fs::path& path, const Present& read) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && st.st_dev == read.dev && st.st_ino == read.ino;
}

bool nameTakenByAnything(const fs::path& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

bool unsupported(int err) { return err == EINVAL || err == ENOSYS || err == EOPNOTSUPP; }

}  // namespace

bool AtomicFileWriter::commitIfUnchanged(const StillExpected& unchanged) {
    flushAndClose();
    Present read;
    try {
        read = readPresent(target_);
    } catch (...) {
        discard();
        throw;
    }
    if (!unchanged(read.bytes)) {
        discard();
        return false;
    }
    if (!read.bytes) {
        // Created by nobody else meanwhile, or refused.
        if (::renameat2(AT_FDCWD, temp_.c_str(), AT_FDCWD, target_.c_str(), RENAME_NOREPLACE) == 0) {
            temp_.clear();
            syncFolder();
            return true;
        }
        if (errno == EEXIST) {
            discard();
            return false;
        }
        if (!unsupported(errno)) fail(errno);
        if (nameTakenByAnything(target_)) {
            discard();
            return false;
        }
    } else {
        if (::renameat2(AT_FDCWD, temp_.c_str(), AT_FDCWD, target_.c_str(), RENAME_EXCHANGE) == 0) {
            // The temporary name now holds what the target held.
            if (sameFile(temp_, read)) {
                discard();
                syncFolder();
                return true;
            }
            // Replaced between the read and the swap: put the newer file back.
            (void)::renameat2(AT_FDCWD, temp_.c_str(), AT_FDCWD, target_.c_str(), RENAME_EXCHANGE);
            discard();
            return false;
        }
        if (!unsupported(errno)) fail(errno);
        // No swap on this file system: the narrowest check is a look just before the rename.
        if (!sameFile(target_, read)) {
            discard();
            return false;
        }
    }
    if (::rename(temp_.c_str(), target_.c_str()) != 0) fail(errno);
    temp_.clear();
    syncFolder();
    return true;
}

void writeFileAtomic(const fs::path& target, std::string_view bytes) {
    AtomicFileWriter writer(target);
    writer.write(bytes);
    writer.commit();
}

bool writeFileAtomicIf(const fs::path& target, std::string_view bytes, const StillExpected& unchanged) {
    AtomicFileWriter writer(target);
    writer.write(bytes);
    return writer.commitIfUnchanged(unchanged);
}

}  // namespace ts
