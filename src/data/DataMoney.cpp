/*
 * Keeps the player's currencies, experience and owned car skins, and serves as the common access
 * point for counts that live elsewhere. Server answers write the fields directly, whereas local
 * changes go through setters that play sounds and raise change events. Ingredient, shard and fuel
 * counts are fetched from their owners through the registry. Rewards this model does not store are
 * passed on to the handler that claims them.
 */
#include "data/DataMoney.h"

#include <limits>

#include "core/Logger.h"
#include "core/SoundController.h"
#include "data/DB.h"
#include "data/DataEnergy.h"
#include "data/DataManager.h"
#include "data/IngredientDatabase.h"
#include "data/Loot.h"
#include "engine/core/Json.h"
#include "engine/io/JsonAccess.h"

namespace J = engine::json;
using Menu::ResType;
using Menu::SoundClipType;

namespace {

void Play(SoundClipType type) { Menu::SoundController::PlaySingle(type); }

IngredientDatabase* Ingredients() {
  auto* dm = DataManager::Instance();
  return dm ? dm->resIngrDatabase.get() : nullptr;
}

}  // namespace

void DataMoney::Init() {
  // These are the kinds the setters below raise; a new currency with its own setter needs an entry
  // here too.
  for (ResType t : {ResType::Gold, ResType::Silver, ResType::Powder, ResType::MaraphonePoint, ResType::Compaign3Point,
                    ResType::UserXP})
    RegisterEvent(t);
}

void DataMoney::ParseJson(const engine::Json& json) {
  const engine::Json* res = J::GetObject(json, "Resources", "/userdata/resources");
  if (res) {
    isSuccess = UserCurrencyUpdate(*res);
  } else {
    Logger::LogError("Money answer without a \"Resources\" object; the money stays as it was");
    isSuccess = false;
  }
  DataBase::ParseJson(json);
}

// Assigns the fields without the setters, so no sound or change event comes from here. The result
// is false when one of the five counts is missing, although those present are still applied.
bool DataMoney::UserCurrencyUpdate(const engine::Json& r) {
  constexpr const char* ctx = "\"Resources\"";
  bool complete = true;
  // With 50 gold stored and no "Gold" in the answer, the gold stays 50 and the result turns false,
  // but the remaining keys are still read.
  auto read = [&](const char* key, int32_t& field) {
    if (!r.contains(key)) {
      Logger::LogError(ctx, " lacks \"", key, "\"; it keeps ", field);
      complete = false;
      return;
    }
    field = J::GetCount(r, key, field, ctx);
  };
  read("Silver", silver);
  read("Gold", gold);
  read("Powder", powder);
  read("MarathonPoints", maraphoneCoin);
  read("XPCurrent", xpCurrent);
  // When the object is present the whole list is rebuilt, so skins it does not name are gone. When
  // it is absent the old list stays and the result is not affected.
  if (const engine::Json* skins = J::GetObject(r, "AvailableSkins", ctx)) {
    carSkinsAvailables.clear();
    for (const auto& [name, ids] : skins->items()) {
      auto carId = DB::DecimalName(name);
      if (!carId) Logger::LogWarning("Owned skins under \"", name, "\", which is not a car id; read as car 0");
      Menu::Models::CarSkinsAvailable entry(carId.value_or(0));
      // Values that are no integer or do not fit 32 bits are dropped before the narrowing cast.
      // The car gets its entry even if no skin remains.
      if (ids.is_array())
        for (const auto& id : ids)
          if (auto v = J::AsInt64(id); v && *v >= INT32_MIN && *v <= INT32_MAX) entry.AddSkin(static_cast<int32_t>(*v));
      carSkinsAvailables.push_back(std::move(entry));
    }
  }
  return complete;
}

void DataMoney::SetGold(int32_t v) {
  // The sound depends on the old value, so this must come before the assignment: 50 to 30 plays
  // the spend sound, 30 to 50 the gain sound. An equal value is silent but still raises the event.
  if (v < gold) Play(SoundClipType::GoldSpend);
  else if (v > gold) Play(SoundClipType::GoldGet);
  gold = v;
  RaiseChange(ResType::Gold, gold);
}

void DataMoney::SetSilver(int32_t v) {
  if (v < silver) Play(SoundClipType::SilverSpend);
  else if (v > silver) Play(SoundClipType::SilverGet);
  silver = v;
  RaiseChange(ResType::Silver, silver);
}

void DataMoney::SetPowder(int32_t v) {
  powder = v;
  RaiseChange(ResType::Powder, powder);
}

void DataMoney::SetMaraphoneCoin(int32_t v) {
  // Only spending is heard for this currency; a gain is silent.
  if (v < maraphoneCoin) Play(SoundClipType::CurrencySpend);
  maraphoneCoin = v;
  RaiseChange(ResType::MaraphonePoint, maraphoneCoin);
}

void DataMoney::SetCompaign3Coin(int32_t v) {
  if (v < compaign3Coin) Play(SoundClipType::CurrencySpend);
  compaign3Coin = v;
  RaiseChange(ResType::Compaign3Point, compaign3Coin);
}

