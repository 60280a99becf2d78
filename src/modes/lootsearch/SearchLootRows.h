#pragma once
// The loot search's rows: one kind per place the sought resource comes from. A campaign row races
// its level (or finishes it instantly, or buys heroic tries), an event row leads to the events
// screen, a shop row opens its offer's purchase popup. Every row reports the order value the
// screen sorts by (SearchLootOrder.h holds the rules apart from the widgets).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/WidgetBinding.h"
#include "data/Loot.h"
#include "engine/core/Component.h"
#include "engine/core/Json.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "modes/DataCompain.h"
#include "modes/DataEvents.h"
#include "modes/DataSearchLoot.h"
#include "modes/events/EventsView.h"
#include "modes/lootsearch/SearchLootOrder.h"
#include "shop/DataShop.h"

class DataManager;
class SearchLootView;
namespace engine {
class GameObject;
class Image;
class Text;
class RectTransform;
}  // namespace engine
namespace Menu {
class Price;
}
class WithSelectDynamicBlockThings;

namespace Menu::SearchIngr {

/// One row of the search (the component at the root of each row template).
class ISRBase : public engine::Component {
 public:
  bool isLock = false;

  /// What the row's way to the resource costs (counts 0: only the kinds).
  virtual std::vector<Menu::LootElement> GetRequireResources() = 0;
  virtual SearchItemType GetItemType() const = 0;
  virtual int32_t GetGlobalOrder() = 0;
  virtual void SetTitleItem(const std::string&) {}
  virtual void UpdateData() {}
  /// What the --state report says of the row (its kind, order and visible buttons).
  virtual engine::Json StateJson();
};

/// A campaign row's colours in one state.
struct SearchCompaignColorsStatus {
  engine::Color bgColor{1, 1, 1, 1}, titleColor{1, 1, 1, 1}, textColor{1, 1, 1, 1};
};

/// A campaign level whose reward holds the sought resource.
class CompainISRItem : public ISRBase {
 public:
  /// Authored: paths "noOpenBg", "openedNormalBg", "openedHeroicBg", "borderHeroicBg", "compNameBg",
  /// "compName", "seasonAndLevel", "lockGroup", "raceBtn", "instantlyBtn", "buyTriesBtn",
  /// "triesIcon" (list), "thingsBlock"; "colorsStatus" (three {"bgColor", "titleColor",
  /// "textColor"}: locked, open regular, open heroic), "triesColorsStatus" (used, left).
  void Configure(const engine::Json& values) override;
  void Init(Menu::ResType resType, int32_t resId, SearchLootView* view);
  /// mission may be null (no record: the row reads as not opened, with no buttons).
  void SetData(const Menu::SearchLoot::FindedLoot& findedLoot, DataCompain::IMissionReadData* mission);

  std::vector<Menu::LootElement> GetRequireResources() override;
  SearchItemType GetItemType() const override { return SearchItemType::Compaign; }
  int32_t GetGlobalOrder() override;
  void SetTitleItem(const std::string& name) override;
  void UpdateData() override;
  engine::Json StateJson() override;

  void ClickNormalRace();
  void ClickInstansyRace();
  void ClickBuytries();

  /// The player holds the level's fuel, and for an instant race some powder.
  static bool IsEnoughResources(int32_t compId, int32_t level, bool instant);

  int32_t compID = 0, level = 0;
  bool isHeroic = false;
  int32_t fuelNeeded = 0;
  CompaignIRSStatus Status() const { return status_; }

 private:
  SearchLootView* View() const;
  void OpenBuyFuel();
  static Menu::ResType FuelTypeOf(int32_t compId);

  Menu::ResType selectedResType = Menu::ResType::Ingredient;
  int32_t selectedResId = 0;
  engine::Ref<SearchLootView> searchView;
  DataCompain::IMissionReadData* mission = nullptr;
  Menu::SearchLoot::FindedLoot findedLoot;
  CompaignIRSStatus status_ = CompaignIRSStatus::NoOpen;

  engine::Ref<engine::Image> noOpenBg, openedNormalBg, openedHeroicBg, borderHeroicBg, compNameBg;
  engine::Ref<engine::Text> compName, seasonAndLevel;
  engine::Ref<engine::GameObject> lockGroup, raceBtn, instantlyBtn, buyTriesBtn;
  std::vector<engine::Ref<engine::Image>> triesIcon;
  engine::Ref<WithSelectDynamicBlockThings> thingsBlock;
  std::vector<SearchCompaignColorsStatus> colorsStatus;
  std::vector<engine::Color> triesColorsStatus;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
};

/// A shop offer that sells the sought resource.
class ShopSmallISRItem : public ISRBase {
 public:
  using ItemType = ShopItemKind;

  /// Authored: paths "fader", "bg", "resIcon", "shardsBgIcon", "shardsIcon", "carIcon", "nameTxt",
  /// "desc", "priceResCount", "setCount", "levelCount", "timerTime", "price", "priceResIcon",
  /// "priceShardsIcon", "timerGroup", "button" (the row, "." by default); sprites "resourceBgSp",
  /// "shardsBgSp", "shardsBlueBgSp", "shardsPurpleBgSp".
  void Configure(const engine::Json& values) override;
  void Init(SearchLootView* view, DataManager* dataManager);
  void SetData(std::shared_ptr<Menu::Shop::ShopProduct> offer);

