#pragma once
// An authored table of per-map bot tracks. The race takes its opponents from the server, so the
// lookup does not search.
#include <string>
#include <vector>

#include "engine/core/JsonFwd.h"

struct BotInfo {
  std::string titleEditor;
  int mapID = 0;
  /// Asset paths of recorded tracks.
  std::vector<std::string> listBotInstantiateName;
};

class BotDatabase {
 public:
  std::vector<BotInfo> botInfos;
  void Init() {}
  /// Logs that nothing was found and gives null.
  const BotInfo* GetBotInfoAtMapId(int mapId, int mapQualityId) const;
  /// Reads the authored rows (assets/lookup/BotDatabase.json); false when missing.
  bool Load();
  void FromJson(const engine::Json& doc);
};
