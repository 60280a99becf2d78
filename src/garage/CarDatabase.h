#pragma once
// The car catalogue: one CarInfo per car in authored order, and the index of which car part
// slots need which ingredient.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/Ingredient.h"
#include "garage/CarInfo.h"

/// One ingredient need of a car part slot.
struct CarSlot {
  int32_t carId = 0;
  int32_t slotNum = 0;  ///< part slot 1..6
  int32_t ingrCount = 0;
  CarSlot() = default;
  CarSlot(int32_t car, int32_t slot, int32_t count) : carId(car), slotNum(slot), ingrCount(count) {}
};

class CarDatabase {
 public:
  enum class ColorCarForEditor { Non = 0, Red, Orange, Yellow, Green, Turquoise, Blue, Magenta };

  /// A car's row of the car static table (none without the registry or without a row: tier 1,
  /// craft id 0).
  static std::optional<::CarStatic> StaticRow(int carId);
  /// A part's recipe of the part-craft table (none without the registry or without a recipe).
  static std::optional<std::vector<Menu::Ingredient>> PartRecipe(int craftId, int set, int slot);

  /// The catalogue in use for the run (set by its owner; null before).
  static CarDatabase* Current();
  static void SetCurrent(CarDatabase* database);

  std::vector<CarLightColor> carLightColorEditor;
  std::vector<CarInfo> carInfos;
  /// Ingredient id -> slots that need it, in insertion order of the ingredients.
  std::vector<std::pair<int32_t, std::vector<CarSlot>>> ingredientCars;

  /// Loads the catalogue (assets/cars/catalogue.json) and every car's settings asset.
  /// A missing or malformed file is logged and leaves an empty catalogue.
  bool Load(std::string_view relativePath = "cars/catalogue.json");
  /// Reads a catalogue document; rows whose settings asset is missing keep a null setting.
  void LoadFromJson(const engine::Json& doc);

  CarInfo* GetCarInfoAtId(int carId);
  CarInfo* GetCarInfoAtName(std::string_view name);
  bool IsCarTypeOpened(Menu::CarType type) const;
  std::vector<int32_t> GetCarIdsByPowerSort() const;
  bool CheckNeedIngredient(int ingrId) const;
  void AddIngredientCars(const CarInfo& car);
  void RemoveIngredientCars(const CarInfo& car);
  void Clear() { ingredientCars.clear(); }
  /// The slot list of an ingredient (null when the index has none).
  const std::vector<CarSlot>* SlotsOf(int ingrId) const;

  static std::array<int32_t, 6> SerealizeBitMask(int mask);
  static int DeserealizeBitMask(const std::array<int32_t, 6>& flags);

  /// Authoring checks of the asset.
  void AssigneCarLightsToDatabase();
  void ChackDatabase() const;
};
