#include "ai/cli_bridge.h"

#include <string_view>

#include "ai/cli_command_line.h"
#include "ai/stream_loop.h"
#include "ai/text_lines.h"
#include "core/command_error.h"
#include "core/unicode_space.h"
#include "core/utf8.h"
#include "platform/pipe_wait.h"
#include "platform/process.h"
#include "platform/process_drain.h"
#include "platform/shell_command.h"

namespace ts::ai {
namespace {

[[noreturn]] void fail(const std::string& message) { throw CommandError(message); }

// Feeds the prompt to the tool's standard input without ever blocking, so a
// tool that answers before it has read a long prompt cannot dead-lock the
// run; the pipe is closed once everything is written.
class PromptWriter {
public:
    PromptWriter(PipeEnd pipe, std::string_view prompt) : pipe_(std::move(pipe)), rest_(prompt) {
        if (rest_.empty()) pipe_.close();
    }
    bool pending() const { return pipe_.isOpen(); }
    const PipeEnd& pipe() const { return pipe_; }
    void close() { pipe_.close(); }

    void pump() {
        if (!pending()) return;
        try {
            while (!rest_.empty()) {
                std::size_t n = pipe_.writeSome(rest_);
                if (n == 0) return;  // full for now
                rest_.remove_prefix(n);
            }
        } catch (const ProcessError& e) {
            fail(std::string("プロンプトを渡せませんでした: ") + e.what());
        }
        pipe_.close();
    }

private:
    PipeEnd pipe_;
    std::string_view rest_;
};

// Emits the longest decodable front of `pending`; an unfinished character
// waits for the next read, and an invalid byte holds everything after it
// back until the end of output.
void emitDecodable(EventSink* events, std::string& pending) {
    const std::size_t valid = validUtf8Prefix(pending);
    if (valid == 0) return;
    emitDelta(events, pending.substr(0, valid));
    pending.erase(0, valid);
}

// The last five lines of the tool's standard error, trimmed.
std::string errorTail(std::string_view text) {
    const std::vector<std::string_view> lines = splitLines(text);
    std::string tail;
    for (std::size_t i = lines.size() > 5 ? lines.size() - 5 : 0; i < lines.size(); ++i)
        (tail += lines[i]) += '\n';
    return std::string(trimWhiteSpace(tail));
}

void streamOutput(AiServices& services, ChildProcess& child, PipeEnd& out, PromptWriter& writer) {
    PipeReadiness ready;
    std::string pending;
    StreamSource source;
    source.wait = [&](std::chrono::milliseconds limit) { ready = waitForPipes(out, writer.pipe(), limit); };
    source.handle = [&] {
        if (ready.writable) writer.pump();
        if (!ready.readable) return true;
        char buffer[4096];
        std::size_t n;
        try {
            n = out.read(buffer, sizeof buffer);
        } catch (const ProcessError& e) {
            fail(std::string("受信エラー: ") + e.what());
        }
        if (n == 0) {
            emitDelta(services.events, decodeUtf8Lossy(pending));
            writer.close();
            return false;
        }
        pending.append(buffer, n);
        emitDecodable(services.events, pending);
        return true;
    };
    source.stop = [&] {
        child.terminate();
        try {
            child.wait();
        } catch (const ProcessError&) {
        }
    };
    streamUntilEnd(services.runState, source);
}

}  // namespace

void sendToCli(AiServices& services, const std::string& command, const std::string& prompt) {
    services.runState.beginRun();
    const CliCommandLine commandLine = buildCliCommandLine(command, prompt);
    ProcessSpec spec = shellCommand(commandLine.line);
    spec.extraEnv = {{"PYTHONUTF8", "1"}, {"PYTHONIOENCODING", "utf-8"}};
    spec.in = commandLine.promptOnStdin ? Stdio::Pipe : Stdio::Null;
    spec.out = spec.err = Stdio::Pipe;

    std::unique_ptr<ChildProcess> child;
    try {
        child = ChildProcess::start(spec);
    } catch (const ProcessError& e) {
        fail(std::string("コマンドを起動できませんでした: ") + e.what());
    }
    PromptWriter writer(child->takeStdin(), commandLine.promptOnStdin ? std::string_view(prompt) : std::string_view());
    writer.pump();
    PipeEnd out = child->takeStdout();
    if (!out.isOpen()) fail("stdout を取得できませんでした");
    ProcessDrain errors(child->takeStderr());

    streamOutput(services, *child, out, writer);

    int code;
    try {
        code = child->wait();
    } catch (const ProcessError& e) {
        fail(e.what());
    }
    if (code == 0) {
        emitDone(services.events);
        return;
    }
    const DrainResult stderrText = errors.wait();
    const bool readable = stderrText.errnum == 0 && isValidUtf8(stderrText.bytes);
    fail("コマンドが失敗しました(exit " + std::to_string(code) + "): " + errorTail(readable ? stderrText.bytes : ""));
}

}  // namespace ts::ai
