/*
 * Ranks the player's race time among made-up rivals and shows the row climbing to its new place.
 * Rank asks RankData for the level's stored table; without one it waits for the mission's rating
 * and has a table generated from its two times. The rows appear in their old order with the new
 * time already set, and RankAnimation starts once both the data and the opening animation are
 * ready. RankData keeps one table and one key for the whole process, so TryGetData must come
 * first: it sets the key that SaveData stores under.
 */
#include "ui/Rank.h"

#include <algorithm>
#include <utility>

#include "core/Logger.h"
#include "core/ResourceController.h"
#include "core/Timer.h"
#include "data/AvatarImagesDatabase.h"
#include "data/DataManager.h"
#include "data/DataUserData.h"
#include "data/LookupTables.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/io/JsonAccess.h"
#include "engine/io/Prefs.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "race/missions/RaceRequests.h"

namespace Menu::Reward {

namespace {
// The player's time while a new table is being built. It lets the sort leave the player below
// rivals whose times are no greater; GenerateData then puts in the real time.
constexpr int32_t kUnplayedTime = 999999;

struct Holder {
  RankLevelInfo table;
  std::string key;
};
// Created on the first call and kept until the program ends. The RankData functions all work on
// this one object, so opening another level replaces the key and then the table.
Holder& InUse() {
  static Holder h;
  return h;
}

std::mt19937& Random() {
  static std::mt19937 rng{std::random_device{}()};
  return rng;
}

template <class T>
const T& Pick(const std::vector<T>& list, std::mt19937& random, const T& none) {
  // The empty list has to be caught first, because size() - 1 would wrap round to the largest
  // size_t. The result may refer to none, so callers copy it at once, while a temporary such as
  // the constructor's 0 still lives.
  if (list.empty()) return none;
  return list[std::uniform_int_distribution<size_t>(0, list.size() - 1)(random)];
}

/// Start of the UTF-8 character that holds byte i.
size_t CharStart(const std::string& s, size_t i) {
  while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) --i;
  return i;
}
}  // namespace

// ---------------------------------------------------------------- table

const std::vector<std::string>& RankLevelInfo::Nicks() {
  // Rival k takes entry k, so the list needs at least maxCount - 1 entries; it has 25. Repeated
  // names do no harm, since the player's row is found by isMyself and not by name.
  static const std::vector<std::string> nicks = {
      "Speedy",  "Rocky77", "DuneRider", "Mudman",  "Turbo_K", "HillKing", "Zed",   "Nitro", "Lola",
      "Drifter", "MaxRev",  "Kiki",      "Boulder", "Vroom",   "Gizmo",    "Nitro", "Sandy", "JumpJack",
      "Mudman",  "Axel",    "Pixie",     "Crash",   "Blaze",   "Rusty",    "Comet"};
  return nicks;
}

// A source that is missing just leaves its fields empty. Pick then falls back to avatar 0 and an
// empty country, so a table can be made even without game data.
RankSources RankSources::FromGame() {
  RankSources s;
  auto* dm = DataManager::Instance();
  if (!dm) {
    Logger::LogWarning("The rank table has no game data: rivals get no avatar or country");
    return s;
  }
  if (auto* ud = dm->GetDataModel<DataUserData>())
    if (auto* me = ud->Myself()) {
      s.nickName = me->NickName();
      s.country = me->country;
      s.avatarId = me->AvatarID();
    }
  if (dm->avatarImagesDatabase)
    for (const auto& a : dm->avatarImagesDatabase->avatarItems) s.avatarIds.push_back(a.carId);
  if (dm->resCountryDatabaseIcon)
    for (const auto& c : dm->resCountryDatabaseIcon->GetList()) s.countries.push_back(c.identy);
  return s;
}

RankLevelInfo::RankLevelInfo(int32_t minTime, int32_t maxTime)
    : RankLevelInfo(minTime, maxTime, RankSources::FromGame(), Random()) {}

