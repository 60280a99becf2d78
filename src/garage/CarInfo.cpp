/*
 * Builds a car record from one catalogue row and carries the player's progress on it, raising an
 * event when a setter changes shards, level or power. FromJson fills authored fields and the
 * database link but leaves carSetting null, so the id reads 0 until a setting is attached. The
 * statics row, and the tier taken from it, are looked up by that id on each call.
 */
#include "garage/CarInfo.h"

#include "core/Localizer.h"
#include "engine/core/Json.h"
#include "engine/io/JsonAccess.h"
#include "garage/CarDatabase.h"
#include "garage/CarSetting.h"

int32_t CarInfo::Id() const { return carSetting ? carSetting->id() : 0; }
std::string CarInfo::SettingName() const { return carSetting ? carSetting->Name() : std::string(); }

std::string CarInfo::DisplayName() const { return Localizer::GetTextLocalize(carNameUser); }

void CarInfo::SetShards(int32_t v) {
  shards_ = v;
  onShardsChange.Invoke(v);
}
void CarInfo::SetLevel(int32_t v) {
  level_ = v;
  onLevelChange.Invoke(v);
}
void CarInfo::SetPower(int32_t v) {
  power_ = v;
  onPowerChange.Invoke(v);
}
void CarInfo::SetSet(int32_t v) {
  // The removal runs while set_ still holds the old level and the addition after the write, so the
  // database is handed the car once in each state.
  if (database_) database_->RemoveIngredientCars(*this);
  set_ = v;
  if (database_) database_->AddIngredientCars(*this);
}

std::optional<::CarStatic> CarInfo::CarStatic() const { return CarDatabase::StaticRow(Id()); }

int32_t CarInfo::tierCar() const {
  // Without a statics row the tier is 1, which makes MaxStars 3.
  auto row = CarStatic();
  return row ? row->tier : 1;
}

std::optional<std::string> CarInfo::GetSkinById(int skin) const {
  if (skin == 0) return largeIcon;
  // Skins count from 1, the list from 0: with three pictures, skin 3 reads element 2 and skin 4
  // gives none.
  if (skin >= 1 && skin <= SkinsCount()) return skinsIcons[static_cast<size_t>(skin - 1)];
  return std::nullopt;
}

void CarInfo::Clear() {
  arrLoots = {};
  SetLevel(0);
  set_ = 0;
  SetShards(0);
  stars = 0;
  races = 0;
  unicSkinPuted = 0;
  power_ = 0;
  listPartsData.clear();
}

namespace {
engine::Color ColorFrom(const engine::Json& v, engine::Color def) {
  // Fewer than three elements give the whole default; a single unreadable channel takes only that
  // channel's default. A missing or unreadable alpha becomes 1, whatever def holds.
  if (!v.is_array() || v.size() < 3) return def;
  auto c = [&](size_t i, float d) {
    auto x = engine::json::AsDouble(v[i]);
    return x ? static_cast<float>(*x) : d;
  };
  return {c(0, def.r), c(1, def.g), c(2, def.b), v.size() > 3 ? c(3, 1) : 1.f};
}
}  // namespace

CarInfo CarInfo::FromJson(const engine::Json& row, CarDatabase* database) {
  namespace J = engine::json;
  constexpr std::string_view ctx = "car catalogue";
  CarInfo info;
  info.database_ = database;
  info.carNameUser = J::GetString(row, "carNameUser", {}, ctx);
  info.largeIcon = J::GetString(row, "largeIcon", {}, ctx);
  info.shardIcon = J::GetString(row, "shardIcon", {}, ctx);
  if (auto* skins = J::GetArray(row, "skinsIcons", ctx))
    for (auto& s : *skins)
      if (s.is_string()) info.skinsIcons.push_back(s.get<std::string>());
  info.carType = Menu::CarTypeFromInt(J::GetInt(row, "carType", 0, ctx));
  info.soundBlockId = J::GetInt(row, "soundBlockId", 0, ctx);
  if (auto* light = J::GetObject(row, "carLightColor", ctx)) {
    info.carLightColor.colorCarForEditorType = J::GetInt(*light, "colorCarForEditorType", 0, ctx);
    if (light->contains("carLightColor"))
      info.carLightColor.carLightColor = ColorFrom((*light)["carLightColor"], engine::Color::White());
  }
  return info;
}
