// Command dispatch over the storage and photo commands, in a temporary base
// directory: a run of fuzzed commands with fuzzed arguments. Every failure
// must be a CommandError (any other exception escapes and is reported), a
// saved value must load back as itself, and no temporary file may remain.
#include <fuzzer/FuzzedDataProvider.h>
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/base64.h"
#include "core/command_error.h"
#include "core/command_registry.h"
#include "core/temp_file_name.h"
#include "core/utf8.h"
#include "storage/photo_commands.h"
#include "storage/storage_commands.h"

namespace {
namespace fs = std::filesystem;
using ts::Json;

// The base directory. The working directory stays where it is (libFuzzer
// reads its corpus through relative paths), so every path handed to a
// command is made absolute inside the base.
const fs::path& base() {
    static const fs::path dir = [] {
        char name[] = "/tmp/tessarindo-fuzz-XXXXXX";
        if (!::mkdtemp(name)) std::abort();
        std::atexit([] { std::error_code ec; fs::remove_all(base(), ec); });
        return fs::path(name);
    }();
    return dir;
}

const ts::CommandRegistry& registry() {
    static const ts::CommandRegistry commands = [] {
        ts::CommandRegistry r;
        ts::registerStorageCommands(r, [] { return base(); });
        ts::registerPhotoCommands(r, [] { return base(); });
        return r;
    }();
    return commands;
}

void clearBase() {
    for (const auto& entry : fs::directory_iterator(base())) fs::remove_all(entry.path());
}

// Fuzzed text with no way out of the base directory.
std::string localName(FuzzedDataProvider& in) {
    std::string name = in.ConsumeRandomLengthString(40);
    for (char& c : name)
        if (c == '/' || c == '\0') c = '_';
    return name == "." || name == ".." || name.empty() ? "x" : name;
}

Json jsonValue(FuzzedDataProvider& in) {
    const std::string text = in.ConsumeRandomLengthString(400);
    Json value = Json::parse(text, nullptr, false);
    return value.is_discarded() ? Json(text) : value;
}

// config.yaml may move the data directory; only to places inside the base.
Json confined(Json config, FuzzedDataProvider& in) {
    if (config.is_object() && config.contains("dataDir")) {
        const auto inside = [](const char* name) { return Json((base() / name).string()); };
        const Json choices[] = {"", 7, inside("d1"), inside("d2/sub"), inside("config.yaml"), inside("boards"), inside("")};
        config["dataDir"] = choices[in.ConsumeIntegralInRange<std::size_t>(0, std::size(choices) - 1)];
    }
    return config;
}

Json argument(const std::string& name, FuzzedDataProvider& in, const std::vector<std::string>& photos) {
    if (name == "id" || name == "memoId")
        return in.ConsumeBool() ? in.ConsumeIntegralInRange<std::uint32_t>(0, 3) : in.ConsumeIntegral<std::uint32_t>();
    if (name == "content") return in.ConsumeRandomLengthString(200);
    if (name == "name") {
        if (!photos.empty() && in.ConsumeBool()) return photos[in.ConsumeIntegralInRange<std::size_t>(0, photos.size() - 1)];
        return in.ConsumeRandomLengthString(40);
    }
    if (name == "data") return in.ConsumeBool() ? ts::base64Encode(in.ConsumeRandomLengthString(300)) : in.ConsumeRandomLengthString(40);
    if (name == "ext") {
        const char* exts[] = {"png", "JPG", "jpeg", "gif", "webp", "bmp", "txt", ""};
        return in.ConsumeBool() ? Json(exts[in.ConsumeIntegralInRange<std::size_t>(0, std::size(exts) - 1)])
                                : Json(in.ConsumeRandomLengthString(6));
    }
    if (name == "path") return (base() / localName(in)).string();
    if (name == "config") return confined(jsonValue(in), in);
    return jsonValue(in);  // tasks, index, sessions
}

// Says what went wrong, for the crash report, and stops.
[[noreturn]] void broken(const std::string& what, const Json& expected, const Json& got) {
    std::fprintf(stderr, "%s\nexpected: %s\ngot: %s\n", what.c_str(),
                 expected.dump(-1, ' ', false, Json::error_handler_t::replace).c_str(),
                 got.dump(-1, ' ', false, Json::error_handler_t::replace).c_str());
    __builtin_trap();
}

// A value that does not load back as it was saved.
void expectLoads(const std::string& command, const Json& expected) {
    const Json got = registry().find(command)->handler(ts::Args(Json::object()));
    if (got.dump() != expected.dump()) broken(command + " after saving", expected, got);
}

void noTemporaryFilesLeft() {
    for (auto it = fs::recursive_directory_iterator(base()); it != fs::recursive_directory_iterator(); ++it)
        if (ts::tempNameTarget(it->path().filename().string())) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    clearBase();
    const std::vector<std::string> names = registry().names();
    std::vector<std::string> photos;
    for (int step = 0; step < 12 && in.remaining_bytes() > 0; ++step) {
        const std::string name = names[in.ConsumeIntegralInRange<std::size_t>(0, names.size() - 1)];
        const ts::Command& command = *registry().find(name);
        Json args = Json::object();
        if (in.ConsumeIntegralInRange(0, 7) == 0) {
            args = jsonValue(in);  // whatever the document might send
        } else {
            for (const ts::ArgSpec& spec : command.args) args[spec.name] = argument(spec.name, in, photos);
        }
        if (ts::CommandRegistry::checkArgs(command, args)) continue;
        const Json& given = args.is_object() ? args : Json::object();
        Json result;
        try {
            result = command.handler(ts::Args(given));
        } catch (const ts::CommandError&) {
            continue;
        }
        if (name == "save_photo") {
            photos.push_back(result.get<std::string>());
            const ts::Command& load = *registry().find("load_photo");
            const Json back = load.handler(ts::Args(Json{{"memoId", given["memoId"]}, {"name", result}}));
            if (back != given["data"]) broken("load_photo after save_photo", given["data"], back);
        } else if (name == "save_board") {
            // A page that is not UTF-8 is loaded as "" by design.
            if (!ts::isValidUtf8(given["content"].get_ref<const std::string&>())) continue;
            bool found = false;
            const Json pages = registry().find("load_boards")->handler(ts::Args(Json::object()));
            for (const Json& page : pages) found = found || (page["id"] == given["id"] && page["content"] == given["content"]);
            if (!found) broken("load_boards after save_board", given, pages);
        } else if (name.starts_with("save_")) {
            const std::string noun = name.substr(5);
            const char* key = noun == "memo_index" ? "index" : noun == "ai_sessions" ? "sessions" : noun.c_str();
            expectLoads("load_" + noun, given[key]);
        }
    }
    noTemporaryFilesLeft();
    return 0;
}
