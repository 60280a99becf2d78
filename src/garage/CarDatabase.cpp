/*
 * Holds the car catalogue and a reverse index from ingredient to the part slots that need it.
 * LoadFromJson fills the cars and empties the index, which is then kept up to date by calls to
 * AddIngredientCars and RemoveIngredientCars. Both derive their entries from the car's present
 * craft id, set and stars, so the order of calls around a change of the car matters. The remaining
 * methods search or sort the cars, convert part masks and check the authored data.
 */
#include "garage/CarDatabase.h"

#include <algorithm>

#include "data/CarTables.h"
#include "data/DataManager.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/core/Templates.h"
#include "engine/io/JsonAccess.h"
#include "garage/CarSetting.h"

namespace {
// Not owned: whoever sets the catalogue must keep it alive, or set null before destroying it.
CarDatabase* gCurrent = nullptr;
}
CarDatabase* CarDatabase::Current() { return gCurrent; }
void CarDatabase::SetCurrent(CarDatabase* database) { gCurrent = database; }

bool CarDatabase::Load(std::string_view relativePath) {
  auto doc = engine::Templates::LoadJson(relativePath);
  if (!doc) {
    engine::Log::Error("car catalogue ", relativePath, " could not be read; the catalogue is empty");
    carInfos.clear();
    return false;
  }
  LoadFromJson(*doc);
  return true;
}

void CarDatabase::LoadFromJson(const engine::Json& doc) {
  carInfos.clear();
  ingredientCars.clear();
  // A document without the array leaves both lists empty, since they were cleared first.
  const engine::Json* rows = engine::json::GetArray(doc, "carInfos", "car catalogue");
  if (!rows) return;
  carInfos.reserve(rows->size());
  for (auto& row : *rows) {
    if (!row.is_object()) continue;
    CarInfo info = CarInfo::FromJson(row, this);
    std::string settingName = engine::json::GetString(row, "carSetting", {}, "car catalogue");
    // A car whose setting stays null remains in the list, but the lookups by id and by name pass
    // over it.
    if (!settingName.empty()) info.carSetting = CarSetting::LoadAsset(settingName);
    carInfos.push_back(std::move(info));
  }
  // Rows were moved into the vector: point each back at this catalogue.
  for (auto& c : carInfos) c.database_ = this;
}

// The pointer refers to an element of carInfos, so loading the catalogue again makes it invalid.
// If an id occurs twice, the first car in authored order is returned.
CarInfo* CarDatabase::GetCarInfoAtId(int carId) {
  for (auto& c : carInfos)
    if (c.carSetting && c.carSetting->id() == carId) return &c;
  engine::Log::Error("Database don't find carinfo by idCar ", carId);
  return nullptr;
}

CarInfo* CarDatabase::GetCarInfoAtName(std::string_view name) {
  for (auto& c : carInfos)
    if (c.carSetting && c.carSetting->Name() == name) return &c;
  engine::Log::Error("Database don't find carinfo by name ", name);
  return nullptr;
}

bool CarDatabase::IsCarTypeOpened(Menu::CarType type) const {
  return std::any_of(carInfos.begin(), carInfos.end(),
                     [&](const CarInfo& c) { return c.carType == type && c.stars > 0; });
}

// Cars with stars come first by falling power, the rest follow by falling shards. Opened cars of
// power 300 and 500 and unopened ones with 10 and 40 shards come out as 500, 300, 40, 10. The
// stable sorts keep authored order among equals.
std::vector<int32_t> CarDatabase::GetCarIdsByPowerSort() const {
  std::vector<const CarInfo*> opened, others;
  for (auto& c : carInfos) (c.stars > 0 ? opened : others).push_back(&c);
  std::stable_sort(opened.begin(), opened.end(), [](auto* a, auto* b) { return a->Power() > b->Power(); });
  std::stable_sort(others.begin(), others.end(), [](auto* a, auto* b) { return a->Shards() > b->Shards(); });
  std::vector<int32_t> ids;
  for (auto* c : opened) ids.push_back(c->Id());
  for (auto* c : others) ids.push_back(c->Id());
  return ids;
}

// The pointer is good only until the index changes: a new ingredient may move the whole vector.
const std::vector<CarSlot>* CarDatabase::SlotsOf(int ingrId) const {
  for (auto& [id, list] : ingredientCars)
    if (id == ingrId) return &list;
  return nullptr;
}

bool CarDatabase::CheckNeedIngredient(int ingrId) const {
  auto* list = SlotsOf(ingrId);
  // Removal leaves an ingredient's entry behind with an empty list, so finding the entry is not
  // enough.
  return list && !list->empty();
}

std::optional<::CarStatic> CarDatabase::StaticRow(int carId) {
  auto* dm = DataManager::Instance();
  const ::CarStatic* row = dm && dm->carStaticDatabase ? dm->carStaticDatabase->GetCarStaticAtID(carId) : nullptr;
  if (!row) return std::nullopt;
  // Returned by value, so the caller's row does not depend on the table staying loaded.
  return *row;
}

