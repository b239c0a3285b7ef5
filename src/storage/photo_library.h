// The photos of memo pages: one folder per page under D/photos, named
// "memo-{memoId}", and the trash D/photos/_deleted. Names given to this class
// are already checked (photo_names.h); every failure is thrown as
// CommandError with the system message.
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace ts {

class PhotoLibrary {
public:
    // Milliseconds since 1970-01-01T00:00:00 UTC.
    using Clock = std::function<long long()>;
    static long long systemMillis();

    explicit PhotoLibrary(std::filesystem::path dataDir, Clock clock = systemMillis)
        : root_(std::move(dataDir) / "photos"), clock_(std::move(clock)) {}

    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path pageFolder(std::uint32_t memoId) const;

    // The page's photos: regular files with a photo extension (any case), in
    // ascending byte order of their names. No folder, no photos.
    std::vector<std::string> list(std::uint32_t memoId) const;

    std::string load(std::uint32_t memoId, const std::string& name) const;

    // Stores the bytes as "{stamp}.{ext}" ("{stamp}-{n}.{ext}" when taken),
    // stamp being the clock's time (0 before 1970); answers the name.
    std::string save(std::uint32_t memoId, std::string_view bytes, const std::string& lowerExt) const;

    // Moves the photo to the trash as "memo-{memoId}-{name}"; a missing photo is fine.
    void remove(std::uint32_t memoId, const std::string& name) const;

    // Moves every regular file of the page's folder to the trash, in listing
    // order, stopping at the first failure, then removes the folder if empty.
    void removeAll(std::uint32_t memoId) const;

private:
    std::filesystem::path trash() const { return root_ / "_deleted"; }

    std::filesystem::path root_;
    Clock clock_;
};

}  // namespace ts
