// The JSON value type used across the back end. nlohmann::json keeps object
// keys in a std::map, so objects iterate in ascending byte order.
#pragma once
#include <nlohmann/json.hpp>

namespace ts {
using Json = nlohmann::json;
}
