/*
 * Loads authored rows into botInfos, while the lookup never reads them and reports a miss for
 * every map, so callers must handle null.
 */
#include "data/BotDatabase.h"

#include "data/AuthoredAsset.h"
#include "engine/core/Log.h"
#include "engine/io/JsonAccess.h"

const BotInfo* BotDatabase::GetBotInfoAtMapId(int mapId, int mapQualityId) const {
  engine::Log::Error("Database don't find BotInfo by mapID ", mapId, " qualityMapId ", mapQualityId);
  return nullptr;
}

bool BotDatabase::Load() { return AuthoredAsset::LoadInto(*this, "BotDatabase"); }

void BotDatabase::FromJson(const engine::Json& doc) {
  AuthoredAsset::ReadRows(doc, "botInfos", botInfos, [](const engine::Json& r) {
    // The reader writes into this local by reference, and the finished row is then returned to
    // ReadRows.
    BotInfo info;
    engine::json::Reader(r, "bot tracks")
        .Read("titleEditor", info.titleEditor)
        .Read("mapID", info.mapID)
        .Read("listBotInstantiateName", info.listBotInstantiateName);
    return info;
  });
}
