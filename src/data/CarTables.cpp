/*
 * Parses car and player tables into rows and answers lookups over them. In the level, star and
 * fuel price tables a row's position is its meaning, so the order of the document matters; the
 * other vectors are searched by id or slot, and part recipes by a text key. For the authored
 * lists, Load hands the object to AuthoredAsset and FromJson maps each row to a struct. Returned
 * row pointers refer to the table's own storage, so do not keep them across a reload.
 */
#include "data/CarTables.h"

#include "core/Logger.h"
#include "data/AuthoredAsset.h"
#include "engine/core/Json.h"
#include "engine/io/JsonAccess.h"

namespace J = engine::json;

namespace {

int32_t Int(const engine::Json& o, const char* key, const char* ctx, int32_t def = 0) {
  return J::GetInt(o, key, def, ctx);
}

// The "Count" of the first element of a reward-element array.
int32_t FirstCount(const engine::Json& row, const char* ctx) {
  // Only a non-empty array has a front() to read, so both tests come first. Elements after the
  // first do not affect the price.
  if (!row.is_array() || row.empty()) {
    Logger::LogWarning(ctx, ": a price row without an element counts as 0");
    return 0;
  }
  return Int(row.front(), "Count", ctx);
}

}  // namespace

// ---------------------------------------------------------------- CarStaticDatabase

void CarStaticDatabase::ParseData(const engine::Json& rows) {
  constexpr const char* ctx = "car statics";
  for (const auto& r : rows) {
    if (!r.is_object()) continue;
    CarStatic row;
    row.id = Int(r, "ID", ctx);
    row.minStarsToOpen = Int(r, "MinStars", ctx);
    row.craftId = Int(r, "CraftId", ctx);
    row.formulaId = Int(r, "FormulaId", ctx);
    row.tier = Int(r, "Tier", ctx);
    listStaticSettings.push_back(row);
  }
}

const CarStatic* CarStaticDatabase::GetCarStaticAtID(int32_t id) const {
  for (const auto& s : listStaticSettings)
    if (s.id == id) return &s;
  Logger::LogError("Database don't find CarStatic by ID ", id);
  return nullptr;
}

// ---------------------------------------------------------------- level and set prices

void CarPriceDatabase::ParseData(const engine::Json& rows) {
  // Every row adds exactly one price, malformed ones included, so that position keeps matching
  // level. Rows with counts 100, no element and 300 become 100, 0, 300, and the price for level 2
  // stays at index 2. The set-level table inherits this parsing.
  for (const auto& r : rows) listPrices.push_back(FirstCount(r, "car prices"));
}

int32_t CarPriceDatabase::GetPriceAtId(int32_t level) const {
  // With 10 rows, levels 0 to 9 have a price and level 10 is a miss. A returned 0 can also be a
  // stored price, so compare with GetMaxLevelInBase to tell the two apart.
  if (level >= 0 && level < GetMaxLevelInBase()) return listPrices[static_cast<size_t>(level)];
  Logger::LogError("Database don't find CarPrice by id ", level);
  return 0;
}

// ---------------------------------------------------------------- star prices

void CarStarsPriceDatabase::ParseData(const engine::Json& rows) {
  for (const auto& r : rows) {
    // Starts at zero for both resources, and is stored even if the row is not an array, because
    // the index must stay equal to the star level.
    CarStarsPrice p;
    if (r.is_array())
      for (const auto& e : r) {
        if (!e.is_object()) continue;
        // Elements are recognised by ID, not by position, and other resources are ignored. The
        // default of -1 keeps an element without an ID from being taken for resource 0. If a
        // resource is repeated, the last count wins.
        const int32_t id = Int(e, "ID", "star prices", -1);
        if (id == static_cast<int32_t>(Menu::ResType::Shard)) p.shards = Int(e, "Count", "star prices");
        else if (id == static_cast<int32_t>(Menu::ResType::Silver)) p.silver = Int(e, "Count", "star prices");
      }
    listPricesStars.push_back(p);
  }
}

CarStarsPrice CarStarsPriceDatabase::GetStarsUpPriceAtLevel(int32_t starLevel) const {
  // The price is returned by value, so the caller's copy survives a reload of the table.
  if (starLevel >= 0 && starLevel < GetMaxStarsInBase()) return listPricesStars[static_cast<size_t>(starLevel)];
  return {};
}