// Fills maxCount rows: the rivals first, then the player in the last one. maxCount must be above
// 2, or the step below would divide by zero or a negative number. The generator is passed in, so
// the same state and sources give the same table.
RankLevelInfo::RankLevelInfo(int32_t minTime, int32_t maxTime, const RankSources& sources, std::mt19937& random) {
  rankUserInfos.resize(maxCount);
  const int32_t step = (maxTime - minTime) / (maxCount - 2);
  const std::string noCountry;
  for (int k = 0; k < maxCount - 1; ++k) {
    RankUserInfo& row = rankUserInfos[static_cast<size_t>(k)];
    // The step is a whole number, so the last rival gets maxTime itself and the remainder falls
    // into the last gap. With a maxCount of 12 and times from 1000 to 2005, the step is 100 and
    // the rivals get 1000, 1100 and so on to 1900, then 2005.
    row.time = k == 0 ? minTime : k == maxCount - 2 ? maxTime : minTime + k * step;
    row.userName = Nicks()[static_cast<size_t>(k)];
    row.isMyself = false;
    row.avatarId = Pick(sources.avatarIds, random, 0);
    row.country = Pick(sources.countries, random, noCountry);
  }
  RankUserInfo& me = rankUserInfos.back();
  me.isMyself = true;
  me.userName = TableName(sources.nickName);
  me.country = sources.country;
  me.avatarId = sources.avatarId;
  me.time = kUnplayedTime;
  Sorting();
}

std::string RankLevelInfo::TableName(const std::string& nickName) {
  // Drops the last four characters (not bytes); a name that would be left empty is kept whole.
  size_t end = nickName.size();
  // Each round moves end back to the first byte of the last remaining character, so a multi-byte
  // character is never cut. "Driver1234" becomes "Driver"; "Anna" would reach 0 and is returned
  // whole.
  for (int i = 0; i < 4 && end > 0; ++i) end = CharStart(nickName, end - 1);
  return end == 0 ? nickName : nickName.substr(0, end);
}

// Sorts in place, fastest first. The strict comparison means that a player who only equals a rival
// is not moved ahead of that rival, which agrees with the test in RankAnimation. Rivals with equal
// times may change places with each other.
void RankLevelInfo::Sorting() {
  auto& rows = rankUserInfos;
  for (size_t i = 0; i + 1 < rows.size(); ++i)
    for (size_t j = i + 1; j < rows.size(); ++j)
      if (rows[j].time < rows[i].time) std::swap(rows[i], rows[j]);
}

RankUserInfo* RankLevelInfo::Myself() {
  for (auto& r : rankUserInfos)
    if (r.isMyself) return &r;
  return nullptr;
}

// The field names and value kinds must match what FromJson demands, or a stored table is rejected
// at the next opening and made anew.
engine::Json RankLevelInfo::ToJson() const {
  engine::Json rows = engine::Json::array();
  for (const auto& r : rankUserInfos)
    rows.push_back({{"userName", r.userName},
                    {"avatarId", r.avatarId},
                    {"country", r.country},
                    {"time", r.time},
                    {"isMyself", r.isMyself}});
  return engine::Json{{"rankUserInfos", std::move(rows)}};
}

// Accepts a table only as a whole: one missing field, wrong kind or wrong row count gives nullopt.
// The rows keep their stored order, which is the order the next climb starts from.
std::optional<RankLevelInfo> RankLevelInfo::FromJson(const engine::Json& doc) {
  const engine::Json* rows = doc.is_object() ? engine::json::Find(doc, "rankUserInfos") : nullptr;
  if (!rows || !rows->is_array() || rows->size() != static_cast<size_t>(maxCount)) return std::nullopt;
  RankLevelInfo info;
  int players = 0;
  for (const auto& r : *rows) {
    if (!r.is_object()) return std::nullopt;
    auto name = engine::json::Find(r, "userName");
    auto avatar = engine::json::Find(r, "avatarId");
    auto country = engine::json::Find(r, "country");
    auto time = engine::json::Find(r, "time");
    auto mine = engine::json::Find(r, "isMyself");
    if (!name || !name->is_string() || !avatar || !avatar->is_number_integer() || !country || !country->is_string() ||
        !time || !time->is_number_integer() || !mine || !mine->is_boolean())
      return std::nullopt;
    RankUserInfo row;
    row.userName = name->get<std::string>();
    // Read as 64-bit and clamped, so a number outside the 32-bit range ends at the nearest limit
    // instead of wrapping round.
    row.avatarId = static_cast<int32_t>(std::clamp<int64_t>(avatar->get<int64_t>(), INT32_MIN, INT32_MAX));
    row.country = country->get<std::string>();
    row.time = static_cast<int32_t>(std::clamp<int64_t>(time->get<int64_t>(), INT32_MIN, INT32_MAX));
    row.isMyself = mine->get<bool>();
    players += row.isMyself ? 1 : 0;
    info.rankUserInfos.push_back(std::move(row));
  }
  // Exactly one row must be the player's. TryGetData relies on this when it uses Myself() without
  // a null check.
  if (players != 1) return std::nullopt;
  return info;
}

// ---------------------------------------------------------------- the table in use

RankLevelInfo& RankData::Table() { return InUse().table; }
const std::string& RankData::Key() { return InUse().key; }

