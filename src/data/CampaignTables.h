#pragma once
// The campaign tables (the race of each level, the fuel it costs, its win reward, the one-time
// rewards the campaign hands out level by level, the gift-pass rewards and the prices of
// resetting heroic tries) and the seven-day reward table, all kept current by the server.
// Heroic levels are numbered from 1000 upwards.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "data/CarType.h"
#include "data/KeyedDB.h"
#include "data/Loot.h"

namespace Menu::Compain {
enum class SeasonMode : int32_t { Regular = 0, Heroic = 1 };
std::string_view ToString(SeasonMode mode);
}  // namespace Menu::Compain

struct CompaignLevelStat {
  std::string key;
  int32_t botCount = 0;
  int32_t mapId = 0;
  Menu::CarType mapCarTypes = Menu::CarType::Non;
};

class CompaignLevelsStatDatabase : public KeyedDB<CompaignLevelStat> {
 public:
  CompaignLevelsStatDatabase() : KeyedDB("CompaignLevelsStatDatabase", RowsShape::Object) {}
  static std::string Key(int32_t compId, int32_t level);
  const CompaignLevelStat* GetCompLevelStatAtLevel(int32_t compId, int32_t level) const;
  /// The row under that key in a new list, or an empty list (no log).
  std::vector<const CompaignLevelStat*> GetAllCompLevelStatAtLevel(int32_t compId, int32_t level) const;
  void SetCompaignLevelStat(std::string key, int32_t botCount, Menu::CarType mapCarTypes, int32_t mapId);

 protected:
  void ParseData(const engine::Json& rows) override;
};

struct CompaignReq {
  std::string key;
  /// The fuel the level costs.
  Menu::LootElement energy;
};

class CompaignReqDatabase : public KeyedDB<CompaignReq> {
 public:
  CompaignReqDatabase() : KeyedDB("CompaignReqDatabase", RowsShape::Object) {}
  const CompaignReq* GetCompRequareAtLevel(int32_t compId, int32_t level) const;
  void SetCompaignReq(std::string key, Menu::LootElement element);

 protected:
  void ParseData(const engine::Json& rows) override;
};

struct CompaignReward {
  int32_t compID = 0;
  int32_t level = 0;
  Menu::LootPtr loot = std::make_shared<Menu::Loot>();
};

class CompaignRewardsDatabase : public DB {
 public:
  CompaignRewardsDatabase() : DB("CompaignRewardsDatabase", RowsShape::Array) {}
  std::vector<CompaignReward> listCompaignRewards;
  const CompaignReward* GetCompRewardAtLevel(int32_t compId, int32_t level) const;
  void ClearDB() override { listCompaignRewards.clear(); }

 protected:
  void ParseData(const engine::Json& rows) override;
};

namespace Menu::Static {
struct CompaignLootOnce {
  int32_t compId = 0;
  int32_t level = 0;
  ResType resType = static_cast<ResType>(0);
  int32_t subId = 0;
  /// resType and subId of the bundle's first element (0 without one).
  CompaignLootOnce(int32_t compaignId, int32_t lvl, const Loot* loot);
};
}  // namespace Menu::Static

class CompaignLootOnceDatabase : public DB {
 public:
  CompaignLootOnceDatabase() : DB("CompaignLootOnceDatabase", RowsShape::Array) {}
  /// In the order the campaign hands them out: regular levels first, heroic after.
  std::vector<Menu::Static::CompaignLootOnce> listCompaignLoots;
  /// Read position of the sequential walk.
  int32_t nextItemIndex = 0;

  const Menu::Static::CompaignLootOnce* GetCompLootOnceAtLevel(int32_t compId, int32_t level) const;
  /// Which row unlocks a feature; null at once (no log) for GameProgress with sub-id 0.
  const Menu::Static::CompaignLootOnce* GetCompLootOnceAtTypeAndSubId(Menu::ResType resType, int32_t subId) const;
  void ResetIndexItem() { nextItemIndex = 0; }
  /// The next row of the regular (isHero false) or heroic walk; null past the end.
  const Menu::Static::CompaignLootOnce* GetNextItem(bool isHero);
  /// The first row after the given one that is not a GameProgress row of sub-id 10.
  const Menu::Static::CompaignLootOnce* GetItemAfterThis(const Menu::Static::CompaignLootOnce* row) const;
  void ClearDB() override {
    listCompaignLoots.clear();
    nextItemIndex = 0;
  }

 protected:
  void ParseData(const engine::Json& rows) override;
};

struct GiftPassItem {
  std::string key;
  Menu::LootElement loot;
};

class CompaignGiftPassDatabase : public KeyedDB<GiftPassItem> {
 public:
  CompaignGiftPassDatabase() : KeyedDB("CompaignGiftPassDatabase", RowsShape::Object) {}
  const GiftPassItem* GetGiftPassItem(int32_t compId, Menu::Compain::SeasonMode seasonMode, int32_t cupsCnt) const;
  void SetGiftItem(std::string key, Menu::LootElement element);

 protected:
  void ParseData(const engine::Json& rows) override;
};

class CompaignPriceTriesResetDatabase : public DB {
 public:
  CompaignPriceTriesResetDatabase() : DB("CompaignPriceTriesResetDatabase", RowsShape::Array) {}
  /// Index = resets already bought today.
  std::vector<int32_t> listPrices;
  /// 0 and a log line outside the table.
  int32_t GetPriceAtId(int32_t n) const;
  int32_t GetMaxCount() const { return static_cast<int32_t>(listPrices.size()); }
  void ClearDB() override { listPrices.clear(); }

 protected:
  void ParseData(const engine::Json& rows) override;
};

namespace Menu::TextQuest {
struct Quest7WeekInfo {
  /// week member name, "^", day
  std::string key;
  int32_t week = 0;
  int32_t day = 0;
  LootPtr loot = std::make_shared<Loot>();
  /// Set on the last day of a week only (an empty bundle on the other days).
  LootPtr bonusLoot = std::make_shared<Loot>();
};
}  // namespace Menu::TextQuest

class Quests7WeekDatabase : public KeyedDB<Menu::TextQuest::Quest7WeekInfo> {
 public:
  Quests7WeekDatabase() : KeyedDB("Quests7WeekDatabase", RowsShape::Object) {}
  const std::vector<Menu::TextQuest::Quest7WeekInfo>& QuestsInfos() const { return keyed.rows; }
  std::vector<const Menu::TextQuest::Quest7WeekInfo*> GetQuest7WeekAtWeek(int32_t week) const;
  const Menu::TextQuest::Quest7WeekInfo* GetQuest7WeekAtID(int32_t week, int32_t day) const;

 protected:
  void ParseData(const engine::Json& rows) override;
};
