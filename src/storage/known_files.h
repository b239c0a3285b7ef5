// What the program last knew each watched file to hold: the content it wrote
// itself, or the content it last reported as changed. A change report whose
// file still holds that content is the program's own write (or one already
// reported) and is dropped. Only a hash of the content is kept.
//
// Threading: any thread; calls are serialised inside.
#pragma once
#include <cstddef>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string_view>

namespace ts {

class KnownFiles {
public:
    void wrote(const std::filesystem::path& file, std::string_view bytes);
    void removed(const std::filesystem::path& file);

    // False when `content` (nothing: no such file) is what is known of the
    // file; otherwise remembers it as known and answers true.
    bool changed(const std::filesystem::path& file, const std::optional<std::string_view>& content);

private:
    using Hash = std::optional<std::size_t>;  // nothing: the file is absent
    static std::filesystem::path key(const std::filesystem::path& file);

    std::mutex mutex_;
    std::map<std::filesystem::path, Hash> known_;
};

}  // namespace ts
