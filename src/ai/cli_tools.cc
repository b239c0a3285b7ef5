#include "ai/cli_tools.h"

#include <cerrno>
#include <vector>

#include "ai/plugin_list.h"
#include "core/command_error.h"
#include "core/unicode_space.h"
#include "core/utf8.h"
#include "platform/process.h"
#include "platform/process_drain.h"

namespace ts::ai {
namespace {

struct Provider {
    const char* name;
    const char* tool;
    std::vector<std::string> statusArgs;
    std::vector<std::string> loginArgs;
    std::vector<std::string> pluginArgs;
    bool pluginJson;
};

const Provider* findProvider(const std::string& name) {
    static const Provider providers[] = {
        {"claude", "claude", {"auth", "status"}, {"auth", "login"}, {"plugin", "list", "--json"}, true},
        {"chatgpt", "codex", {"login", "status"}, {"login"}, {"plugin", "list"}, false},
    };
    for (const Provider& p : providers)
        if (name == p.name) return &p;
    return nullptr;
}

[[noreturn]] void fail(const std::string& message) { throw CommandError(message); }

const Provider& subscriptionProvider(const std::string& name) {
    const Provider* p = findProvider(name);
    if (!p) fail("未対応の月額プランです。");
    return *p;
}

ProcessSpec toolSpec(const Provider& provider, const std::vector<std::string>& args) {
    ProcessSpec spec;
    spec.program = provider.tool;
    spec.args = args;
    spec.searchPath = true;
    return spec;
}

}  // namespace

Json cliStatus(const AiServices& services, const std::string& providerName) {
    const Provider& provider = subscriptionProvider(providerName);
    std::optional<int> code;
    try {
        code = ChildProcess::start(toolSpec(provider, provider.statusArgs))->waitFor(services.statusLimit);
    } catch (const ProcessError& e) {
        if (e.errnum() == ENOENT) return {{"installed", false}, {"authenticated", false}};
        fail(std::string("接続状態を確認できませんでした: ") + e.what());
    }
    if (!code) fail("接続状態の確認がタイムアウトしました");
    return {{"installed", true}, {"authenticated", *code == 0}};
}

void cliLogin(const std::string& providerName) {
    const Provider& provider = subscriptionProvider(providerName);
    try {
        // Dropping the child leaves it to its sign-in; its exit is still
        // collected in the background.
        ChildProcess::start(toolSpec(provider, provider.loginArgs));
    } catch (const ProcessError& e) {
        if (e.errnum() == ENOENT) fail("公式CLIが見つかりません。先にインストールしてください。");
        fail(std::string("ログインを開始できませんでした: ") + e.what());
    }
}

Json cliPluginList(const AiServices& services, const std::string& providerName) {
    const Provider* provider = findProvider(providerName);
    if (!provider) fail("プラグイン一覧は月額プラン接続で利用できます。");
    const std::string failed = "プラグイン一覧を取得できませんでした: ";
    ProcessSpec spec = toolSpec(*provider, provider->pluginArgs);
    spec.out = spec.err = Stdio::Pipe;
    spec.extraEnv = {{"PYTHONUTF8", "1"}, {"PYTHONIOENCODING", "utf-8"}};

    std::optional<int> code;
    std::optional<DrainResult> out, err;
    try {
        auto child = ChildProcess::start(spec);
        const auto deadline = std::chrono::steady_clock::now() + services.pluginListLimit;
        ProcessDrain outDrain(child->takeStdout()), errDrain(child->takeStderr());
        code = child->waitFor(std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now()));
        if (code) out = outDrain.waitUntil(deadline);
        if (out) err = errDrain.waitUntil(deadline);
    } catch (const ProcessError& e) {
        fail(failed + e.what());
    }
    if (!code || !out || !err) fail("プラグイン一覧の取得がタイムアウトしました");
    for (const DrainResult* r : {&*out, &*err})
        if (r->errnum) fail(failed + osErrorMessage(r->errnum));
    if (*code != 0) fail(failed + std::string(trimWhiteSpace(decodeUtf8Lossy(err->bytes))));

    const std::string text = decodeUtf8Lossy(out->bytes);
    return provider->pluginJson ? pluginsFromJson(text) : pluginsFromLines(text);
}

}  // namespace ts::ai