// Competition 2 and level 5 give "Rank 2 | 5". Tables already on a device are found by this exact
// text, so changing the format loses them.
std::string RankData::PrefsKey(int32_t compId, int32_t levelId) {
  return "Rank " + std::to_string(compId) + " | " + std::to_string(levelId);
}

std::optional<std::vector<RankUserInfo>> RankData::TryGetData(int32_t compId, int32_t levelId, int32_t myTime) {
  Holder& h = InUse();
  // Set before anything is read, so that after a failed lookup SaveData stores the generated table
  // under this level's key.
  h.key = PrefsKey(compId, levelId);
  const std::string text = engine::Prefs::GetString(h.key, "");
  if (text.empty()) return std::nullopt;
  auto doc = engine::json::Parse(text, "rank table");
  auto info = doc ? RankLevelInfo::FromJson(*doc) : std::nullopt;
  if (!info) {
    Logger::LogWarning("The stored rank table ", h.key, " is not a whole table; a new one is made");
    return std::nullopt;
  }
  h.table = std::move(*info);
  // The rows are deliberately not sorted again: the player stays at the stored place with the new
  // time, and the climb shows the difference. The caller gets a copy, so the later sort in
  // SaveData does not disturb it.
  h.table.Myself()->time = myTime;
  return h.table.rankUserInfos;
}

// Leaves the key as TryGetData set it. The constructor has already sorted the rows with the
// unplayed time, so changing the time now leaves the player at the old place, ready to climb.
std::vector<RankUserInfo> RankData::GenerateData(int32_t minEnemyTime, int32_t maxEnemyTime, int32_t myTime) {
  Holder& h = InUse();
  h.table = RankLevelInfo(minEnemyTime, maxEnemyTime);
  if (auto* me = h.table.Myself()) me->time = myTime;
  return h.table.rankUserInfos;
}

void RankData::SaveData() {
  Holder& h = InUse();
  if (h.key.empty()) return;
  // Sorting here makes the stored order final, whether or not a climb was shown, so the next
  // opening starts from the place reached now.
  h.table.Sorting();
  engine::Prefs::SetString(h.key, h.table.ToJson().dump());
  engine::Prefs::Save();
  const auto& rows = h.table.rankUserInfos;
  for (size_t i = 0; i < rows.size(); ++i)
    if (rows[i].isMyself)
      Logger::Log("Rank table \"", h.key, "\" stored: the player at place ", i + 1, " of ", rows.size());
}

// ---------------------------------------------------------------- row

// A row made under a hidden table wakes later than it is filled: its parts are found on first use.
const Menu::WidgetTable RankItem::kWidgets{"RankItem",
                                           {
                                               {"positionNumber", &RankItem::positionNumber, "Position"},
                                               {"resultTime", &RankItem::resultTime, "Time"},
                                               {"nickGlow", &RankItem::nickGlow, "Glow"},
                                               {"nickNameTxt", &RankItem::nickNameTxt, "Name"},
                                               {"profileAvatar", &RankItem::profileAvatar, "Avatar"},
                                               {"flagImg", &RankItem::flagImg, "Flag"},
                                               {"countryTxt", &RankItem::countryTxt, "Country"},
                                           }};

void RankItem::Configure(const engine::Json& v) {
  const engine::json::Reader r(v, "RankItem");
  r.Read("myUserColor", myUserColor).Read("standartUserColor", standartUserColor);
  widgets_.Read(v);
}

void RankItem::Awake() { widgets_.ResolveOnce(*this); }

void RankItem::OnOpen(const RankUserInfo& row) {
  // OnOpen can run before Awake on a row under a hidden parent, so the widgets are resolved here
  // too; without this the labels would still be null and stay unfilled.
  widgets_.ResolveOnce(*this);
  rankUserInfo = row;
  auto* dm = DataManager::Instance();
  if (resultTime) resultTime->SetText(Timer::GetTimerFormatMS(row.time));
  if (profileAvatar && dm && dm->avatarImagesDatabase)
    profileAvatar->SetSprite(dm->avatarImagesDatabase->GetAvatarByCarID(row.avatarId));
  if (flagImg && dm && dm->resCountryDatabaseIcon)
    flagImg->SetSprite(dm->resCountryDatabaseIcon->GetFlagSpriteAtIdentity(row.country));
  if (countryTxt) countryTxt->SetText(row.country);
  if (nickNameTxt) nickNameTxt->SetText(row.userName);
  if (nickGlow) nickGlow->SetActive(row.isMyself);
  const engine::Color c = row.isMyself ? myUserColor : standartUserColor;
  for (auto* t : {resultTime.Get(), positionNumber.Get(), nickNameTxt.Get()})
    if (t) t->SetColor(c);
}

