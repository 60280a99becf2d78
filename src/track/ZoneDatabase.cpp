/*
 * Reads the ground zone table from JSON into rows and finds a row by its zone type. Lookups return
 * pointers into the row vector, so a later Load, or any change to the vector, can leave them
 * dangling.
 */
#include "track/ZoneDatabase.h"

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/io/JsonAccess.h"
#include "track/TrackAssets.h"

namespace Gameplay {

namespace {
constexpr std::string_view kCtx = "zone table";
}  // namespace

std::string_view ZoneTypeName(ZoneType type) {
  switch (type) {
    case ZoneType::IceZone:
      return "IceZone";
    case ZoneType::MarsheZone:
      return "MarsheZone";
    case ZoneType::SandZone:
      return "SandZone";
    case ZoneType::WaterZone:
      return "WaterZone";
    case ZoneType::WoodZone:
      return "WoodZone";
    case ZoneType::StoneZone:
      return "StoneZone";
    case ZoneType::RoofZone:
      return "RoofZone";
  }
  // Reached only by a value cast from a number outside the enumerators.
  return "Unknown";
}

const ZoneSettings* ZoneDatabase::GetZoneSettingsAtID(ZoneType zoneType) const {
  for (auto& row : zoneSettings)
    if (row.zoneType == zoneType) return &row;
  engine::Log::Error("Database don't find Zone by name ", ZoneTypeName(zoneType));
  return nullptr;
}

bool ZoneDatabase::Load(const std::string& path) {
  // Clearing comes first, so a failed load leaves an empty table instead of the previous rows.
  zoneSettings.clear();
  auto doc = engine::Templates::LoadJson(path);
  const engine::Json* rows = doc ? engine::json::GetArray(*doc, "zoneSettings", kCtx) : nullptr;
  if (!rows) {
    engine::Log::Error("zone table ", path, " could not be read");
    return false;
  }
  namespace J = engine::json;
  for (auto& r : *rows) {
    // A row without a zoneType counts as 1, MarsheZone.
    int type = J::GetInt(r, "zoneType", 1, kCtx);
    // The bounds mirror the first and last ZoneType and must grow with the enumeration. The check
    // precedes the cast, and a bad row is dropped without failing the load.
    if (type < 0 || type > 6) {
      engine::Log::Warning("zone table row with unknown type ", type, " skipped");
      continue;
    }
    ZoneSettings row;
    row.zoneType = static_cast<ZoneType>(type);
    // The row's own initial value is the fallback, so the defaults are kept in one place, the
    // struct.
    row.durationEffect = J::GetFloat(r, "durationEffect", row.durationEffect, kCtx);
    row.backForce = J::GetFloat(r, "backForce", row.backForce, kCtx);
    row.upForce = J::GetFloat(r, "upForce", row.upForce, kCtx);
    row.pathFXWheelsGround = StringList(r, "pathFXWheelsGround", kCtx);
    row.pathFXWheelsLanding = StringList(r, "pathFXWheelsLanding", kCtx);
    row.pathFXWheelsTraces = StringList(r, "pathFXWheelsTraces", kCtx);
    zoneSettings.push_back(std::move(row));
  }
  // Also true when the array was empty or all its rows were skipped.
  return true;
}

}  // namespace Gameplay