int32_t CarStarsPriceDatabase::GetShardsForOpenCar(int32_t starsOpen) const {
  int32_t sum = 0;
  // With shards 10, 20 and 40, starsOpen 1 gives 30. A starsOpen of 5 stops at the end of the
  // table and gives 70, and a negative value gives 0.
  for (int32_t i = 0; i <= starsOpen && i < GetMaxStarsInBase(); ++i)
    sum += listPricesStars[static_cast<size_t>(i)].shards;
  return sum;
}

// ---------------------------------------------------------------- part recipes

std::string CarCraftPartsDatabase::Key(int32_t craftId, int32_t set, int32_t slot) {
  // Craft 4, set 2, slot 1 gives "4:2:1". The separators keep different triples apart: without
  // them 1, 12, 3 and 11, 2, 3 would both read "1123".
  return std::to_string(craftId) + ":" + std::to_string(set) + ":" + std::to_string(slot);
}

void CarCraftPartsDatabase::ParseData(const engine::Json& rows) {
  constexpr const char* ctx = "part recipes";
  for (const auto& r : rows) {
    if (!r.is_object()) continue;
    const engine::Json* loot = J::GetArray(r, "Loot", ctx);
    if (!loot) continue;  // a recipe without an ingredient list is skipped
    std::vector<Menu::Ingredient> ingrs;
    // Elements that are not objects are dropped and the rest are kept. If none remain, the recipe
    // is still stored with an empty ingredient list, so its lookup succeeds.
    for (const auto& e : *loot)
      if (e.is_object()) ingrs.push_back({Int(e, "SubID", ctx), Int(e, "Count", ctx)});
    SetPartReq(Int(r, "CraftID", ctx), Int(r, "SetLevel", ctx), Int(r, "LootSlot", ctx), std::move(ingrs));
  }
}

void CarCraftPartsDatabase::SetPartReq(int32_t craftId, int32_t set, int32_t slot,
                                       std::vector<Menu::Ingredient> ingredients) {
  // The key is built here, not by the caller, so parsed recipes and those set directly use the
  // same format as GetPartReqAtID.
  keyed.Add({Key(craftId, set, slot), std::move(ingredients)});
}

const PartCraftReq* CarCraftPartsDatabase::GetPartReqAtID(int32_t craftId, int32_t set, int32_t slot) const {
  if (const PartCraftReq* r = keyed.Find(Key(craftId, set, slot))) return r;
  Logger::LogError("Database don't find PartCraftReq by _craftId ", craftId, " _set ", set, " _slot ", slot);
  return nullptr;
}

// ---------------------------------------------------------------- car formulas

namespace Database {

FormulaType CarParameterFormulasDatabase::GetFormulaType(const std::string& text) {
  if (text == "SQRT") return FormulaType::sqrt;
  if (text == "SQR") return FormulaType::sqr;
  return FormulaType::linear;
}

void CarParameterFormulasDatabase::ParseData(const engine::Json& rows) {
  constexpr const char* ctx = "car formulas";
  // An unrecognised type name is not reported: GetFormulaType turns it into linear, and the row is
  // kept.
  auto type = [&](const engine::Json& r, const char* key) { return GetFormulaType(J::GetString(r, key, "", ctx)); };
  for (const auto& r : rows) {
    if (!r.is_object()) continue;
    CarFormulasInfo f;
    f.id = Int(r, "ID", ctx);
    f.level = {Int(r, "LevelRate", ctx), type(r, "LevelType")};
    f.star = {Int(r, "StarRate", ctx), type(r, "StarType")};
    f.set = {Int(r, "SetlevelRate", ctx), type(r, "SetlevelType")};
    // The slot term has no type of its own: it shares the set level's.
    f.slot = {Int(r, "SlotRate", ctx), type(r, "SetlevelType")};
    formulas.push_back(f);
  }
}

const CarFormulasInfo* CarParameterFormulasDatabase::Find(int32_t id) const {
  for (const auto& f : formulas)
    if (f.id == id) return &f;
  return nullptr;
}

}  // namespace Database

// ---------------------------------------------------------------- skins

void SkinsDatabase::ParseData(const engine::Json& rows) {
  constexpr const char* ctx = "skins";
  // The three values fill SkinData by position and are all integers, so swapping two would compile
  // and show up only as failed or wrong lookups.
  for (const auto& r : rows)
    if (r.is_object()) skinsData.push_back({Int(r, "CarID", ctx), Int(r, "CarSkin", ctx), Int(r, "SkinUqID", ctx)});
}

const SkinData* SkinsDatabase::GetSkinAtCarId(int32_t carId, int32_t skinId) const {
  // The skin number counts within one car, so both numbers must match. GetSkinAtUnicSkinId needs
  // only the number that is unique over all cars.
  for (const auto& s : skinsData)
    if (s.carId == carId && s.skinCarId == skinId) return &s;
  Logger::LogError("Database don't find SkinsDatabase by carId ", carId, " skinId ", skinId);
  return nullptr;
}

