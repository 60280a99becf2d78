#pragma once
// The car and player tables: which car opens at how many stars and with which formula, what each
// car level, set level and star costs, which ingredients a part needs, how car parameters grow,
// which skins exist, what each player level allows and what the fuel chest sells (kept current
// by the server), and the authored engine-sound, car-class icon, fast star price and part
// parameter lists that ship with the package.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/CarFormulas.h"
#include "data/CarType.h"
#include "data/DB.h"
#include "data/EnergyInfo.h"
#include "data/Ingredient.h"
#include "data/KeyedDB.h"
#include "data/ResType.h"
#include "engine/core/Math.h"

/// One row of the car statics.
struct CarStatic {
  int32_t id = 0;
  /// The stars a car has once it is opened.
  int32_t minStarsToOpen = 0;
  int32_t craftId = 0;
  /// The table names no class, power range: these stay at their defaults (the class is the
  /// catalogue's, CarInfo::carType).
  Menu::CarType carType = Menu::CarType::Non;
  /// Row of the car parameter formulas.
  int32_t formulaId = 0;
  int32_t tier = 0;
  int32_t minPower = 0;
  int32_t maxPower = 0;
};

class CarStaticDatabase : public DB {
 public:
  CarStaticDatabase() : DB("CarStaticDatabase", RowsShape::Array, "Cars") {}
  std::vector<CarStatic> listStaticSettings;
  /// The first row of that car; null and a log line when there is none.
  const CarStatic* GetCarStaticAtID(int32_t id) const;
  void ClearDB() override { listStaticSettings.clear(); }

 protected:
  void ParseData(const engine::Json& rows) override;
};

/// Silver prices by level: element n is the price to raise a car from level n (the set-level
/// table has the same shape, by set level).
class CarPriceDatabase : public DB {
 public:
  CarPriceDatabase() : CarPriceDatabase("CarPriceDatabase") {}
  std::vector<int32_t> listPrices;
  /// 0 and a log line outside the table.
  int32_t GetPriceAtId(int32_t level) const;
  int32_t GetMaxLevelInBase() const { return static_cast<int32_t>(listPrices.size()); }
  void ClearDB() override { listPrices.clear(); }

 protected:
  explicit CarPriceDatabase(std::string name) : DB(std::move(name), RowsShape::Array) {}
  void ParseData(const engine::Json& rows) override;
};

class CarSetUpDatabase : public CarPriceDatabase {
 public:
  CarSetUpDatabase() : CarPriceDatabase("CarSetUpDatabase") {}
};

struct CarStarsPrice {
  int32_t shards = 0;
  int32_t silver = 0;
};

class CarStarsPriceDatabase : public DB {
 public:
  CarStarsPriceDatabase() : DB("CarStarsPriceDatabase", RowsShape::Array) {}
  /// Index = star level.
  std::vector<CarStarsPrice> listPricesStars;
  /// The row of that star level; a zero row (no log) outside the table.
  CarStarsPrice GetStarsUpPriceAtLevel(int32_t starLevel) const;
  int32_t GetMaxStarsInBase() const { return static_cast<int32_t>(listPricesStars.size()); }
  /// Shards of star levels 0 to starsOpen inclusive (as far as the table goes).
  int32_t GetShardsForOpenCar(int32_t starsOpen) const;
  void ClearDB() override { listPricesStars.clear(); }

 protected:
  void ParseData(const engine::Json& rows) override;
};

/// The ingredients one part slot of one craft id and set level needs.
struct PartCraftReq {
  /// craft id, set level and slot in decimal, joined by ":".
  std::string key;
  std::vector<Menu::Ingredient> ingrs;
};

class CarCraftPartsDatabase : public KeyedDB<PartCraftReq> {
 public:
  CarCraftPartsDatabase() : KeyedDB("CarCraftPartsDatabase", RowsShape::Array) {}
  static std::string Key(int32_t craftId, int32_t set, int32_t slot);
  /// Null and a log line when there is no such recipe.
  const PartCraftReq* GetPartReqAtID(int32_t craftId, int32_t set, int32_t slot) const;
  void SetPartReq(int32_t craftId, int32_t set, int32_t slot, std::vector<Menu::Ingredient> ingredients);

 protected:
  void ParseData(const engine::Json& rows) override;
};

namespace Database {

class CarParameterFormulasDatabase : public DB {
 public:
  CarParameterFormulasDatabase() : DB("CarParameterFormulasDatabase", RowsShape::Array) {}
  std::vector<CarFormulasInfo> formulas;
  /// "SQRT" and "SQR" (exactly) select those shapes; anything else is linear.
  static FormulaType GetFormulaType(const std::string& text);
  /// The first row with that id, or null (the formulas log the miss).
  const CarFormulasInfo* Find(int32_t id) const;
  void ClearDB() override { formulas.clear(); }

