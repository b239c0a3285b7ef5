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
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace ts {

// Throws CommandError(osErrorMessage(...)) on failure.
void writeFileAtomic(const std::filesystem::path& target, std::string_view bytes);

// What a conditional replacement asks of the target's present bytes
// (nothing: no such file): true to go ahead.
using StillExpected = std::function<bool(const std::optional<std::string>& current)>;

// Replaces the target only while it holds what `unchanged` accepts; answers
// false, with the target untouched, otherwise (see commitIfUnchanged).
bool writeFileAtomicIf(const std::filesystem::path& target, std::string_view bytes, const StillExpected& unchanged);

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

    // commit(), only while the target still holds what `unchanged` accepts.
    // The target is read once the new content is on disk, and then swapped
    // with the new file in one step; the file swapped out must be the one
    // that was read, else it is swapped back. So another program's
    // replacement of the file at any moment is never written over unseen.
    // Answers false (the new content discarded) when refused.
    bool commitIfUnchanged(const StillExpected& unchanged);

    // Where the content waits until commit(), for content that another
    // writer puts there (the web engine writing a download).
    const std::filesystem::path& tempPath() const { return temp_; }

private:
    [[noreturn]] void fail(int errnum);
    void flushAndClose();
    void syncFolder() const;
    void discard();

    std::filesystem::path target_;  // symlinks resolved
    std::filesystem::path temp_;
    int fd_ = -1;
};

}  // namespace ts