std::vector<const SkinData*> SkinsDatabase::GetSkinsAtCarId(int32_t carId) const {
  std::vector<const SkinData*> out;
  for (const auto& s : skinsData)
    if (s.carId == carId) out.push_back(&s);
  return out;
}

const SkinData* SkinsDatabase::GetSkinAtUnicSkinId(int32_t id) const {
  for (const auto& s : skinsData)
    if (s.skinUnicId == id) return &s;
  Logger::LogError("Database don't find SkinsDatabase by skinUnicId ", id);
  return nullptr;
}

// ---------------------------------------------------------------- player levels

void UserUpDatabase::ParseData(const engine::Json& rows) {
  constexpr const char* ctx = "player levels";
  // The values fill UserUpData by position: levelUp, benzMax, dieselMax, xpMax.
  for (const auto& r : rows)
    if (r.is_object())
      userUpDataSettings.push_back(
          {Int(r, "Level", ctx), Int(r, "BenzinMax", ctx), Int(r, "DieselMax", ctx), Int(r, "XPLevelUp", ctx)});
}

const UserUpData* UserUpDatabase::GetCarStaticAtID(int32_t level) const {
  // The level is compared with each row, not used as an index, so a table that starts at level 1
  // or has gaps still gives the right row.
  for (const auto& u : userUpDataSettings)
    if (u.levelUp == level) return &u;
  Logger::LogError("Database don't find UserUpData by level ", level);
  return nullptr;
}

// ---------------------------------------------------------------- fuel chest variants

void EnergyBuyPriceDatabase::ClearDB() {
  // An ordinary replacement does not pass through here: ReplaceRows goes straight to ParseData,
  // which empties only the list it is about to refill.
  benzinBuyInfos.clear();
  dieselBuyInfos.clear();
}

void EnergyBuyPriceDatabase::ParseData(const engine::Json& rows) {
  constexpr const char* ctx = "fuel chest variants";
  // The amount sits in a nested Price object; a variant without one costs 0.
  auto price = [&](const engine::Json& r) {
    const engine::Json* p = J::GetObject(r, "Price", ctx);
    return p ? Int(*p, "Amount", ctx) : 0;
  };
  // The clear stays inside this branch. A document that names only ChestVar_Diesel therefore
  // leaves the current Benzin rows as they are.
  if (const engine::Json* benzin = J::GetArray(rows, "ChestVar_Benzin", ctx)) {
    benzinBuyInfos.clear();
    for (const auto& r : *benzin) {
      if (!r.is_object()) continue;
      Menu::User::EnergyInfo info{price(r), 0, 0};
      if (const engine::Json* product = J::GetArray(r, "Product", ctx)) {
        // Product is read by position: element 0 gives benzCount and element 1 gives sphereCount.
        // The size is tested before indexing, so a shorter list leaves the remaining counts at 0.
        if (product->size() > 0 && (*product)[0].is_object()) info.benzCount = Int((*product)[0], "Count", ctx);
        if (product->size() > 1 && (*product)[1].is_object()) info.sphereCount = Int((*product)[1], "Count", ctx);
      }
      benzinBuyInfos.push_back(info);
    }
  }
  if (const engine::Json* diesel = J::GetArray(rows, "ChestVar_Diesel", ctx)) {
    dieselBuyInfos.clear();
    // Diesel variants keep just their price; their Product is not read and the two counts stay 0.
    for (const auto& r : *diesel)
      if (r.is_object()) dieselBuyInfos.push_back({price(r), 0, 0});
  }
}

const Menu::User::EnergyInfo* EnergyBuyPriceDatabase::GetEnergyAtId(int32_t n, EnergyType type) const {
  // A value that is neither enumerator selects no list and returns null before the log call, so
  // only an index outside a real list is logged.
  const auto* list = type == EnergyType::Diesel   ? &dieselBuyInfos
                     : type == EnergyType::Benzin ? &benzinBuyInfos
                                                  : nullptr;
  if (!list) return nullptr;
  if (n >= 0 && n < static_cast<int32_t>(list->size())) return &(*list)[static_cast<size_t>(n)];
  Logger::LogError("Database don't find num ", n, " in ", type == EnergyType::Diesel ? "Diesel" : "Benzin", " type");
  return nullptr;
}