// Takes the place counted from 1 and shows it with a dot, as in "3.". It is separate from OnOpen
// because a climb changes the numbers but not the rows' content.
void RankItem::SetPosition(int n) {
  widgets_.ResolveOnce(*this);
  if (positionNumber) positionNumber->SetText(std::to_string(n) + ".");
}

std::string RankItem::PositionText() const { return positionNumber ? positionNumber->GetText() : std::string(); }

// ---------------------------------------------------------------- table view

void Rank::Configure(const engine::Json& v) {
  const engine::json::Reader r(v, "Rank");
  r.Read("rankItemPrefab", rankItemPrefab);
  if (const engine::Json* c = r.Find("scrollCurve")) scrollCurve = CarCurve::FromJson(*c);
  widgets_.Read(v);
}

// The win screen fills the table before its view (and so the table) has woken: the parts are
// found on first use. Both are the table's own object unless the template says otherwise.
const Menu::WidgetTable Rank::kWidgets{"Rank",
                                       {
                                           {"scroll", &Rank::scroll, ".", Menu::WidgetFlags::Required},
                                           {"itemsRoot", &Rank::itemsRoot, ".", Menu::WidgetFlags::Required},
                                       }};

void Rank::Awake() { widgets_.ResolveOnce(*this); }

// A stored table is shown at once; otherwise the rows wait for the rating callback. Both flags are
// cleared before the load is asked for, so a callback that comes at once does not meet values from
// an earlier opening.
void Rank::OnOpen(int32_t compId, int32_t levelId, int32_t time) {
  widgets_.ResolveOnce(*this);
  isPrefsDataReady = false;
  isAnimationOpenCallbackReady = false;
  myTime = time;
  if (auto rows = RankData::TryGetData(compId, levelId, time)) {
    rankLevelInfo = std::move(*rows);
    Logger::Log("Rank table \"", RankData::Key(), "\" opened from the device with the time ", time, " ms");
    isPrefsDataReady = true;
    OpenRankItems();
    return;
  }
  if (auto* rating = RaceModels::Rating())
    rating->LoadData(DataCallback::Bind(this, &Rank::OnMissionRatingLoadCallback), DataArgs{compId, levelId});
  else Logger::LogError("The rank table has no mission rating model");
}

bool Rank::OpenForRace(int32_t compId, int32_t levelId, int32_t raceTime) {
  // A time of 0 or less would beat every rival with a positive time, and the player would be
  // stored in first place.
  if (raceTime <= 0) {
    Logger::LogWarning("The rank table of mission ", compId, " level ", levelId,
                       " has no race time to rank; it is not opened");
    return false;
  }
  OnOpen(compId, levelId, raceTime);
  return true;
}

// Without a rating, both limits are 0 and so are all the rivals' times; a positive player time
// then passes nobody.
void Rank::OnMissionRatingLoadCallback(IData*) {
  const auto* rating = RaceModels::Rating();
  rankLevelInfo = RankData::GenerateData(rating ? rating->minTime : 0, rating ? rating->maxTime : 0, myTime);
  Logger::Log("Rank table \"", RankData::Key(), "\" made from the mission's times ", rating ? rating->minTime : 0,
              " to ", rating ? rating->maxTime : 0, " ms");
  OpenRankItems();
  // Data and opening animation can finish in either order, and the later one starts the climb.
  // Here the animation was first; otherwise the flag leaves the start to OnOpenAnimationCallback.
  if (isAnimationOpenCallbackReady) StartScrollAnimation();
  else isPrefsDataReady = true;
}

void Rank::OnOpenAnimationCallback() {
  isAnimationOpenCallbackReady = true;
  if (isPrefsDataReady) StartScrollAnimation();
}

// Shows row k in the k-th item and makes new items only when there are too few, so later openings
// reuse them. A running climb is stopped first, because it would go on swapping the items being
// refilled.
void Rank::OpenRankItems() {
  StopRoutine(animation_);
  animation_ = {};
  myRankItem = nullptr;
  engine::Transform* parent = itemsRoot ? &itemsRoot->GetTransform() : nullptr;
  for (size_t k = 0; k < rankLevelInfo.size(); ++k) {
    if (rankItems.size() <= k) {
      auto* obj = ResourceController::Instantiate(rankItemPrefab, parent);
      auto* item = obj ? obj->GetComponent<RankItem>() : nullptr;
      if (!item) {
        Logger::LogError("The rank table's row template ", rankItemPrefab, " gives no row");
        // The failed item is not added, so the next opening tries again. If the player's row was
        // not reached, MyIndex gives -1 and the climb ends without moving anything.
        return;
      }
      rankItems.emplace_back(item);
    }
    RankItem* item = rankItems[k].Get();
    if (!item) continue;
    // A table opened again starts in its rows' order, whatever an earlier climb moved.
    item->GetTransform().SetSiblingIndex(static_cast<int>(k));
    if (rankLevelInfo[k].isMyself) myRankItem = item;
    item->OnOpen(rankLevelInfo[k]);
    item->SetPosition(static_cast<int>(k) + 1);
  }
}

