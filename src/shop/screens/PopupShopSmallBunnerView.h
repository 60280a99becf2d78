#pragma once
// The small offer popup's purchase: one ingredient or shard offer bought in units (several for
// the offers that sell every ingredient, "ALLINGR"). The buy button checks the money (a player
// who is short is sent to the big offer popup for silver and gold, to the empty-currency popup
// for the rest), sends the purchase, and once the server has confirmed it takes the price
// locally, counts the shop's daily quests, grants the reward and closes after its take
// animation.
#include <cstdint>
#include <memory>

#include "core/UIWidgets.h"
#include "data/DataBase.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "shop/DataShop.h"
#include "ui/BaseView.h"
#include "ui/SharedPopupInfos.h"

namespace engine {
class Button;
class Slider;
class Text;
}  // namespace engine

class PopupShopSmallBunnerView : public BaseView {
 public:
  Menu::ViewType GetViewType() const override { return Menu::ViewType::PopupShopSmallBunner; }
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
  /// The close button: ignored while locked; closes without reopening the previous view.
  void CloseClick();

  engine::Ref<engine::Button> buyButton;
  engine::Ref<engine::Text> progressText;
  engine::Ref<engine::Slider> progressFillSlider;
  engine::Ref<TakeAnimationEffect> takeAnimEffect;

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
  void SetBuyInteractable(bool interactable);
  engine::Routine FillProgress(int32_t from, int32_t added);
};
