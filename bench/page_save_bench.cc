// Prints what a checked save of a 2 MB page costs: the bytes the document
// sends over the bridge and gets back, and milliseconds per save (median),
// from the request's JSON text to the answer's, as the back end handles a
// message. The save names the file as the program's document does: by the
// hash of what it last read (`expectedHash`), or, where the back end still
// takes it, by the text itself (`expected`).
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "app/app_commands.h"

namespace {

template <typename F>
double medianMs(int runs, F&& call) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        call();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

}  // namespace

int main() {
    char pattern[] = "/tmp/tessarindo-bench-XXXXXX";
    if (!::mkdtemp(pattern)) return 1;
    const std::filesystem::path base = pattern;

    ts::AppServices services;
    services.baseDir = [base] { return base; };
    ts::CommandRegistry registry;
    ts::registerAppCommands(registry, services);

    std::string page;
    while (page.size() < 2'000'000) page += "- 買い物リスト: 牛乳、卵、パン\n# 見出し\n";
    page.resize(2'000'000);
    while ((static_cast<unsigned char>(page.back()) & 0xC0) == 0x80) page.pop_back();  // whole characters only
    page.pop_back();

    // A back end that still checks by text refuses a wrong `expected`; one that checks by hash ignores it.
    registry.invoke("save_board", {{"id", 1}, {"content", "a"}});
    const bool byText = !registry.invoke("save_board", {{"id", 1}, {"content", "b"}, {"expected", "not it"}}).ok;

    // The probe was refused by text, so the file still holds "a"; by hash it wrote "b".
    std::string known = byText ? std::string("a") : registry.invoke("load_boards", ts::Json::object()).value[0]["hash"].get<std::string>();
    std::size_t sent = 0, answered = 0;
    int flip = 0;
    const double ms = medianMs(21, [&] {
        const std::string content = page + (flip++ % 2 ? "x" : "y");
        ts::Json args = {{"id", 1}, {"content", content}};
        args[byText ? "expected" : "expectedHash"] = known;
        const std::string request = ts::Json{{"id", 7}, {"cmd", "save_board"}, {"args", args}}.dump();
        const ts::Json parsed = ts::Json::parse(request);
        const ts::Outcome outcome = registry.invoke("save_board", parsed["args"]);
        if (!outcome.ok) {
            std::fprintf(stderr, "save refused: %s\n", outcome.message.c_str());
            std::exit(1);
        }
        const std::string answer = ts::Json{{"id", 7}, {"ok", true}, {"value", outcome.value}}.dump();
        sent = request.size();
        answered = answer.size();
        known = byText ? content : outcome.value.get<std::string>();
    });

    std::printf("save_board of a %zu-byte page, checked by %s\n", page.size() + 1, byText ? "text (expected)" : "hash (expectedHash)");
    std::printf("  bytes to the back end: %zu (%.2f x the page)\n", sent, double(sent) / double(page.size() + 1));
    std::printf("  bytes back: %zu\n", answered);
    std::printf("  time per save: %.2f ms (median of 21)\n", ms);
    std::filesystem::remove_all(base);
    return 0;
}
