// tessarindo-invoke: runs one command of the back end in a fresh process.
//
//   tessarindo-invoke [--base DIR] [--api-url URL] [--cancel-after MS] COMMAND [ARGS_JSON]
//
// Prints "event NAME PAYLOAD_JSON" for every event, then "ok RESULT_JSON"
// (exit 0) or "error MESSAGE_JSON" (exit 1). A usage error exits 2.
// ARGS_JSON defaults to {}; "-" reads it from standard input.
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <iostream>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "app/app_commands.h"
#include "core/command_registry.h"
#include "core/events.h"
#include "core/json.h"
#include "core/utf8_path.h"
#include "platform/program_start.h"

namespace {

constexpr const char* kUsage =
    "usage: tessarindo-invoke [--base DIR] [--api-url URL] [--cancel-after MS] COMMAND [ARGS_JSON]";

// Exits with status 2 so a usage mistake is distinguishable from a command that ran and failed
// (status 1); being noreturn lets valueOf and the parse paths carry on without a fallback value.
[[noreturn]] void usageError(const std::string& problem) {
    std::cerr << "tessarindo-invoke: " << problem << "\n" << kUsage << "\n";
    std::exit(2);
}

std::string dumpJson(const ts::Json& value) {
    // An indent of -1 keeps each value on one line, ensure_ascii false leaves non-ASCII text as
    // UTF-8, and the replace handler substitutes invalid UTF-8 instead of throwing while printing.
    return value.dump(-1, ' ', false, ts::Json::error_handler_t::replace);
}

// One line per event or answer, whole and flushed, whichever thread writes.
class LinePrinter : public ts::EventSink {
public:
    void emit(const std::string& name, const ts::Json& payload) override { line("event " + name + " " + dumpJson(payload)); }
    void line(const std::string& text) {
        // The lock keeps lines from event threads and the main thread whole, and the flush makes
        // each one visible to a reader at once.
        std::lock_guard<std::mutex> lock(mutex_);
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    }

private:
    std::mutex mutex_;
};

struct Options {
    std::optional<std::string> base;
    std::string apiUrl;
    std::optional<long> cancelAfterMs;
    std::string command;
    std::string argsText = "{}";
};

// Skips argv[0]; options must come before the command, and the first argument not starting with
// "--" is taken as the command. A repeated option overwrites the earlier value.
Options parseOptions(const std::vector<std::string>& argv) {
    const int argc = static_cast<int>(argv.size());
    Options options;
    int i = 1;
    // Consumes a flag and its value: for {"prog","--base","d","x"} with i at 1 it returns "d" and
    // leaves i at 3.
    const auto valueOf = [&](const std::string& flag) -> std::string {
        if (i + 1 >= argc) usageError(flag + " needs a value");
        i += 2;
        return argv[i - 1];
    };
    while (i < argc && argv[i].rfind("--", 0) == 0) {
        const std::string flag = argv[i];
        if (flag == "--base") {
            options.base = valueOf(flag);
        } else if (flag == "--api-url") {
            options.apiUrl = valueOf(flag);
        } else if (flag == "--cancel-after") {
            const std::string ms = valueOf(flag);
            std::size_t used = 0;
            long value = -1;
            // std::stol throws on text with no leading number or on overflow, leaving used at 0;
            // trailing text such as "10ms" leaves used short of the size; either way, or a
            // negative value, ends in a usage error.
            try {
                value = std::stol(ms, &used);
            } catch (const std::exception&) {
            }
            if (used != ms.size() || value < 0) usageError("--cancel-after needs a number of milliseconds");
            options.cancelAfterMs = value;
        } else {
            usageError("unknown option " + flag);
        }
    }
    if (i >= argc) usageError("no command given");
    options.command = argv[i++];
    if (i < argc) options.argsText = argv[i++];
    if (i < argc) usageError("too many arguments");
    // Reads the whole of standard input as the JSON arguments.
    if (options.argsText == "-")
        options.argsText.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    return options;
}

// Invokes ai_cancel after a delay unless the command finishes first.
class DelayedCancel {
public:
    // The thread starts at construction, so the registry must outlive this object; the wait
    // predicate covers spurious wakeups and a destructor that set finished_ before the wait began.
    DelayedCancel(const ts::CommandRegistry& registry, long ms)
        : thread_([this, &registry, ms] {
              std::unique_lock<std::mutex> lock(mutex_);
              if (done_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return finished_; })) return;
              // Released before invoking so the mutex is not held during ai_cancel; the
              // destructor's join then waits for that call to return.
              lock.unlock();
              if (registry.find("ai_cancel")) registry.invoke("ai_cancel", ts::Json::object());
          }) {}
    ~DelayedCancel() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            finished_ = true;
        }
        done_.notify_all();
        thread_.join();
    }

private:
    std::mutex mutex_;
    std::condition_variable done_;
    // Declared before thread_, so members are initialised before the thread can read them.
    bool finished_ = false;
    std::thread thread_;
};

}  // namespace

int main(int argc, char** argv) {
    ts::useBinaryStandardStreams();
    const Options options = parseOptions(ts::utf8Arguments(argc, argv));
    ts::Json args;
    try {
        // Parsed before any service is built, so malformed JSON exits 2 without running anything.
        args = ts::Json::parse(options.argsText);
    } catch (const ts::Json::exception& e) {  // a syntax error, or a number out of range
        usageError(std::string("ARGS_JSON is not JSON: ") + e.what());
    }

    LinePrinter printer;
    ts::AppServices services;
    if (options.base) services.baseDir = [base = *options.base] { return ts::pathFromUtf8(base); };
    services.events = &printer;
    services.apiBaseUrl = options.apiUrl;

    ts::CommandRegistry registry;
    ts::registerAppCommands(registry, services);

    ts::Outcome outcome;
    {
        // The inner scope destroys the canceller, joining its thread, before the final line is
        // printed, so events from a late ai_cancel come before "ok" or "error".
        std::optional<DelayedCancel> cancel;
        if (options.cancelAfterMs) cancel.emplace(registry, *options.cancelAfterMs);
        outcome = registry.invoke(options.command, args);
    }
    if (outcome.ok) {
        printer.line("ok " + dumpJson(outcome.value));
        return 0;
    }
    printer.line("error " + dumpJson(outcome.message));
    return 1;
}
