// Where back-end code sends events. The shell broadcasts them to every
// document; tessarindo-invoke prints them; tests record them.
#pragma once
#include <string>

#include "core/json.h"

namespace ts {

class EventSink {
public:
    virtual ~EventSink() = default;
    // May be called from any thread.
    virtual void emit(const std::string& name, const Json& payload) = 0;
};

}  // namespace ts
