// JSON to YAML and back gives exactly the value: integers stay integers,
// floats floats, every key and string as it was.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/command_error.h"
#include "storage/yaml_document.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const ts::Json value = ts::Json::parse(data, data + size, nullptr, /*allow_exceptions=*/false);
    if (value.is_discarded()) return 0;
    std::string yaml;
    try {
        yaml = ts::toYaml(value);
    } catch (const ts::CommandError&) {
        return 0;  // nested too deep: refused before anything is written
    }
    // dump() tells 1 from 1.0 and keeps the (sorted) key order.
    if (ts::readYamlText(yaml, "BLANK").dump() != value.dump()) __builtin_trap();
    return 0;
}
