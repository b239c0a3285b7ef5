// Runs fake_messages_server.py on 127.0.0.1 for the life of the object. A
// Windows build under Wine cannot start the host's Python: there CTest starts
// the server as a fixture (windows/fake_server_fixture.py) and the object
// uses it through the folder named by TESSARINDO_FAKE_SERVER_DIR.
#pragma once
#include <memory>
#include <string>

#include "core/json.h"
#include "platform/process.h"
#include "test_support.h"

namespace ts::test {

class FakeApiServer {
public:
    FakeApiServer();
    ~FakeApiServer();

    // Sets how requests to the base address of `name` are answered and
    // returns that base address.
    std::string scenario(const std::string& name, const Json& description);
    // What the server received for `name`, once it has.
    std::optional<Json> request(const std::string& name, bool wait = false) const;

private:
    TempDir own_;
    std::filesystem::path dir_;
    std::unique_ptr<ChildProcess> process_;
    std::string base_;
};

// An SSE data line carrying one text delta.
std::string deltaLine(const std::string& text);

}  // namespace ts::test