std::optional<std::vector<Menu::Ingredient>> CarDatabase::PartRecipe(int craftId, int set, int slot) {
  auto* dm = DataManager::Instance();
  const PartCraftReq* r =
      dm && dm->carCraftPartsDatabase ? dm->carCraftPartsDatabase->GetPartReqAtID(craftId, set, slot) : nullptr;
  if (!r) return std::nullopt;
  return r->ingrs;
}

// Call once per car state: entries are appended without a check for duplicates, so a second call
// would list the same needs twice.
void CarDatabase::AddIngredientCars(const CarInfo& car) {
  if (car.stars == 0) return;
  for (int slot = 1; slot <= 6; ++slot) {
    auto recipe = PartRecipe(car.craftId, car.Set(), slot);
    if (!recipe) continue;
    for (auto& ingr : *recipe) {
      auto it =
          std::find_if(ingredientCars.begin(), ingredientCars.end(), [&](auto& e) { return e.first == ingr.ingrId; });
      if (it == ingredientCars.end()) {
        ingredientCars.emplace_back(ingr.ingrId, std::vector<CarSlot>{});
        it = std::prev(ingredientCars.end());
      }
      it->second.emplace_back(car.Id(), slot, ingr.count);
    }
  }
}

// Call this before the car's stars, craft id or set change. The recipes are looked up again from
// the present values, and after a change the old entries would not be found. Each recipe
// ingredient takes out one matching entry, mirroring one call of AddIngredientCars.
void CarDatabase::RemoveIngredientCars(const CarInfo& car) {
  if (car.stars == 0) return;
  for (int slot = 1; slot <= 6; ++slot) {
    auto recipe = PartRecipe(car.craftId, car.Set(), slot);
    if (!recipe) continue;
    for (auto& ingr : *recipe) {
      for (auto& [id, list] : ingredientCars) {
        if (id != ingr.ingrId) continue;
        auto e = std::find_if(list.begin(), list.end(),
                              [&](const CarSlot& s) { return s.carId == car.Id() && s.slotNum == slot; });
        if (e != list.end()) list.erase(e);
      }
    }
  }
}

// Takes the largest weight first, from 32 down to 1. A mask of 37 is 32 + 4 + 1 and sets flags 5,
// 2 and 0. Six flags cover 0 to 63; a negative mask gives all zeros.
std::array<int32_t, 6> CarDatabase::SerealizeBitMask(int mask) {
  std::array<int32_t, 6> flags{};
  for (int i = 5; i >= 0; --i) {
    int weight = 1 << i;
    if (mask >= weight) {
      flags[static_cast<size_t>(i)] = 1;
      mask -= weight;
    }
  }
  return flags;
}

int CarDatabase::DeserealizeBitMask(const std::array<int32_t, 6>& flags) {
  int mask = 0;
  // Only a flag of exactly 1 counts. Flags 0, 2 and 5 give 1 + 4 + 32 = 37, the reverse of the
  // split above.
  for (int i = 0; i < 6; ++i)
    if (flags[static_cast<size_t>(i)] == 1) mask += 1 << i;
  return mask;
}

void CarDatabase::AssigneCarLightsToDatabase() {
  // Type 0 supplies the default gradients. Without such an entry, the cars keep the defaults they
  // already have.
  const CarLightColor* def = nullptr;
  for (auto& e : carLightColorEditor)
    if (e.colorCarForEditorType == 0) def = &e;
  for (auto& car : carInfos) {
    int type = car.carLightColor.colorCarForEditorType;
    if (type == 0) {
      engine::Log::Warning(car.Id(), " Car light not assigne");
      continue;
    }
    for (auto& e : carLightColorEditor) {
      if (e.colorCarForEditorType != type) continue;
      car.carLightColor.carTopStandGradient = e.carTopStandGradient;
      car.carLightColor.carDownStandGradient = e.carDownStandGradient;
      car.carLightColor.carLightColor = e.carLightColor;
      if (def) {
        car.carLightColor.carTopStandGradientDefault = def->carTopStandGradient;
        car.carLightColor.carDownStandGradientDefault = def->carDownStandGradient;
      }
      // The first entry of a type wins, so later duplicates in the editor list have no effect.
      break;
    }
  }
}

// Only logs, changing nothing, and one car can produce several warnings.
void CarDatabase::ChackDatabase() const {
  for (auto& car : carInfos) {
    const std::string& name = car.carNameUser;
    if (!car.carSetting) engine::Log::Warning("carSetting missing : ", name);
    auto icon = car.LargeIcon();
    if (!icon || icon->empty()) engine::Log::Warning("largeIcon missing : ", name);
    if (car.shardIcon.empty()) engine::Log::Warning("shardIcon missing : ", name);
  }
}

namespace {
// Back to the start state (tests run every reset before each case).
[[maybe_unused]] const bool kStaticsReset = engine::Statics::OnReset([] { CarDatabase::SetCurrent(nullptr); });
}  // namespace
