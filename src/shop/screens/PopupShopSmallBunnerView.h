#pragma once
// The small offer popup's purchase: one ingredient or shard offer bought in units (several for
// the offers that sell every ingredient, "ALLINGR"). The buy button checks the money (a player
// who is short is sent to the big offer popup for silver and gold, to the empty-currency popup
// for the rest), sends the purchase, and once the server has confirmed it takes the price
// locally, counts the shop's daily quests, grants the reward and closes after its take
// animation.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/UIWidgets.h"
#include "core/WidgetBinding.h"
#include "data/DataBase.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "shop/DataShop.h"
#include "ui/BaseView.h"
#include "ui/SharedPopupInfos.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Slider;
class Text;
}  // namespace engine

class CarInfo;
class ThingItem;

/// One car that still needs the ingredient: its picture and have/need.
class ShopCarItem : public engine::Component {
 public:
  /// Authored: "countTxt", "carImage" (paths).
  void Configure(const engine::Json& values) override;
  void Init(const CarInfo& car, int32_t have, int32_t need);
  int32_t CarId() const { return carId_; }
  std::string CountText() const;

 private:
  engine::Ref<engine::Text> countTxt;
  engine::Ref<engine::Image> carImage;
  int32_t carId_ = 0;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
};

class PopupShopSmallBunnerView : public BaseView {
 public:
  Menu::ViewType GetViewType() const override { return Menu::ViewType::PopupShopSmallBunner; }
  /// Authored, besides the base's: "goldTopPanel", "silverTopPanel", "marathonTopPanel",
  /// "shardsBlock", "mainThingItem", "priceBlockGO", "currencyImage", "price", "haveGO",
  /// "haveCountTxt", "shardProgressGO", "progressText", "progressFillSlider", "shardIcon",
  /// "carNameTxt" (the shards' car by name), "whomBlock", "carsRoot", "buyButton", "uiSlider",
  /// "takeAnimEffect", "closeButton" (paths)
  /// and "shopCarItemPrefab" (path of the car row template, kept inactive under the popup).
  void Configure(const engine::Json& values) override;
  /// Remembers the popup's canvas and its sorting order, then initialises as a view.
  void Init(Menu::UIManager* uiManager, DataManager* dataManager) override;
  /// Needs a Menu::Shop::ShopSmallBunnerOpenInfo: one unit chosen, the offer's price as the unit
  /// price, the buy button shown (and usable) only with an offer.
  void Open(OpenInfoPtr openInfo, ParentViewPtr parentView) override;
  /// Reports the close, runs the open-info's close action, closes as a view.
  void Close(bool isPreviousOpen) override;

  /// The slider: units to buy.
  void OnSliderChange(int32_t units);
  /// The buy button.
  void TakeClick();
  /// The purchase answer (a DataShopBuy).
  void BuyCallback(IData* answer);
  /// After a purchase not confirmed, once the server's money, stock and market are in: an open
  /// shop builds its tiles again, and the popup shows the market's state of the offer with the
  /// player's stock and the cars that need it, the buy button usable (it closes when the offer
  /// is taken for good).
  void AfterReload();
  /// The close button: ignored while locked; closes without reopening the previous view.
  void CloseClick();

  engine::Ref<engine::GameObject> goldTopPanel, silverTopPanel, marathonTopPanel, shardsBlock, priceBlockGO, haveGO,
      shardProgressGO, whomBlock, carsRoot;
  engine::Ref<ThingItem> mainThingItem;
  engine::Ref<engine::Image> currencyImage, shardIcon;
  engine::Ref<engine::Text> price, haveCountTxt, carNameTxt;
  engine::Ref<ShopCarItem> shopCarItemPrefab;
  engine::Ref<UISlider> uiSlider;
  engine::Ref<engine::Button> buyButton;
  engine::Ref<engine::Text> progressText;
  engine::Ref<engine::Slider> progressFillSlider;
  engine::Ref<TakeAnimationEffect> takeAnimEffect;
  std::vector<engine::Ref<ShopCarItem>> shopCarItems;
  std::vector<engine::Ref<engine::GameObject>> effectGo;

  std::shared_ptr<Menu::Shop::ShopProduct> shopProduct;
  std::shared_ptr<Menu::Shop::ShopSmallBunnerOpenInfo> bunnerOpenInfo;
  /// The price of one unit.
  int32_t elementPrice = 0;
  /// Shards the offer's car needs for its next star (0 when the offer sells no shards).
  int32_t needShardsToUp = 0;
  /// Seconds.
  float progressBarFillTime = 0.7f;
  /// The player's amount of the price currency after the purchase, computed before it.
  int32_t moneyCount = 0;
  /// Units chosen.
  int32_t buyCnt = 1;

 private:
  /// The whole content of the offer (or of the element without one), one unit chosen.
  void ShowOffer();
  void ShowElement(const Menu::LootElement& element);
  void ListCars(int32_t ingredientId);
  engine::Ref<engine::Canvas> canvas;
  int initSortingOrder = 0;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
  void SetBuyInteractable(bool interactable);
  engine::Routine FillProgress(int32_t from, int32_t added);
};
