// Which LoadFailure an engine error stands for; nothing for the errors that
// are no failure of the page (a load the user or the program stopped, a load
// that became a download or was refused by the navigation filter).
#pragma once
#include <glib.h>

#include <optional>

#include "browser/load_failure.h"

namespace ts::browser {

std::optional<LoadFailure> loadFailureOf(const GError* error);

}  // namespace ts::browser
