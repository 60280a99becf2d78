#pragma once
// An authored table of per-map bot tracks. The race takes its opponents from the server, so the
// lookup does not search.
#include <string>
#include <vector>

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
};
