#pragma once
// The campaign gift pass: the rewards a campaign pays for the cups collected on it. DataCompaignGifts
// holds the player's rows of it ("GiftPass"), DataCompaignGiftpass asks for one reward
// ("/giftpass/get"). The models are kept with the others; no screen reads them yet.
#include <cstdint>
#include <optional>
#include <vector>

#include "data/CampaignTables.h"
#include "data/DataBase.h"
#include "data/Loot.h"

namespace Menu::Compain {

struct CompaignGiftsData {
  int32_t compaignID = 0;
  SeasonMode campMod = SeasonMode::Regular;
  int32_t lootReceivedLevel = 0;
  int32_t cupsCollected = 0;
};

}  // namespace Menu::Compain

class DataCompaignGiftpass : public DataBase {
 public:
  RequestController::Request GetRequestType() const override { return RequestController::Request::CompaignGiftpass; }
  /// args: campaign id (int), heroic flag (int, 0 or 1), cups (int). Form "CampaignID",
  /// "IsHeroic", "Cups".
  void LoadData(DataCallback callback, const DataArgs& args = {}) override;
  /// {"Loot": {"ID", "SubID", "Count"}}; then the common tail.
  void ParseJson(const engine::Json& json) override;
  const Menu::LootElement& Loot() const { return loot; }

  Menu::LootElement loot;
};

class DataCompaignGifts : public DataBase {
 public:
  RequestController::Request GetRequestType() const override { return RequestController::Request::Non; }
  /// {"GiftPass": [{"CampaignID", "IsHeroic", "LootReceivedLevel", "CupsCollected"}]} replaces the
  /// rows; then the common tail.
  void ParseJson(const engine::Json& json) override;
  /// The first row of that campaign and mode; null without one (or before any row was read).
  const Menu::Compain::CompaignGiftsData* GetCompaignGifts(int32_t compId, Menu::Compain::SeasonMode mode) const;

  /// Absent until a "GiftPass" array has been read.
  std::optional<std::vector<Menu::Compain::CompaignGiftsData>> compaignGiftsData;
};
