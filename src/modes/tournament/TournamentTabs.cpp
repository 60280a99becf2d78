/*
 * Fills the three tab pages of the tournament screen from the data models each time a page opens.
 * A page's OnOpen resolves its widgets and hands the work to its parts: league badges and a board
 * sheet, reward bands, or the previous tournament's board, which may first have to be loaded.
 * Configure must run before that, as it takes in the authored values and the widget paths that
 * ResolveOnce turns into references. Those references are checked for null before use, so an
 * absent part is skipped. Both boards share one sheet class, told apart by a flag.
 */
#include "modes/tournament/TournamentTabs.h"

#include "core/Localizer.h"
#include "core/Logger.h"
#include "core/Timer.h"
#include "data/DataManager.h"
#include "data/DataUserData.h"
#include "data/LookupTables.h"
#include "data/ShopEventTables.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Templates.h"
#include "engine/io/JsonAccess.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "garage/CarDatabase.h"
#include "garage/CarInfo.h"
#include "ui/BaseView.h"
#include "ui/FormatIntText.h"

namespace Menu::Tournament {

namespace {

Menu::User::User* Me() {
  auto* ud = DataModel<DataUserData>();
  return ud ? ud->Myself() : nullptr;
}

// Points into the live model instead of copying, so callers fetch it afresh at each fill and do
// not store it.
const TUser* MyRecord() {
  auto* t = DataModel<DataTournament>();
  return t ? &t->data.userRecord : nullptr;
}

void Show(engine::GameObject* g, bool on) {
  if (g) g->SetActive(on);
}

void SetText(engine::Text* t, const std::string& value) {
  if (t) t->SetText(value);
}

// The first element of this kind in a bundle, or null.
const LootElement* FirstOf(ILoot* loot, ResType type) {
  if (!loot) return nullptr;
  for (const auto& e : loot->GetAvailableRes())
    if (e && e->resType == type) return e.get();
  return nullptr;
}

// A count scaled by the league, or the label hidden when the band has none of it.
void ShowCount(KFormatIntText* label, const LootElement* element, int32_t factor) {
  if (!label) return;
  label->GetGameObject()->SetActive(element != nullptr);
  // With 20 in the bundle and a factor of 3 the label reads 60.
  if (element) label->SetText(std::to_string(element->elCount * factor));
}

}  // namespace

// ---------------------------------------------------------------- TLeague

const Menu::WidgetTable TLeague::kWidgets{"Menu::Tournament::TLeague",
                                          {
                                              {"lvText", &TLeague::lvText},
                                              {"mainSprite", &TLeague::mainSprite},
                                              {"textToFat", &TLeague::textToFat},
                                              {"glowGO", &TLeague::glowGO},
                                          }};

void TLeague::Configure(const engine::Json& v) {
  // Each field's current value is passed as its own fallback, so a key left out of the authored
  // values keeps the default.
  const engine::json::Reader r(v, "TLeague");
  league = r.Int("league", league);
  minLv = r.Int("minLv", minLv);
  maxLv = r.Int("maxLv", maxLv);
  simpleSprite = r.String("simpleSprite", simpleSprite);
  fatSprite = r.String("fatSprite", fatSprite);
  widgets_.Read(v);
}

std::string TLeague::LevelText(int32_t minLv, int32_t maxLv) {
  // The open end depends on minLv alone: 49 and 60 give "49-60", while 50 and 60 give "50+" and
  // maxLv is ignored.
  std::string range = std::to_string(minLv) + (minLv < 50 ? "-" + std::to_string(maxLv) : std::string("+"));
  return Localizer::GetTextLocalize("tr_lvl_short") + ": " + range;
}

void TLeague::OnOpen(bool isMy) {
  widgets_.ResolveOnce(*this);
  SetText(lvText.Get(), LevelText(minLv, maxLv));
  // Bold, picture and glow are written for both cases, so a league that is no longer the player's
  // loses its marking at the next open.
  for (auto& t : textToFat)
    if (auto* text = t.Get()) text->SetBold(isMy);
  if (auto* img = mainSprite.Get()) img->SetSprite(isMy ? fatSprite : simpleSprite);
  Show(glowGO.Get(), isMy);
}

// ---------------------------------------------------------------- TLeaderboardItem

const Menu::WidgetTable TLeaderboardItem::kWidgets{"Menu::Tournament::TLeaderboardItem",
                                                   {
                                                       {"placeTxt", &TLeaderboardItem::placeTxt},
                                                       {"countryImg", &TLeaderboardItem::countryImg},
                                                       {"nicknameTxt", &TLeaderboardItem::nicknameTxt},
                                                       {"timeTxt", &TLeaderboardItem::timeTxt},
                                                       {"powerTxt", &TLeaderboardItem::powerTxt},
                                                       {"carImg", &TLeaderboardItem::carImg},
                                                       {"bgImg", &TLeaderboardItem::bgImg},
                                                   }};

void TLeaderboardItem::Configure(const engine::Json& v) { widgets_.Read(v); }

void TLeaderboardItem::Set(int32_t place, const std::string& country, const std::string& nickname, int32_t timeMS,
                           int32_t power, int32_t carID, int32_t skinID, bool me) {
  widgets_.ResolveOnce(*this);
  // The sheet reads this flag back through IsMe to find the row it scrolls to.
  isMe = me;
  SetText(placeTxt.Get(), std::to_string(place));
  if (auto* flag = countryImg.Get()) {
    auto* dm = DataManager::Instance();
    const std::string sprite =
        dm && dm->resCountryDatabaseIcon ? dm->resCountryDatabaseIcon->GetFlagSpriteAtIdentity(country) : std::string();
    // An unknown country shows no flag rather than an empty picture.
    flag->SetSprite(sprite);
    flag->GetGameObject()->SetActive(!sprite.empty());
  }
  if (auto* name = nicknameTxt.Get()) {
    // Other players choose their names: never read them as mark-up.
    name->SetSupportRichText(false);
    name->SetText(nickname);
  }
  SetText(timeTxt.Get(), ::Timer::GetTimerFormatMS(timeMS));
  SetText(powerTxt.Get(), std::to_string(power));
  if (auto* bg = bgImg.Get()) {
    auto c = bg->GetColor();
    // Only the alpha changes, so the authored tint is kept; other players' rows get a fully
    // transparent background.
    c.a = me ? 0.25f : 0.0f;
    bg->SetColor(c);
  }
  if (auto* img = carImg.Get()) {
    auto* db = CarDatabase::Current();
    CarInfo* car = db ? db->GetCarInfoAtId(carID) : nullptr;
    // With no database or an unknown car the picture is cleared. The return leaves the whole
    // method, so anything added after this block would be skipped for such rows.
    if (!car) {
      img->SetSprite(std::string());
      return;
    }
    // The player's own row shows the car as it is dressed now.
    const int skin = me ? car->unicSkinPuted : skinID;
    // A skin the car does not have falls back to the car's default icon.
    img->SetSprite(car->GetSkinById(skin).value_or(car->DefaultIcon()));
  }
}

// ---------------------------------------------------------------- TLeaderboardSheet

const Menu::WidgetTable TLeaderboardSheet::kWidgets{"Menu::Tournament::TLeaderboardSheet",
                                                    {
                                                        {"itemsRoot", &TLeaderboardSheet::itemsRoot},
                                                        {"scroll", &TLeaderboardSheet::scroll},
                                                    }};

void TLeaderboardSheet::Configure(const engine::Json& v) {
  const engine::json::Reader r(v, "TLeaderboardSheet");
  tLbItemPrefab = r.String("tLbItemPrefab", tLbItemPrefab);
  emptyItemPrefab = r.String("emptyItemPrefab", emptyItemPrefab);
  widgets_.Read(v);
}

// The first four rows need no scrolling and the last four sit at the bottom; between them the
// position falls evenly. Of 20 rows, index 3 gives 1, index 10 gives 1 - 7/13, about 0.46, and
// index 16 gives 0. The division is reached only with at least 9 rows, as with 8 or fewer one of
// the two tests above it catches each index, so the divisor is at least 2.
float TLeaderboardSheet::ScrollPosition(int index, int count) {
  if (index < 4) return 1.0f;
  if (index >= count - 4) return 0.0f;
  return 1.0f - static_cast<float>(index - 3) / static_cast<float>(count - 7);
}

// Destroys the rows at once, since OnOpen adds the new ones to the same parent within the same
// call.
void TLeaderboardSheet::Clear() {
  for (auto& item : tLbItems)
    if (auto* i = item.Get()) engine::GameObject::DestroyImmediate(i->GetGameObject());
  tLbItems.clear();
  if (auto* s = separator.Get()) engine::GameObject::DestroyImmediate(s);
  separator = nullptr;
}

TLeaderboardItem* TLeaderboardSheet::AddRow() {
  auto* root = itemsRoot.Get();
  // Without an items root the row is hung on the sheet's own transform.
  auto* go = engine::Templates::Instantiate(tLbItemPrefab, root ? &root->GetTransform() : &GetTransform());
  auto* item = go ? go->GetComponent<TLeaderboardItem>() : nullptr;
  // Covers both a template that gave no object and one without the row component. The useless
  // object is destroyed so that it does not stay in the list as a stray entry, and callers skip
  // the row on null.
  if (!item) {
    Logger::LogError("The tournament board row template \"", tLbItemPrefab, "\" has no row component");
    if (go) engine::GameObject::DestroyImmediate(go);
    return nullptr;
  }
  tLbItems.emplace_back(item);
  return item;
}

void TLeaderboardSheet::OnOpen(const std::vector<TStat>* rows, bool isResults) {
  widgets_.ResolveOnce(*this);
  // Clearing comes before the early return below, so a board that has no rows to show does not
  // leave the previous fill on screen.
  Clear();
  auto* tournament = DataModel<DataTournament>();
  // For the current board the argument is replaced by the model's own rows, or by null while the
  // model holds none.
  if (!isResults) rows = tournament && tournament->data.leaderboard ? &*tournament->data.leaderboard : nullptr;
  // With no board at all the player's own row is not added either, even if the record has a time.
  if (!rows) return;
  auto* me = Me();
  const int32_t myAid = me ? me->aid : 0;
  bool mine = false;
  for (const auto& row : *rows) {
    // An id of 0 stands for an unknown player here, so rows whose aid is 0 are not taken for the
    // player's.
    const bool isMe = myAid != 0 && row.aid == myAid;
    // Set before the row is created, so a row that fails to build does not bring in the extra one
    // at the end.
    mine = mine || isMe;
    if (auto* item = AddRow())
      item->Set(row.place, row.country, row.nickname, row.timeMS, row.carPower, row.carID, row.skinID, isMe);
  }
  const TUser* record = MyRecord();
  // A time of 0 counts as not having raced, and a results board gets no extra row.
  if (!isResults && !mine && record && record->timeMS > 0) {
    // The player is below the rows sent: a gap, then the player's own row.
    auto* root = itemsRoot.Get();
    separator = engine::Templates::Instantiate(emptyItemPrefab, root ? &root->GetTransform() : &GetTransform());
    if (auto* item = AddRow())
      item->Set(record->place, me ? me->country : std::string(), me ? me->NickName() : std::string(), record->timeMS,
                record->carPower, record->carID, record->skinID, true);
  }
  // The separator takes up a place in the list without being in tLbItems. With 50 rows sent and
  // the player below them there are 51 items and a count of 52; the player's item 50 becomes index
  // 51, which scrolls to the bottom.
  const int count = static_cast<int>(tLbItems.size()) + (separator ? 1 : 0);
  for (int i = 0; i < static_cast<int>(tLbItems.size()); ++i) {
    auto* item = tLbItems[i].Get();
    if (!item || !item->IsMe()) continue;
    // The separator stands before the player's row, so it counts among the rows above it.
    const int index = i + (separator && i == static_cast<int>(tLbItems.size()) - 1 ? 1 : 0);
    StartRoutine(ScrollAfterFrame(ScrollPosition(index, count)));
    break;
  }
}

engine::Routine TLeaderboardSheet::ScrollAfterFrame(float position) {
  // The rows are laid out at the end of the frame; the scroll range is known only then.
  co_await engine::EndOfFrame{};
  // The layout has to come before the position: a normalised value applied to the old content
  // height would land on another row.
  if (auto* layout = engine::UiSystem::Find()) layout->Layout();
  if (auto* s = scroll.Get()) s->SetVerticalNormalizedPosition(position);
}

// ---------------------------------------------------------------- TTabLeaderboard

const Menu::WidgetTable TTabLeaderboard::kWidgets{"Menu::Tournament::TTabLeaderboard",
                                                  {
                                                      {"leagues", &TTabLeaderboard::leagues},
                                                      {"sheet", &TTabLeaderboard::sheet},
                                                  }};

void TTabLeaderboard::Configure(const engine::Json& v) { widgets_.Read(v); }

void TTabLeaderboard::OnOpen() {
  widgets_.ResolveOnce(*this);
  const TUser* record = MyRecord();
  // Without a record this is 0, which matches none of the leagues 1 to 5, so none of those is
  // marked.
  const int32_t mine = record ? record->league : 0;
  for (auto& l : leagues)
    if (auto* league = l.Get()) league->OnOpen(league->League() == mine);
  // The sheet fetches the current board from the model itself, hence the null rows.
  if (auto* s = sheet.Get()) s->OnOpen(nullptr, false);
}

// ---------------------------------------------------------------- TRewardItem

const Menu::WidgetTable TRewardItem::kWidgets{"Menu::Tournament::TRewardItem",
                                              {
                                                  {"placeRange", &TRewardItem::placeRange},
                                                  {"shardImage", &TRewardItem::shardImage},
                                                  {"shardCount", &TRewardItem::shardCount},
                                                  {"benzCount", &TRewardItem::benzCount},
                                                  {"goldCount", &TRewardItem::goldCount},
                                                  {"silverCount", &TRewardItem::silverCount},
                                                  {"shardGO", &TRewardItem::shardGO},
                                                  {"bgImg", &TRewardItem::bgImg},
                                              }};

void TRewardItem::Configure(const engine::Json& v) {
  const engine::json::Reader r(v, "TRewardItem");
  rank = r.Int("rank", rank);
  normalColor = r.Colour("normalColor", normalColor);
  selectedColor = r.Colour("selectedColor", selectedColor);
  widgets_.Read(v);
}

// Nothing is clamped here: a league of 6 would turn rewards into 0 and a higher one would make
// them negative, so SetValue bounds the league before calling.
int32_t TRewardItem::LeagueFactor(int32_t league) { return 6 - league; }

void TRewardItem::SetValue() {
  widgets_.ResolveOnce(*this);
  auto* dm = DataManager::Instance();
  const Menu::Static::TournamentStatData* row =
      dm && dm->tournamentDatabase ? dm->tournamentDatabase->GetDataAtRank(rank) : nullptr;
  if (!row) Logger::LogWarning("No tournament reward band of rank ", rank, "; the band shows nothing");
  const TUser* record = MyRecord();
  // Leagues run from 1 (top) to 5; anything else the server sends scales like the lowest.
  const int32_t league = record && record->league >= 1 && record->league <= 5 ? record->league : 5;
  const int32_t m = LeagueFactor(league);
  // Without a row both ends are 0, and the loot below is null, which hides the three currency
  // labels.
  placeMin = row ? row->placeMin : 0;
  placeMax = row ? row->placeMax : 0;
  // Rank 5 is labelled as open-ended, so places from 1001 would read "1001+". The highlight at the
  // end still compares with placeMax, so that band needs a real upper bound in its data too.
  SetText(placeRange.Get(),
          rank == 5 ? std::to_string(placeMin) + "+" : std::to_string(placeMin) + "-" + std::to_string(placeMax));
  ILoot* loot = row ? row->loot.get() : nullptr;
  ShowCount(benzCount.Get(), FirstOf(loot, ResType::Benzin), m);
  ShowCount(goldCount.Get(), FirstOf(loot, ResType::Gold), m);
  // A band without silver is not expected; it shows no silver rather than a zero.
  ShowCount(silverCount.Get(), FirstOf(loot, ResType::Silver), m);

  // The shard bonus of this band: only when the timetable names bands down to this rank and this
  // band's bundle has an element.
  auto* tournament = DataModel<DataTournament>();
  const LootElement* shard = nullptr;
  if (tournament) {
    const auto& bands = tournament->data.GetGlobal().rankLoot;
    // With bands for ranks 1 to 3, rank 4 fails the size test; the lookup then still guards
    // against a gap in the numbering and an empty bundle.
    if (static_cast<int32_t>(bands.size()) >= rank)
      if (auto it = bands.find(rank); it != bands.end() && it->second && !it->second->GetAvailableRes().empty())
        shard = it->second->GetAvailableRes().front().get();
  }
  // When hidden, the picture and count under it keep their old values, as they are written only
  // for a band with a shard.
  Show(shardGO.Get(), shard != nullptr);
  if (shard) {
    auto* db = CarDatabase::Current();
    // The element's id is used as a car id, and the shard's picture comes from that car.
    CarInfo* car = db ? db->GetCarInfoAtId(shard->elId) : nullptr;
    if (auto* img = shardImage.Get()) img->SetSprite(car ? car->shardIcon : std::string());
    // Shards scale like the currencies: 10 in the bundle for a player of league 2 shows 40.
    if (auto* c = shardCount.Get()) c->SetText(std::to_string(shard->elCount * m));
  }

  const int32_t place = record ? record->place : 0;
  // Place 0 means no place yet. The test for a place above 0 keeps a band without data, whose
  // range is 0 to 0, from being marked for such a player.
  if (auto* bg = bgImg.Get())
    bg->SetColor(place >= placeMin && place <= placeMax && place > 0 ? selectedColor : normalColor);
}

// ---------------------------------------------------------------- TTabRewards

const Menu::WidgetTable TTabRewards::kWidgets{"Menu::Tournament::TTabRewards",
                                              {{"rewardItems", &TTabRewards::rewardItems}}};

void TTabRewards::Configure(const engine::Json& v) { widgets_.Read(v); }

void TTabRewards::OnOpen() {
  widgets_.ResolveOnce(*this);
  // Each band is worked out again at every open, so a new league or place shows without rebuilding
  // the page.
  for (auto& item : rewardItems)
    if (auto* i = item.Get()) i->SetValue();
}

// ---------------------------------------------------------------- TTabResults

const Menu::WidgetTable TTabResults::kWidgets{"Menu::Tournament::TTabResults", {{"sheet", &TTabResults::sheet}}};

void TTabResults::Configure(const engine::Json& v) { widgets_.Read(v); }

void TTabResults::Fill() {
  // Null rows make the sheet clear itself and stay empty. The sheet reads the rows during this
  // call and keeps no pointer to them, so the model may replace its results later.
  if (auto* s = sheet.Get()) s->OnOpen(dataResults && dataResults->results ? &*dataResults->results : nullptr, true);
}

void TTabResults::OnOpen() {
  widgets_.ResolveOnce(*this);
  dataResults = DataModel<DataTournamentResults>();
  if (!dataResults) {
    Logger::LogError("No tournament results model: the results page stays empty");
    // Still needed without a model, because filling with nothing is what removes rows left from
    // before.
    Fill();
    return;
  }
  // Results that are already there are shown at once, with no request and no locking.
  if (dataResults->IsLoaded()) {
    Fill();
    return;
  }
  // The buttons stay locked until the load calls back, so that callback is the one place here that
  // releases them.
  if (auto* v = baseView.Get()) v->LockButtons();
  // The page may be gone by the time the data arrives. The callback therefore holds a reference it
  // checks, not a bare pointer to the page.
  engine::Ref<TTabResults> self(this);
  dataResults->LoadData(DataCallback([self](IData*) {
    auto* page = self.Get();
    if (!page) return;
    // Unlocking comes before the open check, so moving away from the page during the load does not
    // leave the buttons locked.
    if (auto* v = page->baseView.Get()) v->UnlockButtons();
    // A page closed in the meantime is not filled; its next OnOpen goes through the loaded check
    // again.
    if (page->IsOpened()) page->Fill();
  }));
}

}  // namespace Menu::Tournament
