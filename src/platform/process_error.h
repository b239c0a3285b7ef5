// A failed system call of the child-process facility, carrying its errno so
// callers can tell "not found" (ENOENT) from every other failure.
#pragma once
#include <stdexcept>

#include "core/command_error.h"

namespace ts {

class ProcessError : public std::runtime_error {
public:
    explicit ProcessError(int errnum) : std::runtime_error(osErrorMessage(errnum)), errnum_(errnum) {}
    int errnum() const { return errnum_; }

private:
    int errnum_;
};

}  // namespace ts
