#pragma once
// The base of the big offer popup's banners, one subclass per offer mod: it holds the offer the
// popup shows and buys it. A click checks the player's money (a player who is short is sent to
// an offer that sells the currency), sends the purchase, and once the server has confirmed it
// takes the price locally, grants the reward (or hands it to the chest-open popup), marks a
// one-time offer taken, counts the shop's daily quests and closes the popup.
#include <cstdint>
#include <functional>
#include <memory>

#include "core/UIWidgets.h"
#include "core/WidgetBinding.h"
#include "data/CarType.h"
#include "data/DataBase.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "shop/DataShop.h"
#include "ui/SharedPopupInfos.h"

class BaseView;

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace Menu {
class Price;
}

namespace Menu::Shop {

class BunnerVarientBase : public engine::Component {
 public:
  /// Authored parts, all optional: "title", "price", "buyBtn" (one unit), "buyX5Btn" (five
  /// units), "takeAnimationEffect", and the parts the variants fill: "icon", "count", "timer",
  /// "description", "carImage", "lightCarBack", "smallChest", "bigChest", "gift9", "gift25",
  /// "collectButton", "waitButton", "x2Block", "discountBlock", "realBlock", "discountPrice",
  /// "crossedPrice", "realPrice", "statsBlock", "statsIcon", "statsCount".
  void Configure(const engine::Json& values) override;
  /// The offer mod this banner shows.
  virtual int32_t GetModId() const = 0;
  /// The offer's static row (an empty row without an offer).
  virtual const Static::Proposal& GetProposal() const;
  virtual void Init() {}
  /// The variant's own display step; nothing here.
  virtual void Open() {}
  /// The common opening: the offer, its callback and its take effect (unless the banner has
  /// its own) from the open-info, the popup's close action and the popup itself; the price
  /// widget, when there is one, shows the offer's price. Then the variant's own step.
  virtual void Open(std::shared_ptr<ShopBigBunnerOpenInfo> info, std::function<void(bool)> close, BaseView* popup);
  virtual void Close() {}
  /// The buy button (one unit) and the five-units button: nothing while the popup's buttons are
  /// locked or a purchase is under way; otherwise the buttons lock and the purchase starts.
  virtual void OnBuyClick();
  virtual void OnBuyX5Click();
  /// Buys count units: the money check, then the purchase request.
  virtual void Buy(int32_t count);
  /// Whether the reward goes through the chest-open popup.
  virtual bool IsShowOpenChestAnimation() const { return false; }
  virtual CarType GetChestCarType() const { return CarType::Non; }
  /// The purchase answer (a DataShopBuy): a refusal unlocks the popup for another try; after a
  /// purchase not confirmed the popup shows the offer again as the server holds it, once its
  /// money, stock and market are loaded again; a confirmation is mirrored locally and closes the
  /// popup.
  virtual void OnBuyCallback(IData* answer);
  /// Closes the popup (reopening what it was opened over), unless a purchase is under way.
  void LocalClose();

  engine::Ref<engine::Text> title;
  /// May be absent.
  engine::Ref<Menu::Price> price;
  engine::Ref<engine::Button> buyBtn;
  /// The fly-to effect played after a purchase (may be absent).
  engine::Ref<TakeAnimationEffect> takeAnimationEffect;
  std::function<void()> onBuyCallback;
  /// Closes the big popup; true reopens the view it was opened over.
  std::function<void(bool)> closeCallback;
  /// A purchase is under way.
  bool isBought = false;
  std::shared_ptr<ShopProduct> shopProduct;
  /// Units of the purchase under way.
  int32_t buyCount = 0;
  std::shared_ptr<void> param;
  engine::Ref<BaseView> bigBunnerView;

 protected:
  void Awake() override;
  engine::Ref<engine::Text> count, timer, description, statsCount;
  engine::Ref<engine::Image> icon, carImage, statsIcon;
  engine::Ref<engine::GameObject> lightCarBack, smallChest, bigChest, gift9, gift25, collectButton, waitButton, x2Block,
      discountBlock, realBlock, statsBlock;
  engine::Ref<Menu::Price> discountPrice, crossedPrice, realPrice;
  engine::Ref<engine::Button> buyX5Btn;

 private:
  void Click(int32_t count);
  /// Not enough money: the big popup again, over what it was opened over, with an offer of the
  /// currency (or the currency and amount to search for).
  void OpenCurrencyOffer();
  /// After a purchase not confirmed, with the server's market in: an open shop builds its tiles
  /// again, and the popup opens again with the market's offer of this market id (closing when
  /// that is taken for good or gone).
  void ShowServersOffer();
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
};

}  // namespace Menu::Shop
