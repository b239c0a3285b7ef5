// Who the program is; compiled in.
#pragma once

namespace ts::shell {

inline constexpr const char* kAppId = "app.tessarindo.desktop";  // single instance, state folder
inline constexpr const char* kProductName = "Tessarindo";
inline constexpr const char* kProgramName = "tessarindo";
inline constexpr const char* kVersion = "1.3.0";

}  // namespace ts::shell
