#pragma once
// Developer builds only: sets one car's level, stars, set-up level and built part slots on the
// server ("/test/setcar") and applies the server's answer to the car catalogue.
#include <array>
#include <cstdint>

#include "data/DataBase.h"

class CarDatabase;

class DataDebugSaveCar : public DataBase {
 public:
  explicit DataDebugSaveCar(CarDatabase* database = nullptr) : database_(database) {}
  RequestController::Request GetRequestType() const override { return RequestController::Request::DebugSaveCarStats; }
  /// args: car id, level, stars, set-up level, part-slot mask (bit i = slot i).
  void LoadData(DataCallback callback, const DataArgs& args = {}) override;
  /// {"Car": {"ID", "SlotMask", "Bonus", "Level", "Stars", "Set"}}; an unknown car is logged and
  /// nothing is applied (no callback, so the panel stays open).
  void ParseJson(const engine::Json& json) override;

  /// Slot i is built when bit i of the mask is set, for every slot the car has.
  template <size_t N>
  static void DecodeSlotMask(int64_t mask, std::array<int32_t, N>& slots) {
    for (size_t i = 0; i < N; ++i) slots[i] = i < 63 && ((mask >> i) & 1) ? 1 : 0;
  }

 private:
  CarDatabase* Catalogue() const;
  CarDatabase* database_ = nullptr;
};
