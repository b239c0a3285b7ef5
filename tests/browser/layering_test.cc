// The web panel sits below the shell: it may use the core, the platform
// interfaces and itself, and nothing that builds on it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

namespace {

TEST(BrowserLayer, IncludesNothingFromAbove) {
    const std::regex include(R"re(^\s*#\s*include\s*"([a-z_]+)/)re");
    std::vector<std::string> above;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(BROWSER_SOURCE_DIR)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path());
        for (std::string line; std::getline(in, line);) {
            std::smatch m;
            if (!std::regex_search(line, m, include)) continue;
            const std::string part = m[1];
            if (part != "browser" && part != "core" && part != "platform")
                above.push_back(entry.path().filename().string() + ": " + line);
        }
    }
    EXPECT_TRUE(above.empty()) << ::testing::PrintToString(above);
}

}  // namespace
