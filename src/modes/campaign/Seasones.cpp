/*
 * Builds the level path of one campaign track and runs its tiles. PathBuilder walks the played
 * levels and the one-time reward table side by side and produces a flat list of level and banner
 * entries, which Seasones keeps in dataItems. The scroll then pulls entries by index: a free
 * pooled tile of the right kind is filled, shown and later pushed back for reuse. Level tiles work
 * with shown numbers, which start at 1 on both tracks, while progress and the reward table use
 * stored numbers, raised by kHeroicBase on the heroic track. Configure has to run before Init, and
 * Init before Open.
 */
#include "modes/campaign/Seasones.h"

#include <algorithm>

#include "core/Analytics.h"
#include "core/Localizer.h"
#include "core/Logger.h"
#include "data/CarTables.h"
#include "data/DataEnergy.h"
#include "data/DataManager.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/io/JsonAccess.h"
#include "engine/render/ImageAssets.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "garage/CarDatabase.h"
#include "garage/CarInfo.h"
#include "modes/campaign/CompainView.h"

namespace Menu::Compain {

namespace {
using Row = Menu::Static::CompaignLootOnce;

// The car type and cost tables are read under this campaign for both tracks, with the shown level
// number.
constexpr int32_t kMain = DataCompain::kMainCampaign;
constexpr int32_t kHeroicBase = DataCompain::kHeroicBase;
constexpr int32_t kTrackLength = DataCompain::kMaxMissions;
constexpr int32_t kChestSubId = 10;
// The tournament's marker ends a stretch of the path the way a chest does.
constexpr int32_t kTournamentSubId = 18;

bool IsChest(const Row& r) { return r.resType == Menu::ResType::GameProgress && r.subId == kChestSubId; }
// Wider than IsChest on purpose: a tournament row moves the path's end as a chest does, but it
// still gets a banner, which a chest row does not.
bool IsChestLike(const Row& r) {
  return r.resType == Menu::ResType::GameProgress && (r.subId == kChestSubId || r.subId == kTournamentSubId);
}

void Show(engine::Component* c, bool on) {
  if (c && c->GetGameObject()) c->GetGameObject()->SetActive(on);
}
void Show(const engine::Ref<engine::GameObject>& g, bool on) {
  if (auto* o = g.Get()) o->SetActive(on);
}

// One build of the tile data: the read position of the reward table and the locked levels shown
// after the track's entries.
class PathBuilder {
 public:
  // Both arguments are kept by reference, so a builder must not outlive the call that made it.
  // With no entries the track counts as standing at its first level, 1 or kHeroicBase + 1.
  PathBuilder(const std::vector<DataCompain::IMissionReadData*>& entries, CompaignLootOnceDatabase& table, bool heroic)
      : entries_(entries), table_(table), heroic_(heroic) {
    lastLevel_ = entries.empty() ? (heroic ? kHeroicBase + 1 : 1) : entries.back()->Level();
  }

