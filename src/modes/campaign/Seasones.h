#pragma once
// The campaign screen's level path: a horizontal row of level tiles for one track (regular or
// heroic) with banner tiles announcing the one-time rewards after the levels that give them. The
// path shows every level up to the open one, then locked levels up to the next one-time reward.
// Tiles are a small pool of template objects that the scroll recycles; this builds the tile data,
// fills a tile from its data and turns a tile click into a race start.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/WidgetBinding.h"
#include "data/CampaignTables.h"
#include "data/CarType.h"
#include "data/ResType.h"
#include "engine/core/Action.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "modes/DataCompain.h"
#include "modes/campaign/LevelPathScroll.h"

class CarDatabase;
namespace engine {
class Animator;
class GameObject;
class Gradient;
class Image;
class Text;
}  // namespace engine

namespace Menu::Compain {

class CompainView;
class CompaignOpenInfo;
class Seasones;

enum class LevelItemType : int32_t { Level = 0, Banner = 1 };
enum class LevelItemStatus : int32_t { Lock = 0, ChestLock = 1, Forward = 2, PassedSilver = 3, PassedGold = 4 };
std::string_view ToString(LevelItemStatus status);

/// One entry of the path.
class ItemData {
 public:
  virtual ~ItemData() = default;
  virtual LevelItemType ItemType() const = 0;
  virtual int32_t Level() const = 0;
};

class LevelItemData : public ItemData {
 public:
  LevelItemData(int32_t lvl, LevelItemStatus st, int32_t st_, bool chest, bool skin)
      : level(lvl), status(st), stars(st_), isChest(chest), isSkin(skin) {}
  LevelItemType ItemType() const override { return LevelItemType::Level; }
  int32_t Level() const override { return level; }
  /// The number shown, 1 to 360 on both tracks.
  int32_t level = 0;
  LevelItemStatus status = LevelItemStatus::Lock;
  int32_t stars = 0;
  /// The level carries a chest marker.
  bool isChest = false;
  /// The level gives a car skin.
  bool isSkin = false;
};

class BannerItemData : public ItemData {
 public:
  BannerItemData(int32_t lvl, LevelItemStatus st, const Menu::Static::CompaignLootOnce& row)
      : level(lvl), compaignLootOnce(row), status(st) {}
  LevelItemType ItemType() const override { return LevelItemType::Banner; }
  int32_t Level() const override { return level; }
  /// The shown number of the level it follows.
  int32_t level = 0;
  Menu::Static::CompaignLootOnce compaignLootOnce;
  /// The status of that level.
  LevelItemStatus status = LevelItemStatus::Lock;
};

using ItemDataPtr = std::shared_ptr<ItemData>;

/// The base of both tile kinds.
class SeasonItem : public engine::Component, public IScrollableItem {
 public:
  /// Authored: "itemType" ("Level" | "Banner").
  void Configure(const engine::Json& values) override;
  bool IsActive() const override { return isActive; }
  void UpdatePosition(engine::Vector2 pos) override;
  engine::RectTransform* GetRectTransform() const override { return rectTransform.Get(); }
  engine::Vector2 Position() const override;
  float Width() const override;
  virtual void UpdateData(const ItemData& data, bool isAnimate) = 0;
  virtual void Init(CarDatabase* cars, Seasones* path);
  /// Parks the tile at x = 1500 (keeping y) and shows or hides it.
  virtual void SetActive(bool active);
  LevelItemType GetItemType() const { return itemType; }

  /// Where a parked tile waits, out of every zone.
  static constexpr float kParkedX = 1500;

 protected:
  LevelItemType itemType = LevelItemType::Level;
  bool isActive = false;
  Seasones* seasones = nullptr;
  CarDatabase* carDatabase = nullptr;
  engine::Ref<engine::RectTransform> rectTransform;
};

class LevelItem : public SeasonItem {
 public:
  /// Authored, besides "itemType": paths "bgImage", "cup", "bigLockBg", "chestLock",
  /// "smallLockGO", "passedGoldGO", "passedSilverGO", "skinGO", "benzCountTxt", "levelNum",
  /// "carTypeIcon" (an Image), "button"; colours "enoughColor", "notEnoughColor".
  void Configure(const engine::Json& values) override;
  void Init(CarDatabase* cars, Seasones* path) override;
  void UpdateData(const ItemData& data, bool isAnimate) override;
  void SetActive(bool active) override;
  /// The fuel text for the player's fuel against the level's cost.
  void UpdateBenz(int fuel);
  /// Plays "OpenStatus" on a Forward tile, "ChangeStatus" on a PassedGold tile, only when the
  /// tile was filled with animation on.
  void Animate();
  /// Starts the level unless it is locked.
  void OnClick();

  LevelItemStatus GetStatus() const { return status; }
  int32_t GetLevel() const { return level; }
  /// The fuel the level costs (doubled on the heroic track).
  int32_t Cost() const { return cost_; }

 protected:
  void OnDestroy() override;

