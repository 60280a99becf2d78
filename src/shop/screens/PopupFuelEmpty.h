#pragma once
// The buy-fuel popup: the player buys fuel for gold a few times a day, the n-th purchase of the
// day taking the n-th rung of the fuel price ladder. It shows the next rung and buys it; once the
// day's purchases are used up it counts down to the server's midnight instead of the price.
#include <cstdint>
#include <memory>
#include <string>

#include "core/WidgetBinding.h"
#include "engine/core/Ref.h"
#include "ui/BaseView.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

class IData;
class PopupFuelEmptyOpenInfo;
class UIWaitServerMidnightBtn;

class PopupFuelEmpty : public BaseView {
 public:
  Menu::ViewType GetViewType() const override { return Menu::ViewType::PopupFuelEmpty; }
  /// Authored, besides the base's (paths): "txBtnPrice", "txBuysAvailable" (its text is the
  /// localisation key of the buys-left line, with a "{0}"), "waitBtn", "priceBlockGO", "benzCnt",
  /// "sphereCnt", "takeButton", "closeButton".
  void Configure(const engine::Json& values) override;
  void Init(Menu::UIManager* uiManager, DataManager* dataManager) override;
  /// Shows the next rung, or the midnight wait once the day's purchases are used up.
  void Open(OpenInfoPtr openInfo, ParentViewPtr parentView) override;
  /// Stops the countdown, closes, then runs the open-info's onClose.
  void Close(bool isPreviousOpen) override;

  void TakeClick();
  void ClickClose();
  /// The countdown reached midnight: the price block shows again.
  void OnFinishWait();
  void BuyFuelCallback(IData* model);

  /// The gold price of the rung shown.
  int32_t Price() const { return price; }
  /// Purchases left today as the popup shows them (never below 0).
  int32_t Left() const { return left; }
  bool IsWaiting() const { return waiting; }

 private:
  void BuyFuel();
  void EnterWait();

  engine::Ref<engine::Text> txBtnPrice, txBuysAvailable, benzCnt, sphereCnt;
  engine::Ref<UIWaitServerMidnightBtn> waitBtn;
  engine::Ref<engine::GameObject> priceBlockGO;
  int32_t price = 0;
  int32_t left = 0;
  bool waiting = false;
  std::shared_ptr<PopupFuelEmptyOpenInfo> oi;
  std::string buysAvailableCach;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
};
