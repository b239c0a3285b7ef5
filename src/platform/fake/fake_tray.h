// Tray for tests: keeps what it was created with, or refuses with `failure`.
#pragma once
#include <optional>
#include <string>

#include "platform/tray.h"

namespace ts {

class FakeTray : public Tray {
public:
    std::optional<std::string> failure;
    std::optional<TraySpec> created;
    bool hostShowsIt = true;

    void create(const TraySpec& spec) override {
        if (failure) throw TrayError(*failure);
        created = spec;
    }
    bool shown() const override { return created && hostShowsIt; }
};

}  // namespace ts
