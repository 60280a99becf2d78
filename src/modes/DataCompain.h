#pragma once
// The player's progress through the campaigns: the levels played with their stars, the one level
// open next on each track, and the limited-tries record of each heroic level. Filled from the
// start-up user data ("Campaigns") and patched locally by the race answers, so the menus never
// re-read it. Regular levels are 1 to 360, heroic levels 1001 to 1360 (shown minus 1000).
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "data/CarType.h"
#include "data/DataBase.h"
#include "modes/DataEvents.h"

class DataCompain : public DataBase {
 public:
  static constexpr int32_t kMainCampaign = 8;
  /// Heroic-tries updates addressed here belong to the tournament.
  static constexpr int32_t kTournamentTries = 31;
  static constexpr int32_t kMaxMissions = 360;
  static constexpr int32_t kHeroicBase = 1000;
  /// Tries of a heroic level never raced.
  static constexpr int32_t kFreshHeroicTries = 5;

  class IMissionReadData {
   public:
    virtual ~IMissionReadData() = default;
    virtual bool IsHeroic() const = 0;
    virtual int32_t CompId() const = 0;
    virtual int32_t Level() const = 0;
    virtual int32_t UserStars() const = 0;
    virtual const EventData::HeroicData& HeroicDataInfo() const = 0;
    virtual int32_t VisualLevel() const = 0;
  };

  class Mission : public IMissionReadData {
   public:
    int32_t compId = 0;
    int32_t level = 0;
    /// 0 not passed, 1 passed, 2 gold cup; the server may send -1.
    int32_t userStars = 0;
    EventData::HeroicData heroicData;

    bool IsHeroic() const override { return level > kHeroicBase; }
    int32_t CompId() const override { return compId; }
    int32_t Level() const override { return level; }
    int32_t UserStars() const override { return userStars; }
    const EventData::HeroicData& HeroicDataInfo() const override { return heroicData; }
    int32_t VisualLevel() const override { return IsHeroic() ? level - kHeroicBase : level; }
  };

  class ICompaignReadData {
   public:
    virtual ~ICompaignReadData() = default;
    virtual int32_t CompaignId() const = 0;
    virtual Menu::CarType CarTypeReq() const = 0;
    virtual bool UpdateMission(int32_t level, int32_t stars) = 0;
    virtual void UpdateHeroicData(int32_t level, int32_t tryLeft, int32_t buyToday, int64_t resetTime) = 0;
    virtual Mission* GetMission(int32_t level) = 0;
    virtual std::vector<IMissionReadData*> GetAllMissions(bool isHero) = 0;
    virtual int32_t CountAllGoldCups() const = 0;
    virtual int32_t GetMaxMissions() const = 0;
    virtual int32_t CountCompleteMissions() const = 0;
    virtual Mission* GetLastMission(bool isHeroic) = 0;
  };

  class Compain : public ICompaignReadData {
   public:
    explicit Compain(int32_t id);

    int32_t compaignId = 0;
    /// Nothing sets it: every campaign takes any class.
    Menu::CarType carTypeReq = Menu::CarType::Non;
    std::vector<Mission> regularMissions;
    std::vector<Mission> heroicMissions;

    int32_t CompaignId() const override { return compaignId; }
    Menu::CarType CarTypeReq() const override { return carTypeReq; }
    /// Stores a race result; true only when the level is passed for the first time. A level the
    /// track does not hold changes nothing (logged), nor does a result below 0 (a third place).
    bool UpdateMission(int32_t level, int32_t stars) override;
    /// Stores a heroic level's tries record; a regular level, or one the track does not hold,
    /// changes nothing.
    void UpdateHeroicData(int32_t level, int32_t tryLeft, int32_t buyToday, int64_t resetTime) override;
    Mission* GetMission(int32_t level) override;
    std::vector<IMissionReadData*> GetAllMissions(bool isHero) override;
    int32_t CountAllGoldCups() const override;
    int32_t GetMaxMissions() const override { return kMaxMissions; }
    int32_t CountCompleteMissions() const override;
    /// The first entry with 0 stars or fewer; the last entry when every one has stars; null for
    /// an empty track.
    Mission* GetLastMission(bool isHeroic) override;
    /// Opens the next level of each track when its last entry is passed (or the track is empty).
    void UpdateLastOpenedMission();

   private:
    std::vector<Mission>& Track(bool isHeroic) { return isHeroic ? heroicMissions : regularMissions; }
  };

  DataCompain();

  RequestController::Request GetRequestType() const override { return RequestController::Request::Campaigns; }
  /// Reads {"Campaigns": [{"ID", "Levels": [{"Lev", "Stars", "HeroicData"}]}]}, then the common tail.
  void ParseJson(const engine::Json& json) override;
  bool IsPresentData() const override { return true; }

  /// The campaign, created (with levels 1 and 1001 open) when absent.
  ICompaignReadData* GetCompaign(int32_t compId);
  IMissionReadData* GetMission(int32_t compId, int32_t level);
  std::vector<IMissionReadData*> GetAllMissions(int32_t compId, bool isHero);
  Mission* GetLastMission(int32_t compId, bool isHeroic);
  int32_t GetMaxMissions(int32_t) const { return kMaxMissions; }
  bool UpdateMission(int32_t compId, int32_t level, int32_t stars);
  /// Campaign 31 goes to the tournament model's tries record (logged when the game has none).
  void UpdateHeroicData(int32_t compId, int32_t level, int32_t tryLeft, int32_t buyToday, int64_t resetTime);
  /// Completion of the main campaign's chosen track, 0 to 100.
  int32_t GetCompletedPercent(bool isHeroic) const;
  /// Entries of every campaign and both tracks whose stars are not 0.
  int32_t GetPassedMissionsCount() const;

  const std::vector<std::unique_ptr<Compain>>& Compains() const { return listCompainsInfo; }

 private:
  Compain* FindOrAdd(int32_t compId);
  /// Pointers stay valid as campaigns are added.
  std::vector<std::unique_ptr<Compain>> listCompainsInfo;
};
