#pragma once
// The select-car screen: where the player picks the car for a race. A mode screen opens it with
// its mission object; the screen shows the accepted owned cars in the carousel, checks the entry
// cost, writes the chosen car into the mission and lets it start the race. Without a mission it
// chooses a car for another purpose and hands the id to a callback.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/WidgetBinding.h"
#include "data/ResType.h"
#include "engine/core/Action.h"
#include "engine/core/Math.h"
#include "garage/screens/SCCars.h"
#include "modes/DataCompain.h"
#include "race/missions/GaragePrepareMissionBase.h"
#include "ui/BaseView.h"
#include "ui/IOpenInfo.h"

namespace Menu::Race {
class CompainGPM;
}
namespace Menu::Garage {
class MarathonGPM;
}
class EventGPM;
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace Menu::SelectCar {

/// The carousel position an opener keeps between openings.
class SelectedCar {
 public:
  /// -1: none chosen yet.
  int32_t selectedCarId = -1;
  int32_t hoveredCarIndex = 0;
};

/// A car choice without a race.
class SelectCar {
 public:
  /// Non: any class.
  Menu::CarType carType = Menu::CarType::Non;
  std::function<void(int carId)> selectCarCallback;
  /// When the player backs out.
  std::function<void()> onCloseCallback;
};

class SCOpenInfo : public IOpenInfo {
 public:
  /// The mission that will start the race; null in car-choice mode.
  std::shared_ptr<GaragePrepareMissionBase> SCPM;
  /// Created by the screen when null, and stored back here.
  std::shared_ptr<SelectedCar> selectedCar;
  std::shared_ptr<SelectCar> selectCar;
  /// Has no effect.
  void SetGPM(std::shared_ptr<GaragePrepareMissionBase>) {}
};

/// The filled and empty marks of a heroic level's tries.
class TriesVisual : public engine::Component {
 public:
  /// {"emptyColor", "filledColor", "triesImgs": [paths]}
  void Configure(const engine::Json& values) override;
  void SetCount(int count);
  int Count() const { return count_; }

 private:
  engine::Color emptyColor{0.3f, 0.3f, 0.3f, 1}, filledColor{1, 0.8f, 0.2f, 1};
  /// One slot per authored path, in order (a missing one stays empty).
  std::vector<engine::Ref<engine::Image>> triesImgs;
  int count_ = 0;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
};

/// The base of the car-choosing views (the select-car screen and the tournament screen).
class SelectCarBase : public BaseView {
 public:
  /// Authored paths: "scCars", "leftArrowBtnGO", "rightArrowBtnGO", "startBtnGO", "buyTriesBtnGO",
  /// "triesVisual" (the buttons among them call the click methods), besides the base's.
  void Configure(const engine::Json& values) override;
  void Init(Menu::UIManager* uiManager, DataManager* dataManager) override;

  /// Refreshes the action buttons for the hovered car.
  virtual void UpdateButtons() = 0;
  /// The sorting order of the view's first canvas.
  int GetOrder() const;
  /// Stores the hovered index and shows the arrows that have a neighbour.
  void OnHoverCarIndex(int index);
  ModType Mod() const { return mod; }

  SCCars* Cars() const { return scCars.Get(); }
  engine::GameObject* LeftArrow() const { return leftArrowBtnGO.Get(); }
  engine::GameObject* RightArrow() const { return rightArrowBtnGO.Get(); }
  engine::GameObject* StartButton() const { return startBtnGO.Get(); }
  engine::GameObject* BuyTriesButton() const { return buyTriesBtnGO.Get(); }
  TriesVisual* Tries() const { return triesVisual.Get(); }
  const Menu::Garage::MissionInfo& Mission() const { return mission; }
  std::shared_ptr<SelectedCar> GetSelectedCar() const { return selectedCar; }

 protected:
  virtual void OnStartBtnClick() {}
  virtual void OnInstantlyBtnClick() {}
  virtual void OnBuyTriesBtnClick() {}
  virtual void OnRightArrowClick();
  virtual void OnLeftArrowClick();
  /// Does nothing.
  virtual void OnOpenBtnClick() {}

  engine::Ref<SCCars> scCars;
  engine::Ref<engine::GameObject> leftArrowBtnGO, rightArrowBtnGO, startBtnGO, buyTriesBtnGO;
  engine::Ref<TriesVisual> triesVisual;
  Menu::Garage::MissionInfo mission;
  ModType mod = ModType::Normal;
  std::shared_ptr<SelectedCar> selectedCar;

 private:
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
};

class SelectCarView : public SelectCarBase {
 public:
  /// Authored, besides the base's: "topTxt", "backgroundImg", "instantlyBtnGO", "emptyNoteGO",
  /// "emptyNoteTxt", "carInfoGO" (paths), "normalModBGSprite", "heroicModBGSprite" (colours of
  /// the background).
  void Configure(const engine::Json& values) override;
  void Init(Menu::UIManager* uiManager, DataManager* dataManager) override;
  Menu::ViewType GetViewType() const override { return Menu::ViewType::SelectCar; }
  void Open(OpenInfoPtr openInfo, ParentViewPtr parentView) override;
  void Close(bool isPreviousOpen) override;
  void UpdateButtons() override;
  void LeftTopPanelOnClick(Menu::PanelItemBase* item) override;

  /// The entry cost: false for an instant race without powder, else whether the player has
  /// fuelPrice of fuelType.
  bool IsEnoughResources(bool isInstantly) const;

  void OnStartBtnClick() override;
  void OnInstantlyBtnClick() override;
  void OnBuyTriesBtnClick() override;

  Menu::MissionPrepareType GetMissionPrepareType() const { return missionPrepareType; }
  Menu::ResType FuelType() const { return fuelType; }
  int32_t FuelPrice() const { return fuelPrice; }
  std::string Title() const;
  engine::GameObject* InstantlyButton() const { return instantlyBtnGO.Get(); }
  engine::Color BackgroundColour() const;
  /// The view's state for the run's state report.
  engine::Json StateJson() const;
  /// The note shown when no owned car fits the race (empty while cars are shown).
  std::string EmptyNote() const;
  /// The note's key for a race that needs a car of that class (Non: any car the race names).
  static const char* NoCarKey(Menu::CarType carType);

 private:
  /// Shows the note on what the race needs when no owned car fits, and hides the empty car info.
  void ShowEmptyNote(bool empty);
  void UpdateGPMType();
  void RaceStartRequest();
  /// Opens a popup of a later screen; when it is missing, logs and runs onMissing so the view
  /// never stays locked.
  void OpenPopupOrContinue(Menu::ViewType type, OpenInfoPtr info, ParentViewPtr parent,
                           const std::function<void()>& onMissing);
  void OpenBuyFuel(std::function<void()> onClose);
  /// The campaign level's progress entry (null when never played, or no campaign mission).
  DataCompain::IMissionReadData* CampaignMission() const;
  bool IsCarOwnedHovered() const;

  engine::Ref<engine::Text> topTxt;
  engine::Ref<engine::Image> backgroundImg;
  engine::Ref<engine::GameObject> instantlyBtnGO, emptyNoteGO, carInfoGO;
  engine::Ref<engine::Text> emptyNoteTxt;
  engine::Color normalModBGSprite{0.12f, 0.2f, 0.32f, 1}, heroicModBGSprite{0.35f, 0.1f, 0.12f, 1};
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
  Menu::MissionPrepareType missionPrepareType = Menu::MissionPrepareType::None;
  std::shared_ptr<Menu::Race::CompainGPM> campaignGPM;
  std::shared_ptr<Menu::Garage::MarathonGPM> marathonGPM;
  std::shared_ptr<EventGPM> eventGPM;
  std::shared_ptr<SCOpenInfo> scOpenInfo;
  Menu::ResType fuelType = Menu::ResType::Benzin;
  int32_t fuelPrice = 0;
};

}  // namespace Menu::SelectCar
