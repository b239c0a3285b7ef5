// A command registry over a fresh temporary base directory.
#pragma once
#include <gtest/gtest.h>

#include "core/command_registry.h"
#include "storage/photo_commands.h"
#include "storage/storage_commands.h"
#include "storage/test_files.h"

namespace ts::test {

struct CommandFixture : ::testing::Test {
    TempDir temp;
    std::filesystem::path base = temp / "base";
    CommandRegistry registry;

    CommandFixture() {
        registerStorageCommands(registry, [this] { return base; });
        registerPhotoCommands(registry, [this] { return base; });
    }

    // The result, or "error: {message}".
    Json call(const std::string& name, const Json& args = Json::object()) {
        Outcome o = registry.invoke(name, args);
        return o.ok ? o.value : Json("error: " + o.message);
    }
};

}  // namespace ts::test
