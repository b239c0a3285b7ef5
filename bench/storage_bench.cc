// Prints milliseconds per call (median) of the storage commands on documents
// of a realistic large size: load_boards with 100 pages of 5 KB, save_tasks
// and load_tasks with 2,000 tasks, and a checked save of a 2 MB page. Runs in
// a fresh temporary base directory.
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <vector>

#include "app/app_commands.h"
#include "core/atomic_file.h"
#include "storage/yaml_document.h"

namespace {

ts::Json makeTasks(int count) {
    std::mt19937 rng(7);
    ts::Json tasks = ts::Json::array();
    for (int i = 0; i < count; ++i) {
        char id[40];
        std::snprintf(id, sizeof id, "%08x-%04x-4%03x-8%03x-%012x", unsigned(rng()), unsigned(rng() & 0xFFFF),
                      unsigned(rng() & 0xFFF), unsigned(rng() & 0xFFF), unsigned(rng()));
        ts::Json task = {{"id", id},
                         {"title", "明日の打ち合わせ資料を準備する " + std::to_string(i)},
                         {"done", i % 3 == 0},
                         {"order", i},
                         {"priority", int(rng() % 4)},
                         {"allDay", i % 2 == 0},
                         {"due", "2025-07-" + std::to_string(10 + i % 19)},
                         {"dueTime", "15:00"}};
        if (i % 3 == 0) task["doneAt"] = "2025-07-10T03:04:05.123Z";
        tasks.push_back(task);
    }
    return tasks;
}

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

void check(const ts::Outcome& outcome) {
    if (!outcome.ok) {
        std::fprintf(stderr, "command failed: %s\n", outcome.message.c_str());
        std::exit(1);
    }
}

std::string pageHash(ts::CommandRegistry& registry, int id) {
    for (const ts::Json& page : registry.invoke("load_boards", ts::Json::object()).value)
        if (page["id"] == id) return page["hash"];
    return {};
}

// A checked save of a 2 MB page: the bytes the document sends over the bridge
// and gets back, and milliseconds per save from the request's JSON text to
// the answer's, as the back end handles a message. The save names the file
// as the document does: by the hash of what it last read (`expectedHash`),
// or, where the back end still takes it, by the text itself (`expected`).
void pageSave(ts::CommandRegistry& registry) {
    std::string page;
    while (page.size() < 2'000'000) page += "- 買い物リスト: 牛乳、卵、パン\n# 見出し\n";
    page.resize(2'000'000);
    while ((static_cast<unsigned char>(page.back()) & 0xC0) == 0x80) page.pop_back();  // whole characters only
    page.pop_back();

    // A back end that still checks by text refuses a wrong `expected`; one that checks by hash ignores it.
    registry.invoke("save_board", {{"id", 1000}, {"content", "a"}});
    const bool byText = !registry.invoke("save_board", {{"id", 1000}, {"content", "b"}, {"expected", "not it"}}).ok;

    // The probe was refused by text, so the file still holds "a"; by hash it wrote "b".
    std::string known = byText ? std::string("a") : pageHash(registry, 1000);
    std::size_t sent = 0, answered = 0;
    int flip = 0;
    const double ms = medianMs(21, [&] {
        const std::string content = page + (flip++ % 2 ? "x" : "y");
        ts::Json args = {{"id", 1000}, {"content", content}};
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
    while (page.size() < 5000) page += "- 買い物リスト: 牛乳、卵、パン\n# 見出し\n";
    page.resize(5000);
    for (int id = 1; id <= 100; ++id) check(registry.invoke("save_board", {{"id", id}, {"content", page}}));
    const ts::Json tasks = {{"tasks", makeTasks(2000)}};
    check(registry.invoke("save_tasks", tasks));

    const double loadBoards = medianMs(51, [&] { check(registry.invoke("load_boards", ts::Json::object())); });
    const double saveTasks = medianMs(51, [&] { check(registry.invoke("save_tasks", tasks)); });
    const double loadTasks = medianMs(51, [&] { check(registry.invoke("load_tasks", ts::Json::object())); });
    const auto yamlBytes = std::filesystem::file_size(base / "tasks.yaml");
    // Where the time goes: the text conversions alone, without any file work.
    std::string yaml;
    const double emit = medianMs(51, [&] { yaml = ts::toYaml(tasks["tasks"]); });
    const double parse = medianMs(51, [&] { ts::readYamlText(yaml); });
    const double write = medianMs(51, [&] { ts::writeFileAtomic(base / "copy.yaml", yaml); });

    std::printf("load_boards (100 pages of 5 KB): %.2f ms\n", loadBoards);
    std::printf("save_tasks  (2,000 tasks, %ju bytes of YAML): %.2f ms\n", std::uintmax_t(yamlBytes), saveTasks);
    std::printf("  of which the atomic write (temporary file, fsync, rename): %.2f ms\n", write);
    std::printf("load_tasks  (2,000 tasks): %.2f ms\n", loadTasks);
    std::printf("YAML text to JSON alone: %.2f ms; JSON to YAML text alone: %.2f ms\n", parse, emit);
    pageSave(registry);
    std::filesystem::remove_all(base);
    return 0;
}
