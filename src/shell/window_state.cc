/*
 * Reads and writes the window-state file as a JSON object keyed by window label. An entry is kept
 * only when every field has the right type and range, so a damaged file loses only the entries it
 * damaged. Writing builds the whole object afresh and hands it to an atomic file write.
 */
#include "shell/window_state.h"

#include <glib.h>

#include <fstream>
#include <iterator>

#include "core/atomic_file.h"
#include "core/command_error.h"
#include "core/json.h"
#include "shell/app_identity.h"

namespace ts::shell {
namespace {

bool readInt(const Json& j, const char* key, int& out) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number_integer()) return false;
    const auto v = it->get<long long>();
    // Bounds the stored value before narrowing to int, so 5000000000 is refused here rather than
    // wrapping.
    if (v < -1000000 || v > 1000000) return false;
    out = static_cast<int>(v);
    return true;
}

bool readBool(const Json& j, const char* key, bool& out) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_boolean()) return false;
    out = it->get<bool>();
    return true;
}

}  // namespace

std::filesystem::path windowStateFile() {
    return std::filesystem::path(g_get_user_config_dir()) / kAppId / ".window-state.json";
}

WindowStates readWindowStates(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {};
    // With the last argument false, a parse error yields a discarded value instead of throwing,
    // which the is_object check then turns into no entries.
    const Json doc = Json::parse(std::istreambuf_iterator<char>(in), {}, nullptr, false);
    WindowStates states;
    if (!doc.is_object()) return states;
    for (const auto& [label, entry] : doc.items()) {
        WindowGeometry g;
        if (entry.is_object() && readInt(entry, "x", g.x) && readInt(entry, "y", g.y) &&
            readInt(entry, "width", g.width) && readInt(entry, "height", g.height) && g.width > 0 && g.height > 0 &&
            readBool(entry, "maximized", g.maximized) && readBool(entry, "visible", g.visible))
            states[label] = g;
    }
    return states;
}

void writeWindowStates(const std::filesystem::path& file, const WindowStates& states) {
    Json doc = Json::object();
    for (const auto& [label, g] : states)
        doc[label] = {{"x", g.x},         {"y", g.y},
                      {"width", g.width}, {"height", g.height},
                      {"maximized", g.maximized}, {"visible", g.visible}};
    std::error_code ec;
    // create_directories treats an existing folder as success, so only a real failure throws.
    std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) throw CommandError(osErrorMessage(ec.value()));
    writeFileAtomic(file, doc.dump(2) + "\n");
}

}  // namespace ts::shell