  // Emits one level entry per step and, after it, the banner of a reward on that level. Entry i is
  // taken to be level i + 1, so the entries must start at the track's first level and have no
  // gaps. The table has to hand out the track's rows in rising level order, because current_ moves
  // on only when its level is reached.
  std::vector<ItemDataPtr> Build() {
    std::vector<ItemDataPtr> out;
    table_.ResetIndexItem();
    // NeedNextBonusItem looks at the row being left behind; with none, the first call always works
    // out the path's end.
    current_ = nullptr;
    current_ = NeedNextBonusItem();
    const int entryCount = static_cast<int>(entries_.size());
    // The bound is read again on every pass: placing a reward row can move the path's end. The
    // path never runs past the track's last level, even when the next row in table order lies on
    // the other track.
    for (int i = 0; i < std::min(entryCount + offsetVisibleItems_, kTrackLength); ++i) {
      int32_t stars = 0;
      LevelItemStatus status = LevelItemStatus::Lock;
      if (i < entryCount) {
        status = LevelItemStatus::Forward;
        // No stars on an existing entry means the level is open but not passed. One star gives
        // PassedSilver, two or more give PassedGold.
        const int32_t s = entries_[i]->UserStars();
        if (s >= 1) {
          stars = s;
          status = s == 1 ? LevelItemStatus::PassedSilver : LevelItemStatus::PassedGold;
        }
      }
      const int32_t shown = i + 1;
      // Reward rows are matched by stored number: the fifth heroic tile shows 5 but looks for a
      // row at kHeroicBase + 5.
      const int32_t stored = heroic_ ? i + 1 + kHeroicBase : i + 1;
      bool isSkin = false, isChest = false;
      if (current_ && current_->level == stored) {
        isSkin = current_->resType == Menu::ResType::CarSkin;
        // ChestLock instead of Lock gives a locked reward level its own background and keeps the
        // big lock off its tile.
        if (isSkin && status == LevelItemStatus::Lock) status = LevelItemStatus::ChestLock;
        if (IsChest(*current_)) {
          isChest = true;
          if (status == LevelItemStatus::Lock) status = LevelItemStatus::ChestLock;
          // A chest is shown by the marker on its level tile, so its row is used up here, before
          // the banner step. This can also lengthen the loop that is running.
          current_ = NeedNextBonusItem();
        }
      }
      out.push_back(std::make_shared<LevelItemData>(shown, status, stars, isChest, isSkin));
      // After a chest, current_ is already the following row, so this level must not go on to the
      // banner step.
      if (isChest || !current_ || current_->level != stored) continue;
      // Rewards still ahead always get a banner, since open and locked levels both have zero
      // stars. With levels 1 to 6 passed and plain rewards at 3, 6 and 9, the banner at 3 is
      // dropped because 6 has stars, the one at 6 stays because 9 is not reached, and 9 keeps its
      // own.
      if (stars == 0 || IsNextBonusOnceIsLast(current_))
        out.push_back(std::make_shared<BannerItemData>(shown, status, *current_));
      // The row is used up even when its banner was left out; otherwise the later rewards would
      // never match.
      current_ = NeedNextBonusItem();
    }
    return out;
  }

 private:
  // Returns the next row and, as a side effect, sets how many locked levels follow the entries.
  // The caller assigns current_ only afterwards, so in here current_ is still the previous row.
  const Row* NeedNextBonusItem() {
    const Row* row = table_.GetNextItem(heroic_);
    // A plain reward at or past the last level fixes the path's end there. A chest or tournament
    // row in the same place lets the path run on to the next row.
    const bool keep = current_ && current_->level >= lastLevel_ && !IsChestLike(*current_);
    if (!keep) {
      // With last level 5 and a chest at 8 the offset is 3 and the path ends at 8. Once the chest
      // is used up and the next reward is at 12, the offset becomes 7 and the path ends at 12. A
      // missing row, or one not past the last level, adds nothing.
      offsetVisibleItems_ = row && row->level > lastLevel_ ? row->level - lastLevel_ : 0;
      if (lastLevel_ == kTrackLength || lastLevel_ == kTrackLength + kHeroicBase) offsetVisibleItems_ = 0;
    }
    return row;
  }

  // Of the banners of passed levels only the last one before the open part of the track stays.
  bool IsNextBonusOnceIsLast(const Row* row) const {
    // With no later row the answer is false, so the banner of a passed final reward is dropped. A
    // next reward whose level is not among the entries is still locked and counts as open.
    const Row* next = table_.GetItemAfterThis(row);
    if (!next) return false;
    for (auto* e : entries_)
      if (e->Level() == next->level) return e->UserStars() == 0;
    return true;
  }

