/*
 * Keeps each campaign's progress as two lists of levels, regular and heroic, told apart by the
 * level number. A server answer replaces both lists of a campaign it names with levels, while race
 * results and tries records change single levels in place. After new stars or a new list,
 * UpdateLastOpenedMission adds the next level if the last one is won. Lookups by campaign id go
 * through FindOrAdd, so even asking for an unknown campaign creates it with its first levels open.
 */
#include "modes/DataCompain.h"

#include "core/Logger.h"
#include "core/Timer.h"
#include "data/DataManager.h"
#include "engine/core/Json.h"
#include "engine/io/JsonAccess.h"
#include "modes/DataTournament.h"

namespace J = engine::json;

namespace {

// The highest heroic level number, since heroic levels count up from kHeroicBase + 1.
constexpr int32_t kHeroicLast = DataCompain::kHeroicBase + DataCompain::kMaxMissions;

}  // namespace

// ---------------------------------------------------------------- Compain

DataCompain::Compain::Compain(int32_t id) : compaignId(id) { UpdateLastOpenedMission(); }

// The number alone picks the list: anything above kHeroicBase is searched among the heroic levels,
// the rest among the regular ones. Null means the level is not open yet or was not sent.
DataCompain::Mission* DataCompain::Compain::GetMission(int32_t level) {
  for (auto& m : Track(level > kHeroicBase))
    if (m.level == level) return &m;
  return nullptr;
}

bool DataCompain::Compain::UpdateMission(int32_t level, int32_t stars) {
  Mission* m = GetMission(level);
  if (!m) {
    Logger::LogWarning("Campaign ", compaignId, " holds no level ", level, "; its result of ", stars,
                       " stars is not kept");
    return false;
  }
  // A third place's -1 is a race result, not a level's state: it leaves the level as it was
  // (an open level written -1 would count as played and weigh nothing in the completion).
  if (stars < 0) return false;
  const int32_t before = m->userStars;
  if (stars == before) return false;
  // Stars only go up: a level with 2 stars keeps them after a race worth 1. Only a stored change
  // can win the last level, so only then may a new one open.
  if (before == 0 || before < stars) {
    m->userStars = stars;
    UpdateLastOpenedMission();
  }
  // True only for the first win of a level. Going from 0 to 1 gives true; improving from 1 to 2 is
  // stored but gives false.
  return stars >= 1 && (before == 0 || before == -1);
}

// Only heroic levels carry tries, so a regular level number is ignored without a log line.
void DataCompain::Compain::UpdateHeroicData(int32_t level, int32_t tryLeft, int32_t buyToday, int64_t resetTime) {
  if (level <= kHeroicBase) return;
  Mission* m = GetMission(level);
  if (!m) {
    Logger::LogWarning("Campaign ", compaignId, " holds no heroic level ", level, "; its tries record is not kept");
    return;
  }
  m->heroicData.buyedToday = buyToday;
  m->heroicData.userTriesLeft = tryLeft;
  m->heroicData.resetTime = resetTime;
}

// The pointers lead to the stored levels themselves, so they must not be kept across ParseJson,
// which clears both lists.
std::vector<DataCompain::IMissionReadData*> DataCompain::Compain::GetAllMissions(bool isHero) {
  std::vector<IMissionReadData*> list;
  for (auto& m : Track(isHero)) list.push_back(&m);
  return list;
}

// Gold is exactly 2 stars, counted over both lists.
int32_t DataCompain::Compain::CountAllGoldCups() const {
  int32_t n = 0;
  for (const auto* track : {&regularMissions, &heroicMissions})
    for (auto& m : *track) n += m.userStars == 2 ? 1 : 0;
  return n;
}

// Anything but 0 stars counts, so a -1 that came from the server is included.
int32_t DataCompain::Compain::CountCompleteMissions() const {
  int32_t n = 0;
  for (const auto* track : {&regularMissions, &heroicMissions})
    for (auto& m : *track) n += m.userStars != 0 ? 1 : 0;
  return n;
}

// Finds the first level not yet won, which need not be the last in the list. When all are won it
// gives the final one, and null only for an empty list.
DataCompain::Mission* DataCompain::Compain::GetLastMission(bool isHeroic) {
  auto& track = Track(isHeroic);
  for (auto& m : track)
    if (m.userStars <= 0) return &m;
  return track.empty() ? nullptr : &track.back();
}

void DataCompain::Compain::UpdateLastOpenedMission() {
  for (bool heroic : {false, true}) {
    auto& track = Track(heroic);
    const int32_t limit = heroic ? kHeroicLast : kMaxMissions;
    // A list grows only when it is empty or its last level is won and below the limit. Calling
    // this again without a new win therefore adds nothing.
    if (!track.empty() && !(track.back().userStars >= 1 && track.back().level < limit)) continue;
    Mission m;
    m.compId = compaignId;
    // The number follows from the list's size, so the list must hold its levels from the first on
    // without gaps: three regular levels give level 4, and an empty heroic list gives kHeroicBase
    // + 1.
    m.level = static_cast<int32_t>(track.size()) + (heroic ? kHeroicBase + 1 : 1);
    m.heroicData.userTriesLeft = kFreshHeroicTries;
    track.push_back(m);
  }
}

