#pragma once
// The engine's JSON type, declared only: enough for a header that passes documents by reference
// or pointer. A file that reads, builds or stores documents includes engine/core/Json.h (the
// full parser costs seconds of compile time in every file that includes it).
#include <nlohmann/json_fwd.hpp>

namespace engine {
using Json = nlohmann::ordered_json;
}
