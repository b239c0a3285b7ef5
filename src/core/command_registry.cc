/*
 * Checks command arguments against each command's ArgSpec list and runs handlers. Every validation
 * problem and every thrown std::exception becomes an Outcome failure with a message. Mismatch
 * details take the form "invalid type: <value>, expected <type>". Args gives handlers typed access
 * to the argument object. The registry keeps commands by unique name; invoke looks one up, stamps
 * its arrival with arrive, and hands it to run.
 */
#include "core/command_registry.h"

#include <cmath>
#include <stdexcept>

#include "core/command_error.h"

namespace ts {
namespace {

// A shared null value, so lookups of absent keys can return a reference without a temporary.
const Json& nullJson() {
    static const Json n;
    return n;
}

// How a value is described in a type-mismatch detail.
std::string describe(const Json& v) {
    switch (v.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return std::string("boolean `") + (v.get<bool>() ? "true" : "false") + "`";
    case Json::value_t::number_unsigned:
    case Json::value_t::number_integer: return "integer `" + v.dump() + "`";
    case Json::value_t::number_float: return "floating point `" + v.dump() + "`";
    case Json::value_t::string: return "string " + v.dump();
    case Json::value_t::array: return "sequence";
    case Json::value_t::object: return "map";
    default: return "value";
    }
}

std::string invalidType(const Json& v, const std::string& expected) {
    return "invalid type: " + describe(v) + ", expected " + expected;
}

// Accepts a whole number from 0 to 4294967295, however it is stored. 4294967296 and a signed -1
// fail with "invalid value", while 2.5 or a string fails with "invalid type".
std::optional<std::string> checkId(const Json& v) {
    if (v.is_number_unsigned()) {
        if (v.get<std::uint64_t>() > 0xFFFFFFFFull) return "invalid value: " + describe(v) + ", expected u32";
        return std::nullopt;
    }
    if (v.is_number_integer()) {  // signed storage, as built in code rather than parsed
        const auto n = v.get<std::int64_t>();
        if (n < 0 || n > 0xFFFFFFFFll) return "invalid value: " + describe(v) + ", expected u32";
        return std::nullopt;
    }
    if (v.is_number_float()) {
        const double d = v.get<double>();
        // A whole number written with a fraction part (3.0) is still a whole number.
        if (std::isfinite(d) && d == std::floor(d) && d >= 0 && d <= 4294967295.0) return std::nullopt;
    }
    return invalidType(v, "u32");
}

std::optional<std::string> checkBounds(const Json& v) {
    if (!v.is_object()) return invalidType(v, "struct PaneBounds");
    // Each of the four fields must be present, non-null and numeric. The first failing field in
    // this order is reported, and extra keys are ignored.
    for (const char* field : {"x", "y", "width", "height"}) {
        auto it = v.find(field);
        if (it == v.end() || it->is_null()) return std::string("missing field `") + field + "`";
        if (!it->is_number()) return invalidType(*it, "f64");
    }
    return std::nullopt;
}

std::optional<std::string> checkValue(ArgType type, const Json& v) {
    switch (type) {
    case ArgType::Id: return checkId(v);
    case ArgType::String:
        if (!v.is_string()) return invalidType(v, "a string");
        return std::nullopt;
    case ArgType::Array:
        if (!v.is_array()) return invalidType(v, "a sequence");
        return std::nullopt;
    case ArgType::Any: return std::nullopt;
    case ArgType::Bounds: return checkBounds(v);
    }
    // Reached only for a type value outside the listed enumerators, which then passes unchecked.
    return std::nullopt;
}

}  // namespace

// A key whose value is null counts as absent, matching how checkArgs skips null optional
// arguments.
bool Args::has(const std::string& key) const {
    if (!object_.is_object()) return false;
    auto it = object_.find(key);
    return it != object_.end() && !it->is_null();
}

const Json& Args::value(const std::string& key) const {
    if (!object_.is_object()) return nullJson();
    auto it = object_.find(key);
    return it == object_.end() ? nullJson() : *it;
}

// Assumes checkArgs passed. A float accepted as whole (3.0) is cast to 3, and other shapes go to
// get, which throws for them.
std::uint32_t Args::id(const std::string& key) const {
    const Json& v = value(key);
    if (v.is_number_float()) return static_cast<std::uint32_t>(v.get<double>());
    return v.get<std::uint32_t>();
}

// Returns a reference into the argument object. A missing or non-string value makes get_ref throw,
// and run turns that into a failure.
const std::string& Args::str(const std::string& key) const { return value(key).get_ref<const std::string&>(); }

void CommandRegistry::add(Command command) {
    std::string name = command.name;
    // The name is copied before the command is moved into the map, so the message can still use
    // it. A duplicate is refused with logic_error, and the first command stays.
    if (!commands_.emplace(name, std::move(command)).second)
        throw std::logic_error("command registered twice: " + name);
}

const Command* CommandRegistry::find(const std::string& name) const {
    auto it = commands_.find(name);
    return it == commands_.end() ? nullptr : &it->second;
}

std::vector<std::string> CommandRegistry::names() const {
    std::vector<std::string> out;
    for (const auto& [name, _] : commands_) out.push_back(name);
    return out;
}

// Checks specs in declaration order and reports only the first problem, prefixed with the argument
// and command names.
std::optional<std::string> CommandRegistry::checkArgs(const Command& command, const Json& args) {
    for (const ArgSpec& spec : command.args) {
        const bool present = args.is_object() && args.contains(spec.name);
        const Json& v = present ? args.at(spec.name) : nullJson();
        std::optional<std::string> detail;
        // An optional argument may be missing or null. A required key that is present but null
        // goes to checkValue: Any accepts it, while String reports "invalid type: null, expected a
        // string".
        if (spec.optional && v.is_null()) continue;
        if (!present)
            detail = "command " + command.name + " missing required key " + spec.name;
        else
            detail = checkValue(spec.type, v);
        if (detail) return "invalid args `" + spec.name + "` for command `" + command.name + "`: " + *detail;
    }
    return std::nullopt;
}

Outcome CommandRegistry::run(const Command& command, const Json& args, std::uint64_t arrival) {
    if (auto bad = checkArgs(command, args)) return Outcome::failure(*bad);
    // Args that are not an object are replaced by an empty object, so handlers always see an
    // object. checkArgs has already refused such args when any argument is required.
    static const Json empty = Json::object();
    try {
        // CommandError and any other std::exception both become failures carrying their what()
        // text. Exceptions not derived from std::exception are not caught here.
        return Outcome::success(command.handler(Args(args.is_object() ? args : empty, arrival)));
    } catch (const CommandError& e) {
        return Outcome::failure(e.what());
    } catch (const std::exception& e) {
        // An unexpected library failure still answers with a message, never a crash.
        return Outcome::failure(e.what());
    }
}

Outcome CommandRegistry::invoke(const std::string& name, const Json& args) const {
    const Command* command = find(name);
    if (!command) return Outcome::failure("Command " + name + " not found");
    // An unknown name fails with "Command <name> not found" before arrive is called.
    return run(*command, args, arrive(*command));
}

}  // namespace ts
