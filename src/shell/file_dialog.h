// The file-open dialog the document asks for (choosing photos).
//
// Options (all optional): multiple (boolean), directory (ignored: folders are
// never offered), defaultPath (the folder it opens in), title, filters
// ([{name, extensions: ["png", "jpg"]}], matched without regard to case).
//
// Threading: UI thread only; the dialog runs without blocking the loop.
#pragma once
#include <gtk/gtk.h>

#include <functional>

#include "core/json.h"

namespace ts::shell {

// Calls `done` with the chosen path (a string), the chosen paths (an array,
// when `multiple`), or null when the user cancelled.
void openFileDialog(GtkWindow* parent, const Json& options, std::function<void(Json)> done);

}  // namespace ts::shell
