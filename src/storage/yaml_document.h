// The YAML documents on disk and the JSON values of the commands, converted
// node for node both ways.
//
// Reading (a fast path for the layout the writer produces, yaml-cpp for
// everything else, with the same results): plain scalars follow the YAML 1.2 core
// schema (integers stay integers, floats floats), tags are looked through,
// aliases are expanded; a key is the scalar's own text, aliased or not.
// Failures are thrown as CommandError: "stream did not contain valid UTF-8",
// a NUL character (never YAML text), the parser's message with its line and column, or a
// converter message for a tree that has no JSON form (a collection as a
// mapping key, a duplicate key, a recursive alias, more than one document).
//
// Writing: block mappings with keys in ascending byte order, block sequences
// under a key at the key's own indentation, nested mappings indented by two,
// "[]" and "{}", UTF-8 as it is, no folding, no document marker. A string is
// quoted whenever a YAML 1.2 or 1.1 reader could take it as anything else, so
// every reader gives back exactly the value that was written.
#pragma once
#include <string>
#include <string_view>

#include "core/json.h"

namespace ts {

// Deeper values are refused by the writer: the reader would not take them back.
inline constexpr int kMaxYamlNesting = 400;

// Text that is empty or only white space (after an optional byte-order mark)
// gives `whenBlank`.
Json readYamlText(std::string_view text, const Json& whenBlank = nullptr);

// Throws CommandError for a value nested deeper than kMaxYamlNesting or a
// string that is not UTF-8.
std::string toYaml(const Json& value);

}  // namespace ts
