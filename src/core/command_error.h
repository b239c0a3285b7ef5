// A command fails by throwing CommandError with the user-facing message.
// Nothing else crosses the command boundary: no codes, no error objects.
#pragma once
#include <stdexcept>
#include <string>

namespace ts {

class CommandError : public std::runtime_error {
public:
    explicit CommandError(const std::string& message) : std::runtime_error(message) {}
};

// "<strerror text> (os error N)", the form every system failure is reported in.
std::string osErrorMessage(int errnum);

// Throws CommandError(osErrorMessage(errnum)).
[[noreturn]] void throwOsError(int errnum);

}  // namespace ts
