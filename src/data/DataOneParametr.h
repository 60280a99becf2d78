#pragma once
// A server model whose request carries one form field, taken from its first argument, and whose
// answer is only read for the common tail (achievements, then the caller's callback).
#include "data/DataBase.h"

class DataOneParametr : public DataBase {
 public:
  /// args[0]: the field's value (text, number or bool); an absent argument is sent empty.
  void LoadData(DataCallback callback, const DataArgs& args = {}) override;
  void ParseJson(const engine::Json& json) override;

 protected:
  explicit DataOneParametr(const char* key) : key_(key) {}

 private:
  const char* key_;
};
