// YAML text to JSON: any bytes are read or refused with a message, never a
// crash; and whenever the fast reader answers, the general one agrees.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/command_error.h"
#include "core/utf8.h"
#include "storage/yaml_document.h"
#include "storage/yaml_fast_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        (void)ts::readYamlText(text);
    } catch (const ts::CommandError&) {
    }
    // The fast reader's own precondition: UTF-8 without a byte-order mark or NUL.
    if (!ts::isValidUtf8(text) || text.starts_with("\xEF\xBB\xBF") || text.find('\0') != std::string::npos) return 0;
    const std::optional<ts::Json> fast = ts::fastReadYaml(text);
    if (!fast) return 0;
    // A document marker in front sends the text to the general reader; the
    // fast one never takes a marker, so the text means the same with it.
    std::string general;
    try {
        general = ts::readYamlText("---\n" + text).dump();
    } catch (const ts::CommandError& e) {
        general = std::string("error: ") + e.what();
    }
    if (fast->dump() != general) __builtin_trap();
    return 0;
}
