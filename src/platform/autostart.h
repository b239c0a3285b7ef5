// Whether the program starts when the user signs in.
//
// Threading: any single thread; calls do quick local file work only.
#pragma once

namespace ts {

class Autostart {
public:
    virtual ~Autostart() = default;
    // Each throws CommandError with a description of a system failure.
    virtual bool isEnabled() = 0;
    // Starts the running executable, with no arguments, at sign-in.
    virtual void enable() = 0;
    virtual void disable() = 0;
};

}  // namespace ts
