#pragma once
// The engine's one JSON type: insertion-ordered, so documents keep their key order.
#include <nlohmann/json.hpp>

#include "engine/core/JsonFwd.h"
