#pragma once
// The car skins found on the tracks, kept on the device (not on the server): per car the skins
// opened and, apart, those still marked new, stored as one JSON text under "SkinsSave".
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Gameplay {

class SkinsCarSave {
 public:
  struct SkinData {
    int32_t carId = 0;
    std::vector<int32_t> skinIds;
  };

  /// Opened skins and the opened skins still new, one entry per car, in the order added.
  std::vector<SkinData> skins;
  std::vector<SkinData> newSkins;

  /// The one instance of the run, read from the device on first use.
  static SkinsCarSave& GetSave();
  /// Forgets the loaded instance, so the next GetSave reads the device again (another device
  /// store, tests).
  static void Reset();

  /// Records a skin as opened and new, then saves (also when nothing changed).
  void SkinOpen(int32_t carId, int32_t skinId);
  /// Removes a skin's new mark and saves; nothing happens for a car without new skins.
  void ClearSkinAsNew(int32_t carId, int32_t skinId);
  /// The car's opened skin ids, or none without an entry.
  const std::vector<int32_t>* FindSkinsOpenedByCar(int32_t carId) const;
  bool IsSkinOpened(int32_t carId, int32_t skinId) const;
  /// Writes the loaded instance to the device.
  void Save() const;

  /// {"skins":[{"carId":1,"skinIds":[1]}],"newSkins":[...]}, compact.
  std::string ToJson() const;
  /// The record of a stored text; none when it is not one.
  static std::optional<SkinsCarSave> FromJson(const std::string& text);

  static constexpr const char* kKey = "SkinsSave";
};

}  // namespace Gameplay
