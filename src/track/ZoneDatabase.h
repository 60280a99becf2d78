#pragma once
// The ground zones' table: one row per zone kind with the push's duration and forces and the
// wheel effects a zone swaps in; and the interface by which a map prepares its zones.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Gameplay {

enum class ZoneType : int32_t {
  IceZone = 0,
  MarsheZone = 1,
  SandZone = 2,
  WaterZone = 3,
  WoodZone = 4,
  StoneZone = 5,
  RoofZone = 6
};

/// The enumeration name of a zone type ("SandZone"); "Unknown" outside the range.
std::string_view ZoneTypeName(ZoneType type);

struct ZoneSettings {
  ZoneType zoneType = ZoneType::MarsheZone;
  /// Seconds the push lasts after a wheel enters.
  float durationEffect = 2;
  /// Factor of the braking force against the car body's velocity (newton seconds per metre).
  float backForce = 2;
  /// The lifting force, newtons.
  float upForce = 10;
  /// Effect template paths, each list the mine effect first and the far-side (hide) effect second.
  std::vector<std::string> pathFXWheelsGround, pathFXWheelsLanding, pathFXWheelsTraces;
};

class ZoneDatabase {
 public:
  std::vector<ZoneSettings> zoneSettings;
  /// The first row of the type; none (and a log line) without one.
  const ZoneSettings* GetZoneSettingsAtID(ZoneType zoneType) const;
  /// Reads assets/<path> ({"zoneSettings": [...]}); a bad file gives no rows and a log line.
  bool Load(const std::string& path = "maps/zone_database.json");
};

/// A zone of a map, prepared once when the map is.
class IZone {
 public:
  virtual ~IZone() = default;
  virtual void Init(const ZoneDatabase& zoneDatabase) = 0;
};

}  // namespace Gameplay