  std::vector<Menu::LootElement> GetRequireResources() override;
  SearchItemType GetItemType() const override { return SearchItemType::ShopSmall; }
  int32_t GetGlobalOrder() override;
  void UpdateData() override;
  engine::Json StateJson() override;

  void TakeClick();
  void SetLock(bool locked) { isLock = locked; }
  void OnBuyCallback();
  void OnCloseCallback();

  /// Whether an offer gets a row: it has server options, is not disabled and is priced in one of
  /// the currencies the search shows.
  static bool IsShown(const Menu::Shop::ShopProduct& offer);
  ItemType GetShopItemType() const { return itemType; }
  const std::shared_ptr<Menu::Shop::ShopProduct>& Offer() const { return shopProduct; }

 private:
  SearchLootView* View() const;

  std::shared_ptr<Menu::Shop::ShopProduct> shopProduct;
  ItemType itemType = ItemType::Single;
  engine::Ref<SearchLootView> ingrView;
  DataManager* dataManager = nullptr;

  engine::Ref<engine::GameObject> fader, timerGroup;
  engine::Ref<engine::Image> bg, resIcon, shardsBgIcon, shardsIcon, carIcon, priceResIcon, priceShardsIcon;
  engine::Ref<engine::Text> nameTxt, desc, priceResCount, setCount, levelCount, timerTime;
  engine::Ref<Menu::Price> price;
  std::string resourceBgSp, shardsBgSp, shardsBlueBgSp, shardsPurpleBgSp;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
};

/// A big-offer row. Nothing in the search creates it: its offers all fit the small row.
class ShopBigISRItem : public ISRBase {
 public:
  /// Authored: paths "price", "nameBanner", "buttonText", "discountGO", "button" ("." by default).
  void Configure(const engine::Json& values) override;
  void Init(std::shared_ptr<Menu::Shop::ShopProduct> offer, SearchLootView* view);

  std::vector<Menu::LootElement> GetRequireResources() override;
  SearchItemType GetItemType() const override { return SearchItemType::ShopSmall; }
  int32_t GetGlobalOrder() override;
  void TakeClick();

 private:
  std::shared_ptr<Menu::Shop::ShopProduct> shopProduct;
  engine::Ref<SearchLootView> searchLootView;
  engine::Ref<Menu::Price> price;
  engine::Ref<engine::Text> nameBanner, buttonText;
  engine::Ref<engine::GameObject> discountGO;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
};

/// A row's label and icon of one resource; it has no behaviour.
class ISRIngr : public engine::Component {
 public:
  void Configure(const engine::Json& values) override;

 private:
  engine::Ref<engine::Image> icon;
  engine::Ref<engine::Text> count;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
};

/// Stretches one part of a row over what another leaves of the whole width.
class SizeSetter : public engine::Component {
 public:
  /// Authored: paths "targetTransform", "allWidthTransform", "otherTransform"; "shift".
  void Configure(const engine::Json& values) override;

 protected:
  void Start() override;

 private:
  engine::Ref<engine::RectTransform> targetTransform, allWidthTransform, otherTransform;
  float shift = 0;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
};

}  // namespace Menu::SearchIngr

/// An event that gives the sought resource.
class EventISRItem : public Menu::SearchIngr::ISRBase {
 public:
  /// Authored: paths "activeTitleTxt", "unactiveTitleTxt", "activeBGGO", "unactiveBGGO",
  /// "activeElemetnsGO", "unactiveElemetnsGO", "eventMainImage", "eventTimer", "button" (the row,
  /// "." by default), "infoButton".
  void Configure(const engine::Json& values) override;
  void Init(EventDataPtr event, SearchLootView* view);
  void SetState(Menu::Events::EventTimeState state);
  void OnClickEventItem();
  void OnInfoClick();
  void SetLock(bool locked) { isLock = locked; }

  std::vector<Menu::LootElement> GetRequireResources() override { return {}; }
  Menu::SearchIngr::SearchItemType GetItemType() const override { return Menu::SearchIngr::SearchItemType::Event; }
  int32_t GetGlobalOrder() override { return Menu::SearchIngr::kEventOrder; }
  engine::Json StateJson() override;

  const EventDataPtr& GetEventData() const { return eventData; }

 private:
  std::optional<Menu::Static::EvStatic> eventStatic;
  EventDataPtr eventData;
  engine::Ref<SearchLootView> searchLootView;
  std::string eventTitleTxt;
  Menu::Events::EventTimeState state_ = Menu::Events::EventTimeState::none;

  engine::Ref<engine::Text> activeTitleTxt, unactiveTitleTxt;
  engine::Ref<engine::GameObject> activeBGGO, unactiveBGGO, activeElemetnsGO, unactiveElemetnsGO;
  engine::Ref<engine::Image> eventMainImage;
  engine::Ref<Menu::Events::EventTimer> eventTimer;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
};
