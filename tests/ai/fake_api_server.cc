#include "fake_api_server.h"

#include <cstdlib>
#include <stdexcept>

namespace ts::test {

#ifdef _WIN32
FakeApiServer::FakeApiServer() {
    const char* dir = std::getenv("TESSARINDO_FAKE_SERVER_DIR");
    if (!dir) throw std::runtime_error("TESSARINDO_FAKE_SERVER_DIR is not set (CTest's fixture sets it)");
    dir_ = dir;
    if (!waitForFile(dir_ / "port")) throw std::runtime_error("fake server did not start");
    std::string port = readFile(dir_ / "port").value_or("");
    while (!port.empty() && (port.back() == '\n' || port.back() == '\r')) port.pop_back();
    base_ = "http://127.0.0.1:" + port;
}

FakeApiServer::~FakeApiServer() = default;
#else
FakeApiServer::FakeApiServer() : dir_(own_.path()) {
    ProcessSpec spec;
    spec.program = "/usr/bin/python3";
    spec.args = {TESSARINDO_FAKE_SERVER, dir_.string()};
    spec.out = Stdio::Pipe;
    process_ = ChildProcess::start(spec);
    PipeEnd out = process_->takeStdout();
    std::string port;
    char c;
    while (out.read(&c, 1) == 1 && c != '\n') port += c;
    if (port.empty()) throw std::runtime_error("fake server did not start");
    base_ = "http://127.0.0.1:" + port;
}

FakeApiServer::~FakeApiServer() {
    process_->terminate();
    process_->wait();
}
#endif

std::string FakeApiServer::scenario(const std::string& name, const Json& description) {
    writeFile(dir_ / (name + ".json"), description.dump());
    return base_ + "/" + name;
}

std::optional<Json> FakeApiServer::request(const std::string& name, bool wait) const {
    const auto path = dir_ / (name + ".request.json");
    if (wait) waitForFile(path);
    auto text = readFile(path);
    if (!text) return std::nullopt;
    return Json::parse(*text);
}

std::string deltaLine(const std::string& text) {
    return "data: " + Json{{"type", "content_block_delta"}, {"index", 0}, {"delta", {{"type", "text_delta"}, {"text", text}}}}.dump() + "\n\n";
}

}  // namespace ts::test
