#pragma once
// The lose screen: the race's car with its stars, a try-again that starts the same mission, a
// star-up offer (bought with gold through the market when the shards are short) and the way to
// the garage.
#include <memory>
#include <string>

#include "core/WidgetBinding.h"
#include "engine/core/Ref.h"
#include "modes/DataCompain.h"
#include "ui/BaseView.h"
#include "ui/FromRaceOpenInfo.h"

class CarInfo;
class IData;
namespace engine {
class Animator;
class GameObject;
class Image;
class Text;
}  // namespace engine
namespace Menu::Star {
class StarsUI;
}

namespace Menu::Reward {

class LooseRewardView : public BaseView {
 public:
  /// Authored values, besides the base's: paths "upgradeGO", "upgradeBtnGO", "upgradePriceGO",
  /// "upgreadePriceTxt", "upgradeTextGO", "carImage", "starsUI", "tryAgainButton",
  /// "garageButton", "closeButton" (each may be absent).
  void Configure(const engine::Json& values) override;
  Menu::ViewType GetViewType() const override { return Menu::ViewType::LooseReward; }
  void Init(Menu::UIManager* uiManager, DataManager* dataManager) override;
  /// Opened with the race's FromRaceOpenInfo: plays the lose sound, reports "loose_open", takes
  /// the mission's car and refreshes.
  void Open(OpenInfoPtr openInfo, ParentViewPtr parentView) override;
  /// Advances the fast-race tutorial, then closes as a view.
  void Close(bool isPreviousOpen) override;

  /// Redraws the car, its stars and the star-up offer with its price.
  void OnOpen();
  /// The fuel another try needs (campaign 8 only) against the player's fuel.
  void UpdateFuelCount();
  /// A new race of the same mission; on a heroic level with no try left, the buy-tries popup.
  void OnTryAgainClick();
  void OnUpgradeClick();
  /// The market's answer to the star-up purchase (or none).
  void OnClickUpgradeEnough(IData* answer);
  void StarsUpClick();
  void StarsUpResult(IData* answer);
  void GarageClick();
  /// Back along the chain, as the back key does (nothing while locked).
  void CloseClick();

  /// The fuel another try of that mission needs: campaign 8's fuel requirement of its visual
  /// level, doubled for a heroic level (above 1000); 0 for anything else.
  static int32_t FuelNeeded(int compId, int level, int visualLevel);
  /// The market id of the next star of a car: "STARS" + (stars + 1) + ":" + the car's id.
  static std::string StarsMarkerId(int32_t stars, int32_t carId);

  CarInfo* GetCarInfo() const { return carInfo; }
  bool IsEnoughFuel() const { return isEnoughFuel; }
  bool IsEnoughForUpgrade() const { return isEnoughForUpgrade; }
  int32_t Price() const { return price; }
  const std::string& MarkerId() const { return markerId; }
  int32_t FuelNeed() const { return fuelNeed_; }

 private:
  /// The race's heroic campaign level when it has no try left today; null otherwise.
  DataCompain::IMissionReadData* HeroicLevelWithoutTries(GaragePrepareMissionBase& mission) const;
  /// The buy-tries popup for that level; the screen is locked until it closes.
  void OpenBuyTries(DataCompain::IMissionReadData& level);

  engine::Ref<engine::GameObject> upgradeGO, upgradeBtnGO, upgradePriceGO, upgradeTextGO;
  engine::Ref<engine::Text> upgreadePriceTxt;
  engine::Ref<engine::Image> carImage;
  engine::Ref<Menu::Star::StarsUI> starsUI;
  engine::Ref<engine::Animator> animator;
  CarInfo* carInfo = nullptr;
  bool isEnoughFuel = false, isEnoughForUpgrade = false;
  int32_t price = 0;
  int32_t fuelNeed_ = 0;
  /// The gold before a purchase, given back when the market refuses it.
  int32_t goldBefore_ = 0;
  std::shared_ptr<FromRaceOpenInfo> fromRaceOI;
  std::string markerId;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
};

}  // namespace Menu::Reward
