// The command layer: every command the documents may invoke, with its declared
// arguments, the thread it runs on and its handler. Dispatch checks the
// arguments before any work is done and turns every failure into one message.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/json.h"

namespace ts {

enum class ArgType {
    Id,      // whole number 0..4294967295
    String,
    Array,   // any array
    Any,     // any JSON value, null included
    Bounds,  // {x, y, width, height}: numbers
};

struct ArgSpec {
    std::string name;
    ArgType type;
    bool optional = false;  // a missing key and null both mean "not given"
};

enum class Runs { UI, Background };

// The checked arguments of one invocation.
class Args {
public:
    explicit Args(const Json& object, std::uint64_t arrival = 0) : object_(object), arrival_(arrival) {}
    // True when the argument is present and not null.
    bool has(const std::string& key) const;
    std::uint32_t id(const std::string& key) const;
    const std::string& str(const std::string& key) const;
    const Json& value(const std::string& key) const;  // null when absent
    // What the command's onArrival answered when the call came in (0 without one).
    std::uint64_t arrival() const { return arrival_; }

private:
    const Json& object_;
    std::uint64_t arrival_;
};

// Throws CommandError with the message to report; returns the result value.
using Handler = std::function<Json(const Args&)>;

struct Command {
    std::string name;
    std::vector<ArgSpec> args;
    Runs runs = Runs::UI;
    Handler handler;
    // Optional. Runs on the receiving thread as the call comes in, before a
    // background command is handed to a worker; the handler reads the number
    // as Args::arrival(). Lets a command see what its caller asked after it.
    std::function<std::uint64_t()> onArrival = nullptr;
};

struct Outcome {
    bool ok = false;
    Json value;           // the result when ok
    std::string message;  // the failure message otherwise
    static Outcome success(Json v) { return {true, std::move(v), {}}; }
    static Outcome failure(std::string m) { return {false, nullptr, std::move(m)}; }
};

class CommandRegistry {
public:
    void add(Command command);
    const Command* find(const std::string& name) const;
    std::vector<std::string> names() const;

    // The "invalid args" message for the first bad argument, or nothing.
    static std::optional<std::string> checkArgs(const Command& command, const Json& args);

    // Finds, checks and runs the command on the calling thread. Never throws.
    Outcome invoke(const std::string& name, const Json& args) const;

    // Checks and runs an already found command. Never throws. `arrival` is
    // what arrive() answered when the call came in.
    static Outcome run(const Command& command, const Json& args, std::uint64_t arrival = 0);

    // The command's onArrival, called now (0 without one).
    static std::uint64_t arrive(const Command& command) { return command.onArrival ? command.onArrival() : 0; }

private:
    std::map<std::string, Command> commands_;
};

}  // namespace ts