int32_t EnergyBuyPriceDatabase::GetCount(Menu::ResType type) const {
  if (type == Menu::ResType::Diesel) return static_cast<int32_t>(dieselBuyInfos.size());
  if (type == Menu::ResType::Benzin) return static_cast<int32_t>(benzinBuyInfos.size());
  // The -1 tells an unsupported resource apart from a supported one whose list is empty, which
  // gives 0.
  return -1;
}

// ---------------------------------------------------------------- authored lists

const Menu::SoundCar* CarSaundDatabase::GetSaudCarAtId(int32_t blockId) const {
  for (const auto& s : soundCars)
    if (s.blockId == blockId) return &s;
  // A sound block without a row is not logged, so null is the caller's only sign of it.
  return nullptr;
}

bool CarSaundDatabase::Load() { return AuthoredAsset::LoadInto(*this, "CarSaundDatabase"); }

void CarSaundDatabase::FromJson(const engine::Json& doc) {
  constexpr const char* ctx = "engine sounds";
  AuthoredAsset::ReadRows(doc, "soundCars", soundCars, [&](const engine::Json& r) {
    // Values must follow the field order of SoundCar. The clip paths are all strings, so
    // exchanging two would compile and assign the wrong sound.
    return Menu::SoundCar{J::GetString(r, "editorName", "", ctx),      Int(r, "blockId", ctx),
                          J::GetString(r, "engineStartClip", "", ctx), J::GetString(r, "engineIdleClip", "", ctx),
                          J::GetString(r, "enginePitchClip", "", ctx), J::GetString(r, "engineHighClip", "", ctx),
                          J::GetString(r, "engineNitro", "", ctx)};
  });
}

const Menu::CarIcon* CarTypeIconsDatabase::GetCarIcon(Menu::CarType carType) const {
  for (const auto& i : carIcons)
    if (i.carType == carType) return &i;
  return nullptr;
}

bool CarTypeIconsDatabase::Load() { return AuthoredAsset::LoadInto(*this, "CarTypeIconsDatabase"); }

void CarTypeIconsDatabase::FromJson(const engine::Json& doc) {
  constexpr const char* ctx = "car-class icons";
  AuthoredAsset::ReadRows(doc, "carIcons", carIcons, [&](const engine::Json& r) {
    // The stored number is converted to a CarType here, so GetCarIcon can compare enum values
    // directly. White is the fallback handed to the colour reader.
    return Menu::CarIcon{Menu::CarTypeFromInt(Int(r, "carType", ctx)), J::GetString(r, "sprite", "", ctx),
                         engine::json::Reader(r, "CarTypeIconsDatabase").Colour("color", engine::Color::White())};
  });
}

int32_t FastStarsUpPricesDatabase::GetPriceForStar(int32_t starId) const {
  for (const auto& p : starsPrices)
    if (p.starId == starId) return p.goldPrice;
  // Every star the game asks for has a row; a missing one must not read as free.
  Logger::LogError("Database don't find StarPrice by starId ", starId);
  // This 0 looks the same as a row priced 0, so the log line is the only sign of the miss.
  return 0;
}

bool FastStarsUpPricesDatabase::Load() { return AuthoredAsset::LoadInto(*this, "FastStarsUpPricesDatabase"); }

void FastStarsUpPricesDatabase::FromJson(const engine::Json& doc) {
  AuthoredAsset::ReadRows(doc, "starsPrices", starsPrices, [](const engine::Json& r) {
    return Menu::StarPrice{Int(r, "starId", "fast star prices"), Int(r, "goldPrice", "fast star prices")};
  });
}

std::vector<const Menu::Workspace::PartParameterBase*> PartsParameterDatabase::GetParamsInfoAtSlot(int32_t slot) const {
  std::vector<const Menu::Workspace::PartParameterBase*> out;
  // Several parameters can share a slot, so the scan runs to the end and keeps table order. A slot
  // without parameters gives an empty list.
  for (const auto& p : partParameters)
    if (p.slot == slot) out.push_back(&p);
  return out;
}

bool PartsParameterDatabase::Load() { return AuthoredAsset::LoadInto(*this, "PartsParameterDatabase"); }

void PartsParameterDatabase::FromJson(const engine::Json& doc) {
  constexpr const char* ctx = "part parameters";
  AuthoredAsset::ReadRows(doc, "partParameters", partParameters, [&](const engine::Json& r) {
    // idParam, valMax and slot are filled by position and share a type, so this order must follow
    // the struct.
    return Menu::Workspace::PartParameterBase{J::GetString(r, "namePar", "", ctx), Int(r, "idParam", ctx),
                                              Int(r, "valMax", ctx), Int(r, "slot", ctx)};
  });
}
