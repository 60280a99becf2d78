#pragma once
// The player's currencies, experience and owned car skins as the server last reported them
// ("/userdata/resources" and the "Resources" section of the user data). Changes through the
// setters play their sounds and raise the kind's change event; a server answer overwrites the
// values silently.
#include <cstdint>
#include <optional>
#include <vector>

#include "data/DataBase.h"

namespace Menu::Models {
/// The skins the player owns for one car.
struct CarSkinsAvailable {
  int32_t carId = 0;
  /// Unique skin ids.
  std::vector<int32_t> skinUnicIds;
  explicit CarSkinsAvailable(int32_t car) : carId(car) {}
  void AddSkin(int32_t id) { skinUnicIds.push_back(id); }
};
}  // namespace Menu::Models

/// Where the shards of the player's cars are kept; the model that claims shard rewards
/// provides it, so the money model reaches them through the registry.
class ICarShards {
 public:
  virtual ~ICarShards() = default;
  /// The car's shards; none for a car the catalogue does not have.
  virtual std::optional<int32_t> GetCarShards(int32_t carId) const = 0;
  /// Sets the car's shards (raising its shard event); false for an unknown car.
  virtual bool SetCarShards(int32_t carId, int32_t count) = 0;
};

class DataMoney : public DataBase, public IDataRewardApply {
 public:
  RequestController::Request GetRequestType() const override { return RequestController::Request::Resource; }
  void Init() override;
  void ParseJson(const engine::Json& json) override;
  /// Stores the currencies of a "Resources" object straight into the fields (no sound, no
  /// event) and, when it has "AvailableSkins", rebuilds the owned skins; false when a member is
  /// missing (those values stay).
  bool UserCurrencyUpdate(const engine::Json& resources);

  int32_t Gold() const { return gold; }
  void SetGold(int32_t v);
  int32_t Silver() const { return silver; }
  void SetSilver(int32_t v);
  int32_t Powder() const { return powder; }
  void SetPowder(int32_t v);
  int32_t MaraphoneCoin() const { return maraphoneCoin; }
  void SetMaraphoneCoin(int32_t v);
  int32_t Compaign3Coin() const { return compaign3Coin; }
  void SetCompaign3Coin(int32_t v);
  int32_t XpCurrent() const { return xpCurrent; }
  /// Stores and raises only when the value changes.
  void SetXpCurrent(int32_t v);

  /// The player's amount of a kind (id: the ingredient or car for Ingredient and Shard); the
  /// largest int for Free; -1 for kinds this model does not count; 0 and a log line for an
  /// ingredient or car the tables do not know.
  int32_t GetResCount(Menu::ResType type, int32_t id) const;
  int32_t GetCurrencyCount(Menu::ResType type) const { return GetResCount(type, -1); }
  void SetResCount(Menu::ResType type, int32_t count, int32_t id);
  void SetCurrencyCount(Menu::ResType type, int32_t count) { SetResCount(type, count, -1); }

  const std::vector<Menu::Models::CarSkinsAvailable>& CarSkinsAvailables() const { return carSkinsAvailables; }
  const Menu::Models::CarSkinsAvailable* GetCarSkinsAvailableAtCarId(int32_t carId) const;

  bool IsAddThing(Menu::ResType type) const override;
  /// Adds to the matching currency through its setter; any other kind goes to the model that
  /// claims it.
  void AddThing(const Menu::LootElement& element) override;

 private:
  static ICarShards* CarShards();
  int32_t silver = 0, gold = 0, powder = 0, maraphoneCoin = 0, compaign3Coin = 0, xpCurrent = 0;
  std::vector<Menu::Models::CarSkinsAvailable> carSkinsAvailables;
};
