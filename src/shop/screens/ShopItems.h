#pragma once
// The shop's offer tiles: one class per presentation mod of the static shop table (1 to 12, and
// -1 for an ingredient or shard offer without a mod). A tile shows the offer's contents and price,
// counts down to the end of a timed offer and hides itself once it ends, and opens the big offer
// popup (the small one for mod -1) on a click; the popup calls the tile back after a purchase.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/SafeAction.h"
#include "core/WidgetBinding.h"
#include "data/CarType.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "shop/DataShop.h"
#include "shop/screens/ShopText.h"

class BaseView;
class DataManager;
class ShopTabPanel;
class CarInfo;

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace Menu {
class Price;
namespace Star {
class StarsUI;
}
}  // namespace Menu

namespace Menu::Shop {

/// What a tile shows of an offer, for the screens that borrow a tile's look.
struct ShopItemInfo {
  std::string title;
  std::string shardIcon, currencyIcon;
  /// -1: none.
  float price = -1, discountPrice = -1;
  std::string sprite, background;
  Static::Proposal proposal;
};

/// One sub-mod entry of the currency tiles (mod 1) and of the banners: a localisation key, the
/// object that shows its big icon, whether it is marked best.
struct OneModItemInfo {
  std::string title;
  std::string bigIcon;
  bool isBest = false;
};
using TwoModItemInfo = OneModItemInfo;

/// A chest look chosen by car type (mod 8).
struct EightModChestType {
  CarType carType = CarType::Non;
  std::string chestSprite, itemBG;
  std::string titleLocale;
};

class ShopItemBase : public engine::Component {
 public:
  /// Authored parts, all optional: "redAlert", "price", "button" (the tile's click), "title",
  /// "icon", "background", "count", "timer", "shardIcon", "carIcon", "starsUI", "description" and
  /// the blocks the variants use ("highlight", "x2Block", "crossedBlock", "crossedCount",
  /// "plainBlock", "plainCount", "bestBlock", "simpleBlock", "smallChest", "bigChest", "gift9",
  /// "gift25", "timerBlock", "buttonText", "fade", "buyButton", "greenAlert", "tierPlate",
  /// "tierText", "statsBlock", "statsIcon", "statsCount").
  void Configure(const engine::Json& values) override;

  /// The mod the tile shows.
  virtual int32_t GetModId() const = 0;
  /// Binds the offer and returns its display record.
  virtual ShopItemInfo GetInfo(std::shared_ptr<ShopProduct> offer);
  virtual void Init(ShopTabPanel* panel, BaseView* shop, DataManager* data);
  /// Stores the offer, shows its price, then SetEnabled.
  virtual void SetDataItem(std::shared_ptr<ShopProduct> offer);
  /// Opens the big offer popup with the offer and this tile's reactions.
  virtual void TakeClick();
  /// After a purchase made from this tile's popup.
  virtual void OnBuyCallback() {}
  virtual void OnCloseCallback() {}
  /// Stores the flag and shows or hides the tile.
  virtual void SetActive(bool active);
  /// isEnabled = the offer is not disabled for good (offers without options stay enabled).
  virtual void SetEnabled();
  /// 1 while the red badge is shown, else 0.
  virtual int GetRedAlert() const;

  void ShowRedAlert(bool show);
  std::string GetMarketId() const;
  std::shared_ptr<ShopProduct> GetShopProduct() const { return shopProduct; }
  void SetDataItem(std::shared_ptr<ShopProduct> offer, BaseView* view);
  bool IsActive() const { return isActive; }
  bool IsEnabled() const { return isEnabled; }

 protected:
  void Awake() override;
  /// The tab panel rebuilds its tiles.
  void RefreshTab();
  /// Opens the big offer popup; the shop's back link as its parent when asked.
  void OpenBigPopup(std::function<void()> onBuy, std::shared_ptr<void> param, bool overShop, bool sound);

  engine::Ref<engine::GameObject> redAlert;
  engine::Ref<Menu::Price> price;
  engine::Ref<ShopTabPanel> shopTabPanel;
  bool isActive = false;
  std::shared_ptr<ShopProduct> shopProduct;
  bool isEnabled = true;
  engine::Ref<BaseView> parentBaseView;
  ShopItemInfo shopItemInfo;
  engine::Ref<DataManager> dataManager;

  // Parts the variants fill.
  engine::Ref<engine::Text> title, count, timer, description, buttonText, tierText, statsCount;
  engine::Ref<engine::Image> icon, background, shardIcon, carIcon, statsIcon, tierPlate;
  engine::Ref<engine::GameObject> highlight, x2Block, crossedBlock, plainBlock, bestBlock, simpleBlock, smallChest,
      bigChest, gift9, gift25, timerBlock, fade, buyButton, greenAlert, statsBlock;
  engine::Ref<engine::Text> crossedCount, plainCount;
  engine::Ref<Menu::Star::StarsUI> starsUI;

 private:
  static const WidgetTable kWidgets;
  WidgetBinding widgets_{kWidgets};
};

/// A tile that counts down to its offer's end while enabled and hides itself once it ends.
class TimedShopItem : public ShopItemBase {
 public:
  void SetDataItem(std::shared_ptr<ShopProduct> offer) override;
  /// Hides the tile once the end time has passed, else writes the countdown.
  virtual void Tick();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  bool Ended() const;

 private:
  TimerTick tick_;
};

/// The car-shard tiles (mods 3 to 6): the car named by the offer's sub-mod.
class ModItemCarExtention : public TimedShopItem {
 public:
  /// The car's name, large icon and shard icon, the price in its currency's icon.
  ShopItemInfo GetInfo(std::shared_ptr<ShopProduct> offer) override;
  void SetDataItem(std::shared_ptr<ShopProduct> offer) override;

