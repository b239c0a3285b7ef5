// Every registered command refuses bad arguments with the dispatch message,
// before it does any work.
#include <gtest/gtest.h>

#include "app/app_commands.h"
#include "storage/test_files.h"

namespace ts {
namespace {

struct AppCommands : ::testing::Test {
    test::TempDir temp;
    std::filesystem::path base = temp / "base";
    AppServices services;
    CommandRegistry registry;

    AppCommands() {
        services.baseDir = [this] { return base; };
        registerAppCommands(registry, services);
    }
};

TEST_F(AppCommands, TheStorageAndPhotoCommandsAreThereAsDeclared) {
    struct Declared {
        const char* name;
        std::vector<ArgSpec> args;
    };
    const Declared declared[] = {
        {"load_boards", {}},
        // The saves take `expectedHash`, the hash of what the caller last read or wrote, when it has it;
        // the loads answer that hash beside the value when asked `withHash`.
        {"save_board", {{"id", ArgType::Id}, {"content", ArgType::String}, {"expectedHash", ArgType::String, true}}},
        {"delete_board", {{"id", ArgType::Id}}},
        {"load_tasks", {{"withHash", ArgType::Any, true}}},
        {"save_tasks", {{"tasks", ArgType::Any}, {"expectedHash", ArgType::String, true}}},
        {"load_config", {{"withHash", ArgType::Any, true}}},
        {"save_config", {{"config", ArgType::Any}, {"expectedHash", ArgType::String, true}}},
        {"load_memo_index", {{"withHash", ArgType::Any, true}}},
        {"save_memo_index", {{"index", ArgType::Any}, {"expectedHash", ArgType::String, true}}},
        {"load_ai_sessions", {{"withHash", ArgType::Any, true}}},
        {"save_ai_sessions", {{"sessions", ArgType::Any}, {"expectedHash", ArgType::String, true}}},
        {"get_data_dir", {}},
        {"list_photos", {{"memoId", ArgType::Id}}},
        {"photo_paths", {{"memoId", ArgType::Id}}},
        {"photos_root", {}},
        {"read_image_file", {{"path", ArgType::String}}},
        {"load_photo", {{"memoId", ArgType::Id}, {"name", ArgType::String}}},
        {"save_photo", {{"memoId", ArgType::Id}, {"data", ArgType::String}, {"ext", ArgType::String}}},
        {"delete_photo", {{"memoId", ArgType::Id}, {"name", ArgType::String}}},
        {"delete_memo_photos", {{"memoId", ArgType::Id}}},
    };
    for (const Declared& d : declared) {
        const Command* command = registry.find(d.name);
        ASSERT_NE(command, nullptr) << d.name;
        EXPECT_EQ(command->runs, Runs::UI) << d.name;
        ASSERT_EQ(command->args.size(), d.args.size()) << d.name;
        for (std::size_t i = 0; i < d.args.size(); ++i) {
            EXPECT_EQ(command->args[i].name, d.args[i].name) << d.name;
            EXPECT_EQ(command->args[i].type, d.args[i].type) << d.name;
            EXPECT_EQ(command->args[i].optional, d.args[i].optional) << d.name;
        }
    }
}

// A value of the declared type, for the arguments that are not under test.
Json goodValue(ArgType type) {
    switch (type) {
    case ArgType::Id: return 1;
    case ArgType::String: return "x";
    case ArgType::Array: return Json::array();
    case ArgType::Bounds: return {{"x", 0}, {"y", 0}, {"width", 1}, {"height", 1}};
    case ArgType::Any: return nullptr;
    }
    return nullptr;
}

// Wrong values of each type and the detail the dispatcher gives for them.
std::vector<std::pair<Json, std::string>> badValues(ArgType type) {
    switch (type) {
    case ArgType::Id:
        return {{"3", "invalid type: string \"3\", expected u32"},
                {-1, "invalid value: integer `-1`, expected u32"},
                {1.5, "invalid type: floating point `1.5`, expected u32"},
                {4294967296ull, "invalid value: integer `4294967296`, expected u32"},
                {true, "invalid type: boolean `true`, expected u32"},
                {Json::array(), "invalid type: sequence, expected u32"}};
    case ArgType::String:
        return {{7, "invalid type: integer `7`, expected a string"},
                {Json::object(), "invalid type: map, expected a string"},
                {false, "invalid type: boolean `false`, expected a string"}};
    case ArgType::Array: return {{"x", "invalid type: string \"x\", expected a sequence"}};
    case ArgType::Bounds: return {{"x", "invalid type: string \"x\", expected struct PaneBounds"}};
    case ArgType::Any: return {};
    }
    return {};
}

TEST_F(AppCommands, BadArgumentsOfEveryCommandFailBeforeAnyWork) {
    for (const std::string& name : registry.names()) {
        const Command& command = *registry.find(name);
        Json good = Json::object();
        for (const ArgSpec& spec : command.args) good[spec.name] = goodValue(spec.type);
        for (const ArgSpec& spec : command.args) {
            const std::string prefix = "invalid args `" + spec.name + "` for command `" + name + "`: ";
            std::vector<std::pair<Json, std::string>> cases;
            if (!spec.optional) {
                Json missing = good;
                missing.erase(spec.name);
                cases.push_back({missing, "command " + name + " missing required key " + spec.name});
            }
            for (auto& [value, detail] : badValues(spec.type)) {
                Json args = good;
                args[spec.name] = value;
                cases.push_back({args, detail});
            }
            for (const auto& [args, detail] : cases) {
                const Outcome o = registry.invoke(name, args);
                EXPECT_FALSE(o.ok) << name << " " << args.dump();
                EXPECT_EQ(o.message, prefix + detail);
            }
        }
    }
    EXPECT_FALSE(std::filesystem::exists(base));
}

TEST_F(AppCommands, UnknownNamesAndUndeclaredKeys) {
    for (std::string name : {"Load_boards", "load_boards ", "loadBoards", "", "set_quick_shortcut"})
        EXPECT_EQ(registry.invoke(name, Json::object()).message, "Command " + name + " not found");
    const Outcome o = registry.invoke("get_data_dir", {{"unknown", 1}, {"id", "x"}});
    ASSERT_TRUE(o.ok) << o.message;
    EXPECT_EQ(o.value, base.string());
    const Outcome saved = registry.invoke("save_board", {{"id", 3.0}, {"content", ""}, {"extra", true}});
    EXPECT_TRUE(saved.ok) << saved.message;
    EXPECT_TRUE(std::filesystem::exists(base / "boards/board-3.md"));
}

}  // namespace
}  // namespace ts
