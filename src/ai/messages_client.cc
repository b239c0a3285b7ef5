/*
 * Carries out one ai_send run. The steps are: lower the cancel flag, read the key, encode the
 * body, open the POST, and wait for the headers. A non-2xx answer is then turned into one message;
 * otherwise the answer is streamed. Every step's failure goes through fail, so the caller always
 * gets a single CommandError message. Streaming runs through streamUntilEnd, where each pass feeds
 * the received body to a MessageStream and emits its deltas. "ai:done" is emitted only when the
 * body ends with no error event and no transfer failure.
 */
#include "ai/messages_client.h"

#include "ai/api_endpoint.h"
#include "ai/key_vault.h"
#include "ai/message_request.h"
#include "ai/message_stream.h"
#include "ai/stream_loop.h"
#include "core/command_error.h"
#include "core/utf8.h"

namespace ts::ai {
namespace {

[[noreturn]] void fail(const std::string& message) { throw CommandError(message); }

// A missing key stops the run before any network work starts.
std::string readApiKey(AiServices& services) {
    auto key = KeyVault(*services.credentials).readKey();
    if (!key) fail("APIキーが未設定です。/key <APIキー> で登録してください。");
    return *key;
}

// Any exception from building or dumping the body becomes one message that carries the exception
// text.
std::string encodeBody(const Json& messages, const std::string& system, const Json& images) {
    try {
        return buildRequestBody(messages, system, images).dump();
    } catch (const std::exception& e) {
        fail(std::string("送信内容を組み立てられませんでした: ") + e.what());
    }
}

// Until the status line and headers are in; the cancel flag is not looked at.
void awaitHeaders(HttpPost& post) {
    // Advances once before the first wait, so headers that are already in need no wait. The loop
    // runs until the headers are complete or the request has ended.
    for (post.advance(); !post.headersDone() && !post.finished(); post.advance()) post.wait(kStreamPass);
    // A request that ended without headers reports its own failure text, or "no response" when it
    // has none.
    if (!post.headersDone()) fail("接続エラー: " + post.failure().value_or("no response"));
}

[[noreturn]] void failWithStatus(HttpPost& post) {
    std::string body;
    // Drains the error body to its end. The takeBody after the loop collects what arrived with the
    // last advance.
    for (post.advance(); !post.finished(); post.advance()) {
        post.wait(kStreamPass);
        body += post.takeBody();
    }
    body += post.takeBody();
    // After a transfer failure the partial body is not used, so the detail falls back to empty
    // text.
    const std::string text = post.failure() ? std::string() : decodeUtf8Lossy(body);
    // These three statuses get fixed messages, whatever the body says.
    switch (post.status()) {
    case 401: fail("認証エラー: APIキーが無効です。/key で登録し直してください。");
    case 429: fail("レート制限に達しました。少し待ってから再送してください。");
    case 529: fail("APIが混雑しています。少し待ってから再送してください。");
    default: break;
    }
    std::string detail = text;
    const Json parsed = Json::parse(text, nullptr, false);
    // A string error.message from a JSON error body becomes the detail. Otherwise the whole
    // decoded body is used; for example, status 500 with the body "oops" ends in "(500): oops".
    if (parsed.is_object() && parsed.contains("error") && parsed["error"].is_object()) {
        const Json& message = parsed["error"].value("message", Json());
        if (message.is_string()) detail = message;
    }
    fail("APIエラー(" + std::to_string(post.status()) + "): " + detail);
}

void streamAnswer(AiServices& services, HttpPost& post) {
    MessageStream stream;
    StreamSource source;
    // Waits only while nothing is buffered and the request is still open, so a body that is
    // already ready is handled in the same pass.
    source.wait = [&](std::chrono::milliseconds limit) {
        if (!post.hasBody() && !post.finished()) post.wait(limit);
    };
    source.handle = [&] {
        // Deltas are emitted before the error check, so text that came before an error event still
        // reaches the document.
        post.advance();
        MessageStream::Read read = stream.feed(post.takeBody());
        for (const std::string& delta : read.deltas) emitDelta(services.events, delta);
        if (read.error) fail("APIエラー: " + *read.error);
        // Returning true keeps the loop running. The end of the request is checked only after this
        // chunk's text has been emitted.
        if (!post.finished()) return true;
        if (post.failure()) fail("受信エラー: " + *post.failure());
        emitDone(services.events);
        return false;
    };
    source.stop = [] {};  // the response and its unread body go with `post`
    streamUntilEnd(services.runState, source);
}

}  // namespace

void sendMessages(AiServices& services, const Json& messages, const std::string& system, const Json& images) {
    // The flag is lowered first, so a cancel sent before this run does not stop it.
    services.runState.beginRun();
    const std::string key = readApiKey(services);
    const std::string body = encodeBody(messages, system, images);

    std::optional<HttpPost> post;
    try {
        Endpoint endpoint =
            messagesEndpoint(services.apiBaseUrl.empty() ? std::string(defaultApiBaseUrl()) : services.apiBaseUrl);
        post.emplace(endpoint.url, endpoint.loopback, services.httpLimits);
    } catch (const std::exception& e) {
        fail(std::string("APIクライアントを初期化できませんでした: ") + e.what());
    }
    try {
        post->start({{"x-api-key", key}, {"anthropic-version", "2023-06-01"}, {"content-type", "application/json"}},
                    body);
    } catch (const std::exception& e) {
        fail(std::string("接続エラー: ") + e.what());
    }
    awaitHeaders(*post);
    // Any status outside 200-299 ends here, because failWithStatus always throws.
    if (post->status() < 200 || post->status() > 299) failWithStatus(*post);
    streamAnswer(services, *post);
}

}  // namespace ts::ai