// ---------------------------------------------------------------- DataCompain

DataCompain::DataCompain() { FindOrAdd(kMainCampaign); }

// Never returns null. Each campaign is its own heap object, so its address stays valid while the
// list grows.
DataCompain::Compain* DataCompain::FindOrAdd(int32_t compId) {
  for (auto& c : listCompainsInfo)
    if (c->compaignId == compId) return c.get();
  listCompainsInfo.push_back(std::make_unique<Compain>(compId));
  return listCompainsInfo.back().get();
}

void DataCompain::ParseJson(const engine::Json& json) {
  const engine::Json* list =
      json.is_object() && json.contains("Campaigns") ? J::GetArray(json, "Campaigns", "campaigns") : nullptr;
  if (!list) Logger::Log("Campaign answer has no campaign list; the progress stays as it was");
  for (const auto& element : list ? *list : engine::Json::array()) {
    if (!element.is_object()) {
      Logger::LogWarning("Campaign element is not an object; skipped");
      continue;
    }
    const int32_t id = J::GetInt(element, "ID", 0, "campaigns");
    const engine::Json* levels = element.contains("Levels") ? J::GetArray(element, "Levels", "campaigns") : nullptr;
    if (!levels) {
      Logger::LogWarning("Campaign ", id, " has no level list; it keeps what it had");
      continue;
    }
    // The lists are cleared only once a level list is known to be there, so a campaign sent
    // without one keeps its progress.
    Compain* c = FindOrAdd(id);
    c->regularMissions.clear();
    c->heroicMissions.clear();
    for (const auto& lev : *levels) {
      if (!lev.is_object()) {
        Logger::LogWarning("Level of campaign ", id, " is not an object; skipped");
        continue;
      }
      Mission m;
      m.compId = id;
      m.level = J::GetInt(lev, "Lev", 0, "campaign level");
      m.userStars = J::GetInt(lev, "Stars", 0, "campaign level");
      // A level without its tries record gets the default one (logged), not a broken one.
      if (lev.contains("HeroicData")) m.heroicData = EventData::HeroicData(lev["HeroicData"]);
      else Logger::LogWarning("Level ", m.level, " of campaign ", id, " has no HeroicData; the default record stands");
      (m.level > kHeroicBase ? c->heroicMissions : c->regularMissions).push_back(m);
    }
    // The sent list may be empty or end on a won level; this call puts the next playable level
    // back, which the clearing above would otherwise lose.
    c->UpdateLastOpenedMission();
  }
  DataBase::ParseJson(json);
}

DataCompain::ICompaignReadData* DataCompain::GetCompaign(int32_t compId) { return FindOrAdd(compId); }

DataCompain::IMissionReadData* DataCompain::GetMission(int32_t compId, int32_t level) {
  return FindOrAdd(compId)->GetMission(level);
}

std::vector<DataCompain::IMissionReadData*> DataCompain::GetAllMissions(int32_t compId, bool isHero) {
  return FindOrAdd(compId)->GetAllMissions(isHero);
}

DataCompain::Mission* DataCompain::GetLastMission(int32_t compId, bool isHeroic) {
  return FindOrAdd(compId)->GetLastMission(isHeroic);
}

bool DataCompain::UpdateMission(int32_t compId, int32_t level, int32_t stars) {
  return FindOrAdd(compId)->UpdateMission(level, stars);
}

void DataCompain::UpdateHeroicData(int32_t compId, int32_t level, int32_t tryLeft, int32_t buyToday,
                                   int64_t resetTime) {
  // The tournament shares this entry point under a reserved id. It must be caught before
  // FindOrAdd, which would create a campaign with that id; the level is not used here.
  if (compId == kTournamentTries) {
    auto* dm = DataManager::Instance();
    if (auto* tournament = dm ? dm->GetDataModel<DataTournament>() : nullptr)
      tournament->UpdateTries(tryLeft, buyToday, resetTime);
    else Logger::LogWarning("No tournament model: its tries record (", tryLeft, " left) is not kept");
    return;
  }
  FindOrAdd(compId)->UpdateHeroicData(level, tryLeft, buyToday, resetTime);
}

// Only the main campaign counts. Each level in the chosen list adds its stars plus one, so an open
// level adds 1 and one with 2 stars adds 3.
int32_t DataCompain::GetCompletedPercent(bool isHeroic) const {
  int64_t sum = 0;
  for (auto& c : listCompainsInfo) {
    if (c->compaignId != kMainCampaign) continue;
    for (auto& m : isHeroic ? c->heroicMissions : c->regularMissions) sum += m.userStars + 1;
  }
  // The cast cuts the fraction off: a sum of 540 gives 50, and a sum of 1 gives 0.
  return static_cast<int32_t>(static_cast<float>(sum) / 1080.0f * 100.0f);
}

// Unlike the percentage, this covers every campaign held and both of its lists.
int32_t DataCompain::GetPassedMissionsCount() const {
  int32_t n = 0;
  for (auto& c : listCompainsInfo) n += c->CountCompleteMissions();
  return n;
}
