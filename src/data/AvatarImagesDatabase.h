#pragma once
// The avatar pictures that ship with the package, by car id (an avatar id is a car id).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/JsonFwd.h"

struct AvatarItemData {
  int32_t carId = 0;
  /// The picture's asset path.
  std::string sprite;
};

class AvatarImagesDatabase {
 public:
  std::vector<AvatarItemData> avatarItems;
  /// The picture of the first entry with that car id; the first entry's picture (and an error
  /// line) when none matches; empty for an empty table.
  std::string GetAvatarByCarID(int32_t carId) const;
  bool Load();
  void FromJson(const engine::Json& doc);
};