// Searches by item, not by stored index, because each step of the climb swaps entries of
// rankItems. Returns -1 when the player has no row.
int Rank::MyIndex() const {
  for (size_t i = 0; i < rankItems.size(); ++i)
    if (myRankItem && rankItems[i].Get() == myRankItem.Get()) return static_cast<int>(i);
  return -1;
}

float Rank::GetScrollPositionOfMyRank(int index, int n) {
  if (index < 3) return 1.f;
  // Too few rows to scroll: the top or the bottom, never a division by n - 5.
  if (n <= 5) return 0.f;
  // 1 is the top and 0 the bottom. The formula keeps two rows above the player's when five rows
  // fit the view: with n = 25, index 3 gives 0.95, index 12 gives 0.5 and index 21 gives 0.05.
  if (index < n - 3) return 1.f - static_cast<float>(index - 2) / static_cast<float>(n - 5);
  return 0.f;
}

void Rank::StartScrollAnimation() {
  // The rating can come after the table has closed (the reward taken at once): no climb to show,
  // but the new time is stored as the climb would have stored it.
  if (!IsActiveAndEnabled()) {
    RankData::SaveData();
    return;
  }
  // Jumps to the player's old place first, so the climb starts in view.
  if (scroll) scroll->SetVerticalNormalizedPosition(GetScrollPositionOfMyRank(MyIndex()));
  StopRoutine(animation_);
  animation_ = StartRoutine(RankAnimation());
}

// Moves the player up one place per round until the row above is at least as fast. With 40000,
// 50000 and 60000 above and a new time of 45000, the row passes two rivals and stops at place 2.
engine::Routine Rank::RankAnimation() {
  co_await engine::WaitSeconds{0.1};
  for (int index = MyIndex(); index > 0; index = MyIndex()) {
    RankItem* upper = rankItems[static_cast<size_t>(index - 1)].Get();
    if (!upper || !(myTime < upper->Row().time)) break;
    // The list entry and the sibling index must move together: the list decides the numbers and
    // the next comparison, the sibling index the order on screen.
    std::swap(rankItems[static_cast<size_t>(index - 1)], rankItems[static_cast<size_t>(index)]);
    for (size_t k = static_cast<size_t>(index - 1); k < rankItems.size(); ++k)
      if (auto* item = rankItems[k].Get()) item->SetPosition(static_cast<int>(k) + 1);
    myRankItem->GetTransform().SetSiblingIndex(myRankItem->GetTransform().GetSiblingIndex() - 1);
    const int newIndex = index - 1;
    // The curve is read at the index being entered, so the length of a step, in seconds, can
    // differ from place to place.
    const float duration = scrollCurve.Evaluate(static_cast<float>(newIndex));
    const float target = GetScrollPositionOfMyRank(newIndex);
    const float start = scroll ? scroll->VerticalNormalizedPosition() : target;
    // A curve without length jumps to the row at once.
    for (float elapsed = 0; duration > 0 && elapsed < duration;) {
      co_await engine::NextFrame{};
      // Capped at the duration, so a long frame cannot carry the scroll past its target. The wait
      // also runs without a scroll, which keeps the pace of the steps.
      elapsed = std::min(elapsed + engine::Time::DeltaTime(), duration);
      if (scroll) scroll->SetVerticalNormalizedPosition(start + (elapsed / duration) * (target - start));
    }
    if (scroll) scroll->SetVerticalNormalizedPosition(target);
  }
  // Cleared before saving, so that OnDisable sees no unfinished climb and does not store the table
  // a second time.
  animation_ = {};
  RankData::SaveData();
}

// Stores the shared table again; if the climb has already done so, the rows are in order and the
// same table is written.
void Rank::OnFinishAnimation() { RankData::SaveData(); }

void Rank::OnDisable() {
  // Closed before the climb has ended (the reward taken at once): the new time is stored all
  // the same, as the climb would have stored it.
  if (!animation_.Valid()) return;
  // How far the climb got does not matter, since SaveData sorts by time and not by the order on
  // screen.
  StopRoutine(animation_);
  animation_ = {};
  RankData::SaveData();
}

}  // namespace Menu::Reward
