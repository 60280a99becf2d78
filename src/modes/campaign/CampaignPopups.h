#pragma once
// The campaign's two purchase popups. The instant-race popup finishes a level already won with the
// gold cup without driving, as many times as the player picks and can afford (one powder, the
// level's fuel and, on a heroic level, one try per race). The buy-tries popup buys back today's
// tries of a heroic level or of the tournament for gold, along the day's price table, and counts
// down to the record's reset once the day's purchases are used up.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/WidgetBinding.h"
#include "data/ResType.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "modes/DataCompain.h"
#include "ui/BaseView.h"
#include "ui/ModePopupInfos.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

class IData;
class UISlider;
class UIWaitServerMidnightBtn;

class PopupInstantlyRace : public BaseView {
 public:
  Menu::ViewType GetViewType() const override { return Menu::ViewType::PopupInstantlyRace; }
  /// Authored, besides the base's (paths): "slider", "powderPriceTxt", "fuelPriceTxt",
  /// "btnTitleTxt" (its text is the title's localisation key), "confirmButton", "closeButton".
  void Configure(const engine::Json& values) override;
  /// Remembers the price texts' colours and the button title's key.
  void Init(Menu::UIManager* uiManager, DataManager* dataManager) override;
  /// Needs a PopupInstantlyRaceOpenInfo with a mission.
  void Open(OpenInfoPtr openInfo, ParentViewPtr parentView) override;
  /// Ignored while locked; otherwise the open-info's close action, then the base close.
  void Close(bool isPreviousOpen) override;
  /// After a window over the popup closed: the view under the popup refreshes too.
  void TakeBackControl() override;

  /// The affordable count: the slider from 1 to it, or, with nothing affordable, the slider
  /// hidden, the amounts held in red where short and the button buying fuel.
  void UpdateValues();
  void OnSliderValueChange(int value);
  void SetPossibleInstantlyCount(int value);
  void OnClick();
  void InstantlyRace(int count);
  void RaceAutoFinishCallback(IData* model);
  void CloseClick();

  bool IsEnoughRes() const { return isEnoughRes; }
  int32_t MaxCount() const { return maxCount; }
  int32_t ReqEnergyCount() const { return reqEnergyCount; }

 private:
  engine::Ref<UISlider> slider;
  engine::Ref<engine::Text> powderPriceTxt, fuelPriceTxt, btnTitleTxt;
  DataCompain::IMissionReadData* mission = nullptr;
  std::function<void()> onInstRaceCallback, onCloseCallback;
  Menu::ResType energyType = Menu::ResType::Benzin;
  int32_t reqEnergyCount = 0;
  int32_t maxCount = 0;
  bool isEnoughRes = false;
  /// The button title's localisation key, as the template holds it.
  std::string btnTitleTxtBuffer;
  engine::Color powderPriceTxtColor, fuelPriceTxtColor;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
};

namespace Menu::PopupTryReset {

class PopupMissionHeroTryReset : public BaseView {
 public:
  ViewType GetViewType() const override { return ViewType::PopupMissionHeroTryReset; }
  /// Authored, besides the base's (paths): "priceText", "availableText", "priceBlock", "buyBtn",
  /// "waitBtn", "closeButton".
  void Configure(const engine::Json& values) override;
  void Init(UIManager* uiManager, DataManager* dataManager) override;
  /// Needs a PopupMissionHeroTryResetOpenInfo with a tries record.
  void Open(OpenInfoPtr openInfo, ParentViewPtr parentView) override;
  /// Ignored while locked; otherwise stops the countdown, closes, then the open-info's onClose.
  void Close(bool isPreviousOpen) override;
  /// The closing animation has ended: the popup hides (it is closed already).
  void CloseAnimationCallback() override;

  /// The price of the next purchase and the purchases left, or the countdown to the record's
  /// reset once none is left.
  void UpdateValues();
  void ResetClick();
  void OnResetCallback(IData* model);
  void CloseClick();

  int32_t PriceOfReset() const { return priceOfReset; }

 private:
  engine::Ref<engine::Text> priceText, availableText;
  engine::Ref<engine::GameObject> priceBlock, buyBtn;
  engine::Ref<UIWaitServerMidnightBtn> waitBtn;
  std::shared_ptr<PopupMissionHeroTryResetOpenInfo> tryInfo;
  int32_t priceOfReset = 0;
  static const WidgetTable kWidgets;
  WidgetBinding widgets_{kWidgets};
};

}  // namespace Menu::PopupTryReset
