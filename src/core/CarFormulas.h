#pragma once
// One row of the car-parameter formula table: how a car's level, stars, set-up and part slot
// turn into a share of a parameter.
#include <cstdint>

namespace Database {

enum class FormulaType { linear = 0, sqrt = 1, sqr = 2 };

struct CarParameterInfo {
  /// The full share in percent.
  int32_t rate = 0;
  FormulaType formula = FormulaType::linear;
};

struct CarFormulasInfo {
  int32_t id = 0;
  CarParameterInfo level, star, set, slot;
};

}  // namespace Database
