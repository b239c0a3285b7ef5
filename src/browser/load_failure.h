// The page the pane shows in place of one that could not be loaded: the
// cause in plain Japanese, the address, and a button that loads it again.
// It runs no script at all (its content-security policy forbids any) and
// loads nothing, so the failed site has nothing to run in it.
#pragma once
#include <string>

namespace ts::browser {

enum class LoadFailure {
    NoNetwork,
    NotFound,   // the host name does not resolve
    Refused,    // nothing listens there
    Untrusted,  // the certificate is not trusted
    TimedOut,
    Other,
};

// The whole HTML page for a failed load of `address` (an http or https
// address, which the page shows and retries).
std::string loadFailurePage(LoadFailure failure, const std::string& address);

}  // namespace ts::browser
