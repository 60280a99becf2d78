#pragma once
// One car of the catalogue: its authored pictures, class and settings, and the player's state of it.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/CarTables.h"
#include "data/CarType.h"
#include "data/PartData.h"
#include "engine/core/Action.h"
#include "engine/core/JsonFwd.h"
#include "engine/core/Math.h"

class CarSetting;
class CarDatabase;

/// A two-colour vertical gradient of a garage stand light.
struct ColorGradient {
  engine::Color top = engine::Color::White();
  engine::Color bottom = engine::Color::White();
};

struct CarLightColor {
  /// CarDatabase::ColorCarForEditor value.
  int32_t colorCarForEditorType = 0;
  ColorGradient carTopStandGradient, carDownStandGradient;
  ColorGradient carTopStandGradientDefault, carDownStandGradientDefault;
  engine::Color carLightColor = engine::Color::White();
};

class CarInfo {
 public:
  // --- authored
  std::string carNameUser;
  /// Image paths under assets/ (empty: none).
  std::string largeIcon;
  std::string shardIcon;
  std::vector<std::string> skinsIcons;
  Menu::CarType carType = Menu::CarType::Non;
  int32_t soundBlockId = 0;
  /// The car's settings asset; shared by every use of the car (CarData copies it for a race).
  std::shared_ptr<CarSetting> carSetting;
  CarLightColor carLightColor;

  // --- the player's state
  int32_t stars = 0;  ///< 0: the car is not opened
  int32_t races = 0;
  int32_t craftId = 0;
  int32_t unicSkinPuted = 0;          ///< unique id of the equipped skin; 0 = default
  std::array<int32_t, 6> arrLoots{};  ///< 1 = that part slot is built
  std::vector<PartData> listPartsData;

  engine::Event<int> onPowerChange, onShardsChange, onLevelChange;

  /// The car id: the id of its settings asset (0 without one).
  int32_t Id() const;
  /// The settings asset's name ("" without one).
  std::string SettingName() const;
  /// The name a player reads: carNameUser in the player's language, as it is where no table
  /// translates it. Every screen shows this one, so a car keeps one name across the menu.
  std::string DisplayName() const;

  int32_t Shards() const { return shards_; }
  void SetShards(int32_t v);
  int32_t Level() const { return level_; }
  void SetLevel(int32_t v);
  int32_t Power() const { return power_; }
  void SetPower(int32_t v);
  int32_t Set() const { return set_; }
  /// Re-indexes the car's ingredient needs for the new set-up level.
  void SetSet(int32_t v);

  /// The car's row of the statics table; none (the table logs it) when it has none.
  std::optional<::CarStatic> CarStatic() const;
  int32_t tierCar() const;
  int32_t MaxStars() const { return tierCar() + 2; }
  const std::string& DefaultIcon() const { return largeIcon; }
  std::optional<std::string> LargeIcon() const { return GetSkinById(unicSkinPuted); }

  /// 0 is the default picture, 1..n the skin pictures; anything else gives none.
  std::optional<std::string> GetSkinById(int skin) const;
  const std::vector<std::string>& GetSkins() const { return skinsIcons; }
  int SkinsCount() const { return static_cast<int>(skinsIcons.size()); }

  /// Resets the player's state (not opened, no shards, no parts).
  void Clear();

  /// Reads one authored catalogue row; database is the catalogue that owns the row.
  static CarInfo FromJson(const engine::Json& row, CarDatabase* database);

 private:
  friend class CarDatabase;
  CarDatabase* database_ = nullptr;
  int32_t shards_ = 0, level_ = 0, power_ = 0, set_ = 0;
};
