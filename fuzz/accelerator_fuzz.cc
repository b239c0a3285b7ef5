// Accelerator text: parsed or refused with AcceleratorError, and a parsed
// shortcut parses again from its own canonical text to the same shortcut.
#include <cstddef>
#include <cstdint>
#include <string>

#include "control/accelerator.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    ts::Shortcut parsed;
    try {
        parsed = ts::parseAccelerator(text);
    } catch (const ts::AcceleratorError&) {
        return 0;
    }
    if (parsed.key.empty() || ts::parseAccelerator(ts::shortcutText(parsed)) != parsed) __builtin_trap();
    return 0;
}
