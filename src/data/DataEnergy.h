#pragma once
// The player's fuel as the server last reported it ("/userdata/energy" and the "Energy" section
// of the user data). Fuel is never counted up here: once the moment of the next unit has passed,
// the model asks the server for the fuel state, at most every 10 s while it waits.
#include <cstdint>
#include <optional>

#include "data/DataBase.h"
#include "data/EnergyInfo.h"

class DataEnergy : public DataBase, public IDataRewardApply {
 public:
  RequestController::Request GetRequestType() const override { return RequestController::Request::Energy; }
  void Init() override;
  void ParseJson(const engine::Json& json) override;
  /// Reads {"Energy": {"BenzCur", "BenzMax", "BenzNextTick"}}; false when it is not there (the
  /// fuel stays as it was).
  bool UserEnergyUpdate(const engine::Json& answer);

  int32_t BenzCur() const { return benzCur; }
  /// Stores and raises Benzin with the current fuel.
  void SetBenzCur(int32_t v);
  int32_t BenzMax() const { return benzMax; }
  void SetBenzMax(int32_t v);
  /// When the next fuel unit arrives (server time, seconds since 1970). Once that moment has
  /// passed, sends the fuel request and answers now + 10 s until the server's answer comes.
  int64_t BenzAddDatetime();
  /// The stored moment, without asking the server.
  int64_t PeekBenzAddDatetime() const { return benzAddDatetime; }
  /// Sends the fuel request when time is in the past; true when it did.
  bool CheckToAddFuel(int64_t time);

  std::optional<EnergyValue> GetEnergyCount(Menu::ResType type) const;
  void AddEnergyCount(Menu::ResType type, int32_t count);

  bool IsAddThing(Menu::ResType type) const override;
  void AddThing(const Menu::LootElement& element) override;

  /// Seconds the model waits for the server's fuel answer before it asks again.
  static constexpr int kAskAgainSeconds = 10;

 private:
  int32_t benzMax = 0, benzCur = 0;
  int64_t benzAddDatetime = 0;
};
