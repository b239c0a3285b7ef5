// A quick reader for YAML laid out the way toYaml() writes it, so that our own
// files need not go through the general parser. It gives exactly the value the
// general reader would give, or nothing at all.
//
// Taken: block mappings with keys in strictly ascending byte order, block
// sequences under a key at the key's own indentation, nested mappings indented
// by two, "[]" and "{}", explicit "? key" entries, and on a single line each:
// plain scalars that the writer would write plain (or that resolve to null, a
// boolean or a number under the same core schema), single-quoted scalars and
// double-quoted ones with the writer's escapes. Every line ends with "\n".
//
// Declined (nothing is returned, and the general reader decides): comments,
// tabs, CR, anchors, aliases, tags, directives, document markers, other flow
// collections, block scalars, scalars over several lines, other escapes,
// duplicate or unordered keys, implicit keys longer than the writer makes, any
// other indentation, nesting deeper than kMaxYamlNesting.
#pragma once
#include <optional>
#include <string_view>

#include "core/json.h"

namespace ts {

// `text` must be valid UTF-8 without a byte-order mark.
std::optional<Json> fastReadYaml(std::string_view text);

}  // namespace ts