 private:
  void Follow(bool on);
  engine::Ref<engine::Image> bgImage, cup, bigLockBg, chestLock, carTypeIcon;
  engine::Ref<engine::GameObject> smallLockGO, passedGoldGO, passedSilverGO, skinGO;
  engine::Ref<engine::Text> benzCountTxt, levelNum;
  engine::Color enoughColor{1, 1, 1, 1}, notEnoughColor{1, 0.25f, 0.2f, 1}, cupColor{1, 1, 1, 1};
  engine::Ref<engine::Animator> animator;
  int32_t level = 0;
  LevelItemStatus status = LevelItemStatus::Lock;
  int32_t stars = 0;
  bool isChest = false, isSkin = false;
  std::string levelLocalize;
  bool isAnimate = false;
  int32_t cost_ = 0;
  bool following_ = false;
  engine::Action<int> onFuel_;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
};

class BannerItem : public SeasonItem {
 public:
  /// Authored, besides "itemType": paths "bgIm", "titleIm", "carImg", "newLablImg", "faderImg";
  /// "grayscale" (the tint a passed level's banner is drawn with).
  void Configure(const engine::Json& values) override;
  void Init(CarDatabase* cars, Seasones* path) override;
  void UpdateData(const ItemData& data, bool isAnimate) override;

  bool IsGrey() const { return grey_; }
  bool HasTitle() const { return hasTitle_; }

 private:
  engine::Ref<engine::Image> bgIm, titleIm, carImg, newLablImg, faderImg;
  engine::Ref<engine::Gradient> faderGradient;
  engine::Color grayscale{0.45f, 0.45f, 0.45f, 1};
  engine::Ref<engine::Animator> animator;
  LevelItemStatus status = LevelItemStatus::Lock;
  std::string defaultBg_;
  bool grey_ = false, hasTitle_ = false;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
};

class Seasones : public engine::Component, public IScrollSource {
 public:
  enum class Cups : int32_t { Metal = 0, Silver = 1, Gold = 2 };

  /// A banner's pictures for one reward kind.
  struct BonusItemBgs {
    Menu::ResType resType = Menu::ResType::GameProgress;
    int32_t subId = 0;
    /// The car pictured on a progress banner.
    int32_t carId = 0;
    /// The car class a skin banner stands for.
    Menu::CarType carType = Menu::CarType::Non;
    engine::Color faderColor{1, 1, 1, 1};
    std::string bgSpr, titleSpr;
  };

  /// Authored: "bgsNormalMode", "bgsHeroicMode" (pictures by LevelItemStatus), "cups" (by Cups),
  /// "seasonBgHeroicNormal" (regular, heroic), "bonusBgs" (rows {"resType", "subId", "carId",
  /// "carType", "faderColor", "bgSpr", "titleSpr"}), "levelItems" (paths of the pooled tiles),
  /// "bgSeasons" (path of the background image), "scrollItems" (path of the scroll).
  void Configure(const engine::Json& values) override;

  void Init(CompainView* view, std::function<void()> onClickOnLastLevel);
  void Open(int32_t compId, SeasonMode mode, std::shared_ptr<CompaignOpenInfo> openInfo);
  void Close() {}
  SeasonMode GetSeasonMode() const { return seasonMode; }
  int32_t GetCompaignId() const { return compId; }
  bool IsViewLock() const;

  // --- IScrollSource
  int DataItemsMaxCnt() const override { return static_cast<int>(dataItems.size()); }
  IScrollableItem* PullItemAtIndex(int index) override;
  void PushItem(IScrollableItem* item) override;

  const std::string& GetItemBgSprite(LevelItemStatus status) const;
  const std::string& GetCupSprite(Cups cupType) const;
  /// The banner pictures of a reward kind; null for kinds without a row.
  const BonusItemBgs* GetBonusItemBgs(Menu::ResType resType, int32_t subId) const;
  void ClickOnLevel(int32_t level);
  void ClickOnContinueBtn();

  /// The tile data of a track: entries are the track's levels played or open (stored numbers),
  /// table the one-time rewards in table order. Never longer than the track's 360 levels.
  static std::vector<ItemDataPtr> BuildItemData(const std::vector<DataCompain::IMissionReadData*>& entries,
                                                CompaignLootOnceDatabase& table, bool heroic);

  const std::vector<ItemDataPtr>& DataItems() const { return dataItems; }
  Scroll* GetScroll() const { return scrollItems.Get(); }
  const std::vector<engine::Ref<SeasonItem>>& Pool() const { return levelItems; }
  bool IsHeroic() const { return seasonMode == SeasonMode::Heroic; }
  /// The fuel cost of a shown level number on this track: campaign 8's requirement, doubled on
  /// the heroic track (0 without a row).
  int32_t LevelCost(int32_t shownLevel) const;

 private:
  void UpdateLevelData();

  std::vector<std::string> bgsNormalMode, bgsHeroicMode, cups, seasonBgHeroicNormal;
  std::vector<BonusItemBgs> bonusBgs;
  std::vector<engine::Ref<SeasonItem>> levelItems;
  engine::Ref<engine::Image> bgSeasons;
  engine::Ref<Scroll> scrollItems;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};

  CompainView* compainView = nullptr;
  std::shared_ptr<CompaignOpenInfo> compaignOpenInfo;
  DataCompain* dataCompain = nullptr;
  std::vector<ItemDataPtr> dataItems;
  SeasonMode seasonMode = SeasonMode::Regular;
  int32_t compId = DataCompain::kMainCampaign;
  std::function<void()> onClickOnLastLevel;
};

}  // namespace Menu::Compain
