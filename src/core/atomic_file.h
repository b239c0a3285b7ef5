// Replacing a user file so that a crash, a power cut or a full disk at any
// moment leaves either the old content or the new one, never a mix.
//
// The bytes go to a temporary file beside the target (same folder, so the
// final rename stays on one file system), are flushed to disk, and the
// temporary file is renamed over the target. A symlinked target is followed,
// so the link itself survives; an existing target keeps its permission bits
// and a target the user cannot write stays unwritten. On failure the
// temporary file is removed and the system message is thrown.
#pragma once
#include <filesystem>
#include <string_view>

namespace ts {

// Throws CommandError(osErrorMessage(...)) on failure.
void writeFileAtomic(const std::filesystem::path& target, std::string_view bytes);

// The same, for content that arrives in pieces. Nothing is visible at the
// target until commit(); destroying an uncommitted writer discards it.
class AtomicFileWriter {
public:
    explicit AtomicFileWriter(const std::filesystem::path& target);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    void write(std::string_view bytes);
    void commit();

    // Where the content waits until commit(), for content that another
    // writer puts there (the web engine writing a download).
    const std::filesystem::path& tempPath() const { return temp_; }

private:
    [[noreturn]] void fail(int errnum);

    std::filesystem::path target_;  // symlinks resolved
    std::filesystem::path temp_;
    int fd_ = -1;
};

}  // namespace ts