  const std::vector<DataCompain::IMissionReadData*>& entries_;
  CompaignLootOnceDatabase& table_;
  bool heroic_;
  int32_t lastLevel_ = 1;
  int offsetVisibleItems_ = 0;
  const Row* current_ = nullptr;
};

// The picture getters return references, so their empty result needs an object that outlives the
// call.
const std::string kNone;
}  // namespace

std::string_view ToString(LevelItemStatus status) {
  switch (status) {
    case LevelItemStatus::Lock:
      return "Lock";
    case LevelItemStatus::ChestLock:
      return "ChestLock";
    case LevelItemStatus::Forward:
      return "Forward";
    case LevelItemStatus::PassedSilver:
      return "PassedSilver";
    case LevelItemStatus::PassedGold:
      return "PassedGold";
  }
  // Reached only by a number cast to the enum that matches none of its values.
  return "?";
}

std::vector<ItemDataPtr> Seasones::BuildItemData(const std::vector<DataCompain::IMissionReadData*>& entries,
                                                 CompaignLootOnceDatabase& table, bool heroic) {
  // The result does not point into the table: each banner entry holds its own copy of the reward
  // row.
  return PathBuilder(entries, table, heroic).Build();
}

// ------------------------------------------------------------------------------ tiles

void SeasonItem::Configure(const engine::Json& v) {
  // The position of the name in the list becomes the enum value, so the list must keep the order
  // of LevelItemType.
  itemType = static_cast<LevelItemType>(
      engine::json::Reader(v, "Menu::Compain::SeasonItem").Enum("itemType", {"Level", "Banner"}, 0));
}

// Leaves the tile hidden and free for the pool. The transform is fetched first because SetActive
// parks the tile through it. SetActive is virtual, so a derived Init must finish its own setup
// before calling this one.
void SeasonItem::Init(CarDatabase* cars, Seasones* path) {
  carDatabase = cars;
  seasones = path;
  rectTransform = GetGameObject()->GetComponent<engine::RectTransform>();
  SetActive(false);
}

void SeasonItem::UpdatePosition(engine::Vector2 pos) {
  if (auto* rt = rectTransform.Get()) rt->SetAnchoredPosition(pos);
}

engine::Vector2 SeasonItem::Position() const {
  auto* rt = rectTransform.Get();
  return rt ? rt->AnchoredPosition() : engine::Vector2{};
}

float SeasonItem::Width() const {
  auto* rt = rectTransform.Get();
  return rt ? rt->SizeDelta().x : 0;
}

// Showing a tile parks it too, so its place on the path has to be set after this call; a position
// given earlier is lost.
void SeasonItem::SetActive(bool active) {
  isActive = active;
  UpdatePosition({kParkedX, Position().y});
  GetGameObject()->SetActive(active);
}

// Ties the authored names to the members. Configure reads the paths and Init resolves them, so a
// new widget member needs a row here.
const Menu::WidgetTable LevelItem::kWidgets{"Menu::Compain::LevelItem",
                                            {
                                                {"bgImage", &LevelItem::bgImage},
                                                {"cup", &LevelItem::cup},
                                                {"bigLockBg", &LevelItem::bigLockBg},
                                                {"chestLock", &LevelItem::chestLock},
                                                {"carTypeIcon", &LevelItem::carTypeIcon},
                                                {"smallLockGO", &LevelItem::smallLockGO},
                                                {"passedGoldGO", &LevelItem::passedGoldGO},
                                                {"passedSilverGO", &LevelItem::passedSilverGO},
                                                {"skinGO", &LevelItem::skinGO},
                                                {"benzCountTxt", &LevelItem::benzCountTxt},
                                                {"levelNum", &LevelItem::levelNum},
                                                Menu::OnClick("button", &LevelItem::OnClick),
                                            }};

void LevelItem::Configure(const engine::Json& v) {
  SeasonItem::Configure(v);
  engine::json::Reader r(v, "Menu::Compain::LevelItem");
  r.Read("enoughColor", enoughColor).Read("notEnoughColor", notEnoughColor);
  widgets_.Read(v);
}

void LevelItem::Init(CarDatabase* cars, Seasones* path) {
  widgets_.Resolve(*this);
  animator = GetGameObject()->GetComponent<engine::Animator>();
  levelLocalize = Localizer::GetTextLocalize("cml_level");
  // Taken off the fuel model by identity when the tile stops following it.
  onFuel_ = engine::Action<int>::Bind(this, &LevelItem::UpdateBenz);
  // Comes last because it calls LevelItem::SetActive, which may use the fuel callback bound above.
  SeasonItem::Init(cars, path);
}

// Refills a recycled tile, so each marker is set both ways and nothing is left from the level it
// showed before. Data of the other kind is ignored.
void LevelItem::UpdateData(const ItemData& data, bool animate) {
  const auto* d = dynamic_cast<const LevelItemData*>(&data);
  if (!d) return;
  level = d->level;
  status = d->status;
  stars = d->stars;
  isChest = d->isChest;
  isSkin = d->isSkin;
  isAnimate = animate;
  if (!seasones) return;

  if (auto* bg = bgImage.Get()) bg->SetSprite(seasones->GetItemBgSprite(status));
  const bool passed = status == LevelItemStatus::PassedSilver || status == LevelItemStatus::PassedGold;
  // An open level shows a faint metal cup as the prize to win, unless a chest or skin marker takes
  // that place. Passed levels show their cup in any case.
  const bool cupShown = passed || (status == LevelItemStatus::Forward && !isChest && !isSkin);
  if (auto* c = cup.Get()) {
    Show(c, cupShown);
    if (cupShown) {
      const Seasones::Cups kind = !passed      ? Seasones::Cups::Metal
                                  : stars >= 2 ? Seasones::Cups::Gold
                                               : Seasones::Cups::Silver;
      c->SetSprite(seasones->GetCupSprite(kind));
      engine::Color col = cupColor;
      col.a = passed ? 1.0f : 0.4f;
      c->SetColor(col);
    }
  }

  // The cost must be in place before UpdateBenz, which prints it and compares the fuel with it.
  // Without an energy model the fuel counts as 0.
  cost_ = seasones->LevelCost(level);
  auto* energy = DataModel<DataEnergy>();
  UpdateBenz(energy ? energy->BenzCur() : 0);
  Follow(true);

  if (auto* icon = carTypeIcon.Get()) {
    auto* dm = DataManager::Instance();
    const CompaignLevelStat* row = dm && dm->compainsLevelsStatDatabase
                                       ? dm->compainsLevelsStatDatabase->GetCompLevelStatAtLevel(kMain, level)
                                       : nullptr;
    const Menu::CarIcon* carIcon =
        row && dm->carTypeIconsDatabase ? dm->carTypeIconsDatabase->GetCarIcon(row->mapCarTypes) : nullptr;
    Show(icon, carIcon != nullptr);
    if (carIcon) {
      icon->SetSprite(carIcon->sprite);
      icon->SetColor(carIcon->color);
    }
  }

  Show(bigLockBg.Get(), status == LevelItemStatus::Lock && !isChest && !isSkin);
  // The chest stays on an open level too and goes away only once the level is passed.
  Show(chestLock.Get(), isChest && (status == LevelItemStatus::ChestLock || status == LevelItemStatus::Forward));
  Show(smallLockGO, status == LevelItemStatus::Lock && isChest);
  Show(passedGoldGO, status == LevelItemStatus::PassedGold);
  Show(passedSilverGO, status == LevelItemStatus::PassedSilver);
  Show(skinGO, isSkin && !passed);
  if (auto* t = levelNum.Get()) t->SetText(levelLocalize + " " + std::to_string(level));
}

// Runs when the tile is filled and again on each fuel change while it follows the model. Fuel
// equal to the cost is enough: 5 against 5 gets the enough colour.
void LevelItem::UpdateBenz(int fuel) {
  if (auto* t = benzCountTxt.Get()) {
    t->SetText(std::to_string(cost_));
    t->SetColor(fuel < cost_ ? notEnoughColor : enoughColor);
  }
}

void LevelItem::Follow(bool on) {
  // Filling a tile that already follows must not subscribe it twice. The flag changes only after
  // the model was reached, so a call made without a model can be repeated later.
  if (on == following_) return;
  auto* energy = DataModel<DataEnergy>();
  if (!energy) return;
  if (on) energy->SubscribeOnChange(Menu::ResType::Benzin, onFuel_);
  else energy->UnsubscribeOnChange(Menu::ResType::Benzin, onFuel_);
  following_ = on;
}

void LevelItem::SetActive(bool active) {
  // A free tile must not go on reacting to fuel. Showing it does not subscribe again; UpdateData
  // does that, so a tile has to be refilled before it is shown.
  if (!active) Follow(false);
  SeasonItem::SetActive(active);
}

// The callback is bound to this object, so the model must drop it before the tile is gone.
void LevelItem::OnDestroy() { Follow(false); }

void LevelItem::Animate() {
  if (!isAnimate) return;
  auto* a = animator.Get();
  if (!a) return;
  if (status == LevelItemStatus::Forward) a->SetTrigger("OpenStatus");
  else if (status == LevelItemStatus::PassedGold) a->SetTrigger("ChangeStatus");
}

void LevelItem::OnClick() {
  // Passed levels can be played again; both locked states ignore the click. The shown number is
  // handed on, and ClickOnLevel turns it into the stored one.
  if (status != LevelItemStatus::Forward && status != LevelItemStatus::PassedSilver &&
      status != LevelItemStatus::PassedGold)
    return;
  if (seasones) seasones->ClickOnLevel(level);
}

const Menu::WidgetTable BannerItem::kWidgets{"Menu::Compain::BannerItem",
                                             {
                                                 {"bgIm", &BannerItem::bgIm},
                                                 {"titleIm", &BannerItem::titleIm},
                                                 {"carImg", &BannerItem::carImg},
                                                 {"newLablImg", &BannerItem::newLablImg},
                                                 {"faderImg", &BannerItem::faderImg},
                                             }};

void BannerItem::Configure(const engine::Json& v) {
  SeasonItem::Configure(v);
  engine::json::Reader(v, "Menu::Compain::BannerItem").Read("grayscale", grayscale);
  widgets_.Read(v);
}

void BannerItem::Init(CarDatabase* cars, Seasones* path) {
  widgets_.Resolve(*this);
  if (auto* f = faderImg.Get()) faderGradient = f->GetGameObject()->GetComponent<engine::Gradient>();
  // Taken before any reward is drawn. Later the image may hold another reward's picture, which
  // would then serve as the fallback.
  if (auto* bg = bgIm.Get()) defaultBg_ = bg->Sprite();
  animator = GetGameObject()->GetComponent<engine::Animator>();
  SeasonItem::Init(cars, path);
}

void BannerItem::UpdateData(const ItemData& data, bool) {
  const auto* d = dynamic_cast<const BannerItemData*>(&data);
  if (!d || !seasones) return;
  status = d->status;
  const Row& row = d->compaignLootOnce;
  const Seasones::BonusItemBgs* bgs = seasones->GetBonusItemBgs(row.resType, row.subId);
  // A reward kind without its banner row keeps the template's background and shows no title.
  if (!bgs)
    Logger::Log("No banner pictures for the reward ", Menu::ToString(row.resType), " ", row.subId, " at level ",
                row.level);
  if (auto* bg = bgIm.Get()) bg->SetSprite(bgs && !bgs->bgSpr.empty() ? bgs->bgSpr : defaultBg_);
  // True only when bgs is set, so the later uses of bgs under this flag need no null check of
  // their own. It also decides whether the car, label and fader can appear.
  hasTitle_ = bgs && !bgs->titleSpr.empty();
  if (auto* t = titleIm.Get()) {
    if (hasTitle_) t->SetSprite(bgs->titleSpr);
    Show(t, hasTitle_);
  }
  Show(carImg.Get(), hasTitle_);
  Show(newLablImg.Get(), hasTitle_);
  const bool isSkin = row.resType == Menu::ResType::CarSkin;
  grey_ = status == LevelItemStatus::PassedSilver || status == LevelItemStatus::PassedGold;
  const engine::Color tint = grey_ ? grayscale : engine::Color::White();
  if (auto* car = carImg.Get()) {
    // A skin reward shows its car as a black silhouette, passed or not. This is why the tint loop
    // below leaves the car image out.
    car->SetColor(isSkin ? engine::Color::Black() : tint);
    if (hasTitle_) {
      // Only the second colour comes from the reward; the first keeps its authored value.
      if (auto* g = faderGradient.Get()) g->SetColors(g->Color1(), bgs->faderColor);
      int32_t carId = bgs->carId;
      if (isSkin) {
        auto* dm = DataManager::Instance();
        const SkinData* skin = dm && dm->skinsDatabase ? dm->skinsDatabase->GetSkinAtUnicSkinId(row.subId) : nullptr;
        // A skin row names a skin, not a car, so the car is looked up through it. An unknown skin
        // gives 0, and a car that can't be found hides the image.
        carId = skin ? skin->carId : 0;
      }
      CarInfo* info = carDatabase ? carDatabase->GetCarInfoAtId(carId) : nullptr;
      if (info) car->SetSprite(info->DefaultIcon());
      // A car without its picture in the package shows no silhouette block.
      Show(car, info && !engine::ImageAssets::Resolve(info->DefaultIcon()).empty());
    }
  }
  for (auto* img : {bgIm.Get(), titleIm.Get(), newLablImg.Get()})
    if (img) img->SetColor(tint);
  Show(faderImg.Get(), hasTitle_ && !grey_);
}

// ------------------------------------------------------------------------------ the path

const Menu::WidgetTable Seasones::kWidgets{"Menu::Compain::Seasones",
                                           {
                                               {"levelItems", &Seasones::levelItems},
                                               {"bgSeasons", &Seasones::bgSeasons},
                                               {"scrollItems", &Seasones::scrollItems},
                                           }};

void Seasones::Configure(const engine::Json& v) {
  engine::json::Reader r(v, "Menu::Compain::Seasones");
  r.Read("bgsNormalMode", bgsNormalMode).Read("bgsHeroicMode", bgsHeroicMode).Read("cups", cups);
  r.Read("seasonBgHeroicNormal", seasonBgHeroicNormal);
  widgets_.Read(v);
  if (const auto* rows = r.Find("bonusBgs"); rows && rows->is_array())
    for (const auto& row : *rows) {
      // Entries that are not objects are skipped. The order of the rest matters, since
      // GetBonusItemBgs returns the first match.
      if (!row.is_object()) continue;
      auto rr = r.Child(row);
      BonusItemBgs b;
      b.resType = static_cast<Menu::ResType>(rr.Int("resType", static_cast<int>(b.resType)));
      b.subId = rr.Int("subId", 0);
      b.carId = rr.Int("carId", 0);
      b.carType = static_cast<Menu::CarType>(rr.Int("carType", 0));
      b.faderColor = rr.Colour("faderColor", b.faderColor);
      b.bgSpr = rr.String("bgSpr", "");
      b.titleSpr = rr.String("titleSpr", "");
      bonusBgs.push_back(std::move(b));
    }
}

// The widgets are resolved first because the tile and scroll references are empty until then. Each
// tile's Init hides it, so the whole pool starts out free.
void Seasones::Init(CompainView* view, std::function<void()> onLast) {
  compainView = view;
  onClickOnLastLevel = std::move(onLast);
  widgets_.Resolve(*this);
  for (auto& t : levelItems)
    if (auto* tile = t.Get()) tile->Init(CarDatabase::Current(), this);
  if (auto* s = scrollItems.Get()) s->Init(this);
  dataCompain = DataModel<DataCompain>();
}

bool Seasones::IsViewLock() const { return compainView && compainView->IsViewLock(); }

// The mode is stored first because the level data, the background and the open level all depend on
// IsHeroic. All tiles are freed and the entries rebuilt before the scroll opens, as it draws both
// from this object.
void Seasones::Open(int32_t id, SeasonMode mode, std::shared_ptr<CompaignOpenInfo> info) {
  seasonMode = mode;
  compId = id;
  compaignOpenInfo = std::move(info);
  if (!dataCompain) dataCompain = DataModel<DataCompain>();
  for (auto& tile : levelItems)
    if (auto* t = tile.Get()) t->SetActive(false);
  UpdateLevelData();
  if (auto* bg = bgSeasons.Get()) {
    const size_t at = IsHeroic() ? 1 : 0;
    if (at < seasonBgHeroicNormal.size()) bg->SetSprite(seasonBgHeroicNormal[at]);
  }
  // Without progress the path opens at level 1. The scroll gets the shown number, not the stored
  // one.
  int32_t open = 1;
  if (auto* last = dataCompain ? dataCompain->GetLastMission(kMain, IsHeroic()) : nullptr) open = last->VisualLevel();
  if (auto* s = scrollItems.Get()) s->Open(open);
  GetGameObject()->SetActive(true);
}

void Seasones::UpdateLevelData() {
  auto* dm = DataManager::Instance();
  if (!dataCompain || !dm || !dm->compainsLootOnceDatabase) {
    Logger::LogError("The level path has no campaign progress or reward table; it stays empty");
    // Old entries are dropped so that the path can't show those of a track opened earlier.
    dataItems.clear();
    return;
  }
  dataItems = BuildItemData(dataCompain->GetAllMissions(compId, IsHeroic()), *dm->compainsLootOnceDatabase, IsHeroic());
}

// Hands out a free tile of the entry's kind, already filled and active; being active is what marks
// it as taken. Null means an index out of range or no free tile of that kind, and the caller must
// cope with both. The tile must come back through PushItem to be used again.
IScrollableItem* Seasones::PullItemAtIndex(int index) {
  if (index < 0 || index >= DataItemsMaxCnt()) return nullptr;
  const ItemData& data = *dataItems[static_cast<size_t>(index)];
  for (auto& ref : levelItems) {
    auto* tile = ref.Get();
    if (!tile || tile->IsActive() || tile->GetItemType() != data.ItemType()) continue;
    tile->UpdateData(data, false);
    tile->SetActive(true);
    return tile;
  }
  Logger::LogError("The level path's pool has no free ", data.ItemType() == LevelItemType::Level ? "level" : "banner",
                   " tile for entry ", index, "; it is skipped");
  return nullptr;
}

void Seasones::PushItem(IScrollableItem* item) {
  if (auto* tile = dynamic_cast<SeasonItem*>(item)) tile->SetActive(false);
}

// The status is the index, so both picture lists must follow the order of LevelItemStatus, from
// Lock at 0 to PassedGold at 4. A list that is too short gives an empty name.
const std::string& Seasones::GetItemBgSprite(LevelItemStatus status) const {
  const auto& list = IsHeroic() ? bgsHeroicMode : bgsNormalMode;
  const size_t at = static_cast<size_t>(status);
  return at < list.size() ? list[at] : kNone;
}

const std::string& Seasones::GetCupSprite(Cups cupType) const {
  const size_t at = static_cast<size_t>(cupType);
  return at < cups.size() ? cups[at] : kNone;
}

// Skins are matched by the class of their car, so one row serves all skins of that class, while
// progress rewards are matched by subId. The pointer leads into bonusBgs and is valid only while
// that list is unchanged.
const Seasones::BonusItemBgs* Seasones::GetBonusItemBgs(Menu::ResType resType, int32_t subId) const {
  if (resType == Menu::ResType::CarSkin) {
    auto* dm = DataManager::Instance();
    const SkinData* skin = dm && dm->skinsDatabase ? dm->skinsDatabase->GetSkinAtUnicSkinId(subId) : nullptr;
    auto* cars = CarDatabase::Current();
    CarInfo* car = skin && cars ? cars->GetCarInfoAtId(skin->carId) : nullptr;
    if (!car) return nullptr;
    for (const auto& b : bonusBgs)
      if (b.resType == Menu::ResType::CarSkin && b.carType == car->carType) return &b;
    return nullptr;
  }
  if (resType != Menu::ResType::GameProgress) return nullptr;
  for (const auto& b : bonusBgs)
    if (b.resType == resType && b.subId == subId) return &b;
  return nullptr;
}

// Expects the shown number on both tracks. A level that needs 5 fuel costs 10 on the heroic track.
int32_t Seasones::LevelCost(int32_t shownLevel) const {
  auto* dm = DataManager::Instance();
  const CompaignReq* req =
      dm && dm->compainsReqDatabase ? dm->compainsReqDatabase->GetCompRequareAtLevel(kMain, shownLevel) : nullptr;
  const int32_t cost = req ? req->energy.elCount : 0;
  return IsHeroic() ? cost * 2 : cost;
}

void Seasones::ClickOnLevel(int32_t level) {
  // Done before anything else, since both the race start and the comparison with the last mission
  // use stored numbers.
  if (IsHeroic()) level += kHeroicBase;
  if (compainView) compainView->GoToRaceStart(compId, level);
  auto* last = dataCompain ? dataCompain->GetLastMission(compId, IsHeroic()) : nullptr;
  // The callback runs only for the track's last mission; a click on an earlier level just starts
  // the race.
  if (last && last->Level() == level && onClickOnLastLevel) onClickOnLastLevel();
  Menu::Analytics::Send("lobby_compaign_levelclick");
}

// Acts as a click on the last mission, but the callback comes before the race start and runs even
// when there is no mission to start. Level() is already a stored number, so no heroic base is
// added.
void Seasones::ClickOnContinueBtn() {
  if (onClickOnLastLevel) onClickOnLastLevel();
  auto* last = dataCompain ? dataCompain->GetLastMission(compId, IsHeroic()) : nullptr;
  if (last && compainView) compainView->GoToRaceStart(compId, last->Level());
  Menu::Analytics::Send("lobby_compaign_raduderaclick");
}

}  // namespace Menu::Compain