 protected:
  void ParseData(const engine::Json& rows) override;
};

}  // namespace Database

struct SkinData {
  int32_t carId = 0;
  /// The skin's number on its car.
  int32_t skinCarId = 0;
  /// Unique over all cars.
  int32_t skinUnicId = 0;
};

class SkinsDatabase : public DB {
 public:
  SkinsDatabase() : DB("SkinsDatabase", RowsShape::Array) {}
  std::vector<SkinData> skinsData;
  const SkinData* GetSkinAtCarId(int32_t carId, int32_t skinId) const;
  /// Every skin of the car in table order (possibly none; no log).
  std::vector<const SkinData*> GetSkinsAtCarId(int32_t carId) const;
  const SkinData* GetSkinAtUnicSkinId(int32_t id) const;
  void ClearDB() override { skinsData.clear(); }

 protected:
  void ParseData(const engine::Json& rows) override;
};

struct UserUpData {
  /// The player level.
  int32_t levelUp = 0;
  int32_t benzMax = 0;
  int32_t dieselMax = 0;
  /// Experience to reach the next level.
  int32_t xpMax = 0;
};

class UserUpDatabase : public DB {
 public:
  UserUpDatabase() : DB("UserUpDatabase", RowsShape::Array) {}
  /// Expected in level order from level 1.
  std::vector<UserUpData> userUpDataSettings;
  /// The row of that player level (the name is the game's own).
  const UserUpData* GetCarStaticAtID(int32_t level) const;
  void ClearDB() override { userUpDataSettings.clear(); }

 protected:
  void ParseData(const engine::Json& rows) override;
};

class EnergyBuyPriceDatabase : public DB {
 public:
  enum class EnergyType { Benzin = 0, Diesel = 1 };
  EnergyBuyPriceDatabase() : DB("EnergyBuyPriceDatabase", RowsShape::Object) {}
  /// Index = how many times the player has already taken the fuel chest.
  std::vector<Menu::User::EnergyInfo> benzinBuyInfos, dieselBuyInfos;
  /// Null for another type or an index outside the list (with a log line).
  const Menu::User::EnergyInfo* GetEnergyAtId(int32_t n, EnergyType type) const;
  /// Row count for Benzin or Diesel; -1 for any other kind.
  int32_t GetCount(Menu::ResType type) const;
  void ClearDB() override;

 protected:
  /// Each list is replaced only when the document names it.
  void ReplaceRows(const engine::Json& rows) override { ParseData(rows); }
  void ParseData(const engine::Json& rows) override;
};

// ---------------------------------------------------------------- authored with the package

namespace Menu {

/// The engine sounds of one sound block (clip paths under assets/sounds).
struct SoundCar {
  std::string editorName;
  int32_t blockId = 0;
  std::string engineStartClip, engineIdleClip, enginePitchClip, engineHighClip, engineNitro;
};

struct CarIcon {
  CarType carType = CarType::Non;
  /// Image path.
  std::string sprite;
  engine::Color color;
};

struct StarPrice {
  int32_t starId = 0;
  int32_t goldPrice = 0;
};

namespace Workspace {
struct PartParameterBase {
  std::string namePar;
  int32_t idParam = 0;
  int32_t valMax = 0;
  int32_t slot = 0;
};
}  // namespace Workspace

}  // namespace Menu

class CarSaundDatabase {
 public:
  std::vector<Menu::SoundCar> soundCars;
  const Menu::SoundCar* GetSaudCarAtId(int32_t blockId) const;
  bool Load();
  void FromJson(const engine::Json& doc);
};

class CarTypeIconsDatabase {
 public:
  std::vector<Menu::CarIcon> carIcons;
  const Menu::CarIcon* GetCarIcon(Menu::CarType carType) const;
  bool Load();
  void FromJson(const engine::Json& doc);
};

class FastStarsUpPricesDatabase {
 public:
  std::vector<Menu::StarPrice> starsPrices;
  /// The gold price of that star; 0 and a log line for a star without a row.
  int32_t GetPriceForStar(int32_t starId) const;
  bool Load();
  void FromJson(const engine::Json& doc);
};

class PartsParameterDatabase {
 public:
  std::vector<Menu::Workspace::PartParameterBase> partParameters;
  std::vector<const Menu::Workspace::PartParameterBase*> GetParamsInfoAtSlot(int32_t slot) const;
  bool Load();
  void FromJson(const engine::Json& doc);
};
