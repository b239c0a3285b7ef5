#include "core/command_error.h"

#include <cstring>

namespace ts {

std::string osErrorMessage(int errnum) {
    char buf[256];
#ifdef _WIN32
    strerror_s(buf, sizeof buf, errnum);
    const char* text = buf;
#else
    // GNU strerror_r may return a static string instead of filling buf.
    const char* text = strerror_r(errnum, buf, sizeof buf);
#endif
    return std::string(text) + " (os error " + std::to_string(errnum) + ")";
}

void throwOsError(int errnum) { throw CommandError(osErrorMessage(errnum)); }

}  // namespace ts
