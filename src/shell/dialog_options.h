// What the document's file-dialog options ask for, read into plain values
// the dialog applies (no GTK here, so it is testable without a display).
//
// Options (all optional): multiple (true only when exactly true), directory
// (ignored: folders are never offered), defaultPath (the folder it opens in),
// title, filters ([{name, extensions: ["png", "jpg"]}]). Values of the wrong
// type count as absent; a filter that is not an object is skipped.
#pragma once
#include <string>
#include <vector>

#include "core/json.h"

namespace ts::shell {

struct DialogFilterSpec {
    std::string name;
    // Glob patterns matching the extensions in either case ("*.[jJ][pP][gG]").
    std::vector<std::string> patterns;
    bool operator==(const DialogFilterSpec&) const = default;
};

struct DialogSpec {
    std::string title;
    bool multiple = false;
    std::string folder;
    std::vector<DialogFilterSpec> filters;
    bool operator==(const DialogSpec&) const = default;
};

DialogSpec readDialogOptions(const Json& options);

// "jpg" → "*.[jJ][pP][gG]"; glob characters in the extension match only themselves.
std::string anyCasePattern(const std::string& extension);

}  // namespace ts::shell