 protected:
  CarInfo* Car() const;
  /// The car stats block: the shard icon and the first element's count.
  void FillStats();
};

/// Currency packs: the sub-mod's entry, the count, and the doubled first purchase.
class OneModBigItem : public ShopItemBase {
 public:
  void Configure(const engine::Json& values) override;
  int32_t GetModId() const override { return 1; }
  void SetDataItem(std::shared_ptr<ShopProduct> offer) override;
  void OnBuyCallback() override { Redraw(); }

  std::vector<OneModItemInfo> itemInfos;

 private:
  void Redraw();
};

/// Packs of other kinds: the sub-mod's entry and the count.
class TwoModBigItem : public ShopItemBase {
 public:
  void Configure(const engine::Json& values) override;
  int32_t GetModId() const override { return 2; }
  void SetDataItem(std::shared_ptr<ShopProduct> offer) override;

  std::vector<TwoModItemInfo> itemInfos;
};

class ThreeModBigItem : public ModItemCarExtention {
 public:
  int32_t GetModId() const override { return 3; }
  void SetDataItem(std::shared_ptr<ShopProduct> offer) override;
  void OnBuyCallback() override { RefreshTab(); }
};

/// A one-time car offer: hidden once bought.
class FourModBigItem : public ModItemCarExtention {
 public:
  int32_t GetModId() const override { return 4; }
  void SetDataItem(std::shared_ptr<ShopProduct> offer) override;
  void SetActive(bool active) override;
  void OnBuyCallback() override { SetActive(false); }
};

/// Shard ranges: "from N1 to N2".
class FiveModBigItem : public ModItemCarExtention {
 public:
  int32_t GetModId() const override { return 5; }
  void SetDataItem(std::shared_ptr<ShopProduct> offer) override;

 protected:
  virtual int32_t RangeFrom() const { return 8; }
};

class SixModBigItem : public FiveModBigItem {
 public:
  int32_t GetModId() const override { return 6; }

 protected:
  int32_t RangeFrom() const override { return 5; }
};

/// Chests of shards, small (sub-mod 1) or big (sub-mod 2).
class SevenModBigItem : public ShopItemBase {
 public:
  int32_t GetModId() const override { return 7; }
  ShopItemInfo GetInfo(std::shared_ptr<ShopProduct> offer) override;
  void SetDataItem(std::shared_ptr<ShopProduct> offer) override;
};

/// A timed chest whose look follows the car type of its first shard.
class EightModBigItem : public TimedShopItem {
 public:
  void Configure(const engine::Json& values) override;
  int32_t GetModId() const override { return 8; }
  ShopItemInfo GetInfo(std::shared_ptr<ShopProduct> offer) override;
  void SetDataItem(std::shared_ptr<ShopProduct> offer) override;
  void SetActive(bool active) override;
  void TakeClick() override;
  void OnBuyCallback() override { RefreshTab(); }
  /// The chest type of the offer's first shard's car (sand without a shard); null when the tile
  /// has no type for it.
  const EightModChestType* ChosenType() const;

  std::vector<EightModChestType> chestTypes;
};

/// A timed chest with its countdown.
class NineModBigItem : public TimedShopItem {
 public:
  int32_t GetModId() const override { return 9; }
  ShopItemInfo GetInfo(std::shared_ptr<ShopProduct> offer) override;
  void SetDataItem(std::shared_ptr<ShopProduct> offer) override;
  void SetActive(bool active) override;
  void OnBuyCallback() override { RefreshTab(); }
};

/// A car: its large icon and the price.
class TenModBigItem : public ShopItemBase {
 public:
  int32_t GetModId() const override { return 10; }
  void SetDataItem(std::shared_ptr<ShopProduct> offer) override;
};

/// A level gift: the level-9 gift (sub-mod 1) or the level-25 gift.
class ElevenModBigItem : public ShopItemBase {
 public:
  int32_t GetModId() const override { return 11; }
  ShopItemInfo GetInfo(std::shared_ptr<ShopProduct> offer) override;
  void SetDataItem(std::shared_ptr<ShopProduct> offer) override;
  void OnBuyCallback() override { RefreshTab(); }
};

/// The free daily collect: collects left, a countdown to the next one, then "free" and the badge.
class TwelveModBigItem : public ShopItemBase {
 public:
  int32_t GetModId() const override { return 12; }
  ShopItemInfo GetInfo(std::shared_ptr<ShopProduct> offer) override;
  void SetDataItem(std::shared_ptr<ShopProduct> offer) override;
  void SetActive(bool active) override;
  void TakeClick() override;
  /// Not ready any more, one more collect taken, the tab rebuilt.
  void OnBuyCallback() override;
  void Tick();
  bool IsReady() const { return isReady_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void UpdateState();
  bool isReady_ = false;
  TimerTick tick_;
};

/// An ingredient or shard offer without a mod: opens the small offer popup.
class SmallItem : public ShopItemBase {
 public:
  int32_t GetModId() const override { return -1; }
  void SetDataItem(std::shared_ptr<ShopProduct> offer) override;
  void SetEnabled() override;
  void SetActive(bool) override {}
  void TakeClick() override;
  void OnBuyCallback() override;
};

/// The currency's icon of the resource table ("" without one).
std::string CurrencyIcon(CurrencyType currency);
/// The offer's first reward element, or null.
const LootElement* FirstElement(const ShopProduct& offer);

}  // namespace Menu::Shop
