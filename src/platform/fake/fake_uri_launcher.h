// UriLauncher for tests: records every address it was asked to open.
#pragma once
#include <string>
#include <vector>

#include "platform/uri_launcher.h"

namespace ts {

class FakeUriLauncher : public UriLauncher {
public:
    std::vector<std::string> opened;
    void open(const std::string& uri) override { opened.push_back(uri); }
};

}  // namespace ts
