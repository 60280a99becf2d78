#pragma once
// The shop proposals, event levels and rewards, achievements, tournament ranks, marathon stages
// and invitation rewards, kept current by the server, and the event catalogue that ships with
// the package.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/CarType.h"
#include "data/DB.h"
#include "data/KeyedDB.h"
#include "data/Loot.h"

namespace Menu::Static {

struct StaticOptions {
  /// The shop module showing the proposal (-1 without options).
  int32_t modID = -1;
  int32_t subModID = 0;
  int32_t priority = 0;
  bool isOneTime = false;
  int32_t secondBuy = 0;
  int32_t banner = 0;
  int32_t maxShardsCount = 0;
  int32_t minShardsCount = 0;
  /// Server time, seconds since 1970 (UTC): the proposal runs from the start up to but not
  /// including the finish.
  int32_t startTime = 0;
  int32_t finishTime = 0;
};

struct Proposal {
  std::string marketID;
  StaticOptions staticOptions;
  LootPtr loot = std::make_shared<Loot>();
};

/// The index key of a proposal.
inline const std::string& RowKey(const Proposal& p) { return p.marketID; }

class ShopStaticDatabase : public KeyedDB<Proposal> {
 public:
  ShopStaticDatabase() : KeyedDB("ShopStaticDatabase", RowsShape::Object) {}
  /// The proposal of that market id; a new placeholder ("Empty", no reward, options 0) when
  /// there is none.
  Proposal GetProposalAtId(const std::string& marketID) const;
  std::vector<const Proposal*> GetProposalsAtModID(int32_t modID) const;
  void SetProposal(Proposal row) { keyed.Add(std::move(row)); }

 protected:
  void ParseData(const engine::Json& rows) override;
};

struct EvMissionRquireCar {
  std::vector<int32_t> listCarIds;
  int32_t stars = 0;
  int32_t set = 0;
  int32_t level = 0;
};

struct EvLevelsStatic {
  int32_t levelId = 0;
  int32_t mapId = 0;
  /// Either may be none.
  LootPtr percentedLoot;
  LootPtr randomLoot;
  EvMissionRquireCar missionRquireCars;
};

struct EvStatic {
  int32_t eventID = 0;
  std::vector<EvLevelsStatic> evLevelsStatics;
  bool isOneTime = false;
  int32_t dailyTries = -1;
  int32_t periodical = -1;
  /// Days of the week the event runs on; absent when not given.
  std::optional<std::vector<int32_t>> days;
  /// The car whose shards the event pays; -1 when no level pays shards.
  int32_t GetCarID() const;
};

class EventsRewardsDatabase : public DB {
 public:
  EventsRewardsDatabase() : DB("EventsRewardsDatabase", RowsShape::Array) {}
  std::vector<EvStatic> eventsRewardsSettings;
  const EvStatic* GetMissionAtEvent(int32_t eventId) const;
  void AddEventStatic(EvStatic event) { eventsRewardsSettings.push_back(std::move(event)); }
  void ClearDB() override { eventsRewardsSettings.clear(); }

 protected:
  void ParseData(const engine::Json& rows) override;

 public:
  /// Writes the whole document to the log first.
  void ParseJson(const engine::Json& doc) override {
    LogDocument(doc);
    DB::ParseJson(doc);
  }
};

struct AchievementsStatData {
  int32_t ID = 0;
  /// Localisation key of the text its notification shows.
  std::string KeyLocal;
  int32_t Min = 0;
  /// Progress that completes it.
  int32_t Max = 0;
  std::shared_ptr<ILoot> loot;
};

class AchievementsDatabase : public DB {
 public:
  AchievementsDatabase() : DB("AchievementsDatabase", RowsShape::Array) {}
  std::vector<AchievementsStatData> achievementStatData;
  const AchievementsStatData* GetDataAtID(int32_t id) const;
  const std::vector<AchievementsStatData>& GetAll() const { return achievementStatData; }
  void ClearDB() override { achievementStatData.clear(); }

 protected:
  void ParseData(const engine::Json& rows) override;

 public:
  /// Writes the whole document to the log first.
  void ParseJson(const engine::Json& doc) override {
    LogDocument(doc);
    DB::ParseJson(doc);
  }
};

struct TournamentStatData {
  int32_t rank = 0;
  int32_t placeMin = 0;
  int32_t placeMax = 0;
  std::shared_ptr<ILoot> loot;
};

class TournamentDatabase : public DB {
 public:
  TournamentDatabase() : DB("TournamentDatabase", RowsShape::Array) {}
  std::vector<TournamentStatData> tournamentStatData;
  const TournamentStatData* GetDataAtRank(int32_t rank) const;
  void ClearDB() override { tournamentStatData.clear(); }

 protected:
  void ParseData(const engine::Json& rows) override;

 public:
  /// Writes the whole document to the log first.
  void ParseJson(const engine::Json& doc) override {
    LogDocument(doc);
    DB::ParseJson(doc);
  }
};

/// One event of the authored catalogue.
struct EventDBInfo {
  std::string titleEvent;
  int32_t eventID = 0;
  /// Image paths.
  std::string logoIcon, searchSprite;
};

class EventsDatabase {
 public:
  int32_t eventTypeID = 0;
  std::vector<EventDBInfo> eventInfos;
  const EventDBInfo* GetEventInfoAtID(int32_t eventId) const;
  /// Development aid: numbers the first 26 rows 11 to 36.
  void GenEventsIds();
  bool Load();
  void FromJson(const engine::Json& doc);
};

}  // namespace Menu::Static

namespace Database {

struct LootChest {
  /// True when the stage has no chest.
  bool isEmpty = true;
};

struct MarathoneLevel {
  int32_t level = 0;
  int32_t mapID = 0;
  /// milliseconds
  int32_t requirementTime = 0;
  Menu::LootPtr loot = std::make_shared<Menu::Loot>();
  Menu::CarType carType = Menu::CarType::Non;
  LootChest lootChest;
};

class MarathoneDatabase : public DB {
 public:
  MarathoneDatabase() : DB("MarathoneDatabase", RowsShape::Object) {}
  std::vector<MarathoneLevel> marathoneLevelsSettings;
  const MarathoneLevel* GetMarathoneLevelInfoAtLevel(int32_t level) const;
  int32_t GetMissionsCount() const { return static_cast<int32_t>(marathoneLevelsSettings.size()); }
  void SetmarathonItem(int32_t level, int32_t mapId, int32_t reqTime, Menu::LootPtr loot, Menu::CarType carType,
                       LootChest lootChest);
  /// The requirement time the server gives the player for that stage.
  void SetNextTime(int32_t level, int32_t time);
  void ClearDB() override { marathoneLevelsSettings.clear(); }

 protected:
  void ParseData(const engine::Json& rows) override;
};

struct ShareLootInfo {
  int32_t levelActivate = 0;
  /// For the inviting player.
  Menu::LootPtr mineLoot = std::make_shared<Menu::Loot>();
  /// For the invited friend.
  Menu::LootPtr friendLoot = std::make_shared<Menu::Loot>();
};

class ShareInviteLootDatabase : public DB {
 public:
  ShareInviteLootDatabase() : DB("ShareInviteLootDatabase", RowsShape::Array) {}
  std::vector<ShareLootInfo> shareLootInfos;
  const ShareLootInfo* GetLootByLevelActivate(int32_t level) const;
  void SetShareInfo() {}
  void ClearDB() override { shareLootInfos.clear(); }

 protected:
  void ParseData(const engine::Json& rows) override;
};

}  // namespace Database