void DataMoney::SetXpCurrent(int32_t v) {
  // Unlike the currency setters, this one raises nothing when the value is unchanged.
  if (v == xpCurrent) return;
  xpCurrent = v;
  RaiseChange(ResType::UserXP, xpCurrent);
}

// Shards are counted by whichever model claims them as a reward. The cast gives null when that
// handler offers no shard access, so callers have to check.
ICarShards* DataMoney::CarShards() {
  auto* dm = DataManager::Instance();
  return dm ? dynamic_cast<ICarShards*>(dm->GetRewardApply(ResType::Shard)) : nullptr;
}

// Unknown ingredients and cars are logged and count as 0, while a kind without a case, such as
// Diesel, answers -1.
int32_t DataMoney::GetResCount(ResType type, int32_t id) const {
  switch (type) {
    case ResType::Ingredient: {
      auto* table = Ingredients();
      if (auto* row = table ? table->GetIngredient(id) : nullptr) return row->count;
      Logger::LogError("Count of unknown ingredient ", id, " asked for; 0");
      return 0;
    }
    case ResType::Shard: {
      auto* shards = CarShards();
      // The condition tests whether the optional holds a value, so a known car with 0 shards
      // returns 0 without an error line.
      if (auto count = shards ? shards->GetCarShards(id) : std::nullopt) return *count;
      Logger::LogError("Shards of unknown car ", id, " asked for; 0");
      return 0;
    }
    case ResType::Silver:
      return silver;
    case ResType::Gold:
      return gold;
    case ResType::Powder:
      return powder;
    case ResType::MaraphonePoint:
      return maraphoneCoin;
    case ResType::Compaign3Point:
      return compaign3Coin;
    case ResType::Benzin: {
      auto* dm = DataManager::Instance();
      auto* energy = dm ? dm->GetDataModel<DataEnergy>() : nullptr;
      return energy ? energy->BenzCur() : 0;
    }
    case ResType::Free:
      // The largest value makes a test of the form count >= price succeed for every 32-bit price.
      return std::numeric_limits<int32_t>::max();
    default:
      return -1;
  }
}

void DataMoney::SetResCount(ResType type, int32_t count, int32_t id) {
  switch (type) {
    case ResType::Ingredient: {
      // An id of -1 is ignored without a log line; another id that is not found is reported.
      if (id == -1) return;
      auto* table = Ingredients();
      // Writes the row directly, so onIngredientChanged is not raised from here.
      if (auto* row = table ? table->GetIngredient(id) : nullptr) row->count = count;
      else Logger::LogError("Count of unknown ingredient ", id, " not set");
      return;
    }
    case ResType::Shard: {
      if (id == -1) return;
      auto* shards = CarShards();
      if (!shards || !shards->SetCarShards(id, count)) Logger::LogError("Shards of unknown car ", id, " not set");
      return;
    }
    case ResType::Silver:
      SetSilver(count);
      return;
    case ResType::Gold:
      SetGold(count);
      return;
    case ResType::Powder:
      SetPowder(count);
      return;
    case ResType::MaraphonePoint:
      SetMaraphoneCoin(count);
      return;
    case ResType::Compaign3Point:
      SetCompaign3Coin(count);
      return;
    // Other kinds are ignored without a log line, including fuel, which GetResCount can read but
    // only DataEnergy changes.
    default:
      return;
  }
}

// The pointer leads into the vector, so it must not be kept across a server answer, which may
// rebuild the list.
const Menu::Models::CarSkinsAvailable* DataMoney::GetCarSkinsAvailableAtCarId(int32_t carId) const {
  for (const auto& s : carSkinsAvailables)
    if (s.carId == carId) return &s;
  return nullptr;
}

// Keep this list in step with the cases in AddThing: a kind claimed here but not handled there
// would be dropped.
bool DataMoney::IsAddThing(ResType type) const {
  switch (type) {
    case ResType::Silver:
    case ResType::Gold:
    case ResType::UserXP:
    case ResType::Powder:
    case ResType::MaraphonePoint:
    case ResType::Compaign3Point:
      return true;
    default:
      return false;
  }
}

void DataMoney::AddThing(const Menu::LootElement& e) {
  switch (e.resType) {
    case ResType::Silver:
      SetSilver(Menu::AddCount(silver, e.elCount));
      return;
    case ResType::Gold:
      SetGold(Menu::AddCount(gold, e.elCount));
      return;
    case ResType::UserXP:
      SetXpCurrent(Menu::AddCount(xpCurrent, e.elCount));
      return;
    case ResType::Powder:
      SetPowder(Menu::AddCount(powder, e.elCount));
      return;
    case ResType::MaraphonePoint:
      SetMaraphoneCoin(Menu::AddCount(maraphoneCoin, e.elCount));
      return;
    case ResType::Compaign3Point:
      SetCompaign3Coin(Menu::AddCount(compaign3Coin, e.elCount));
      return;
    default:
      break;
  }
  auto* dm = DataManager::Instance();
  auto* other = dm ? dm->GetRewardApply(e.resType) : nullptr;
  // Ingredients, for example, go on to DataIngredients. The comparison with this prevents endless
  // recursion if the lookup returns this same model.
  if (other && other != this) other->AddThing(e);
}
