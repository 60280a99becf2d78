#pragma once
// An ingredient amount: which ingredient and how many.
#include <cstdint>

namespace Menu {

struct Ingredient {
  int32_t ingrId = 0;
  int32_t count = 0;
};

}  // namespace Menu
