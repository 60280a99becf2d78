/*
 * Answers each lookup with an error log and null, whatever botInfos holds.
 */
#include "track/BotDatabase.h"

#include "engine/core/Log.h"

const BotInfo* BotDatabase::GetBotInfoAtMapId(int mapId, int mapQualityId) const {
  engine::Log::Error("Database don't find BotInfo by mapID ", mapId, " qualityMapId ", mapQualityId);
  return nullptr;
}
