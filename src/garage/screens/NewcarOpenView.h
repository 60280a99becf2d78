#pragma once
// The popup that offers a car whose shards have reached its opening price: the car, its class
// and the stars it opens with; taking it asks the server to open the car. One popup is queued
// per car, so two cars ready at once give two popups in turn.
#include <memory>
#include <vector>

#include "core/WidgetBinding.h"
#include "engine/core/Component.h"
#include "engine/core/Json.h"
#include "engine/core/Ref.h"
#include "ui/BaseView.h"
#include "ui/NewCarOpenInfo.h"

class CarInfo;
class IData;
namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace Menu::NewCar {

/// The popup's star row: a frame per star the car can have, the stars it opens with filled.
class Stars : public engine::Component {
 public:
  /// Authored values: "starsGO" (the frames' paths, in order), "listStars" (the filled stars'
  /// paths, in order), "cntTxt" (path).
  void Configure(const engine::Json& values) override;
  /// Frames below maxStars show; the first max(count, 1) filled stars show; the text reads
  /// max(count, 1) + "/" + maxStars.
  void SetStars(int count, int maxStars);

 private:
  std::vector<engine::Ref<engine::GameObject>> starsGO, listStars;
  engine::Ref<engine::Text> cntTxt;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
};

}  // namespace Menu::NewCar

class NewcarOpenView : public BaseView {
 public:
  /// Authored values, besides the base's: "carName", "carType", "carImage", "rewardStars",
  /// "workspaceBtn", "takeBtn" (paths).
  void Configure(const engine::Json& values) override;
  void Init(Menu::UIManager* uiManager, DataManager* dataManager) override;
  Menu::ViewType GetViewType() const override { return Menu::ViewType::PopupNewcarOpen; }
  /// Opened with a NewCarOpenInfo of a catalogue car: shows it and plays the new-car sound. Any
  /// other open-info is forgotten.
  void Open(OpenInfoPtr openInfo, ParentViewPtr parentView) override;
  void Activate();
  /// Asks the server to open the car; the popup closes on its answer, taken or refused.
  void TakeClick();
  void TakeCallback(IData* data);
  /// Closes the open-info's back chain and asks the server to open the car, then goes on to the
  /// workspace on it.
  void ClickGoToWorkspace();
  void StarsUpCallback(IData* data);
  /// Closes every view of the chain, from parentView along its previous links.
  void CloseAllParents(ParentViewPtr parentView);

  const std::shared_ptr<Menu::NewCar::NewCarOpenInfo>& Info() const { return newCarOpenInfo; }
  CarInfo* Car() const { return carInfo; }
  engine::Json StateJson() const;

 private:
  /// Sends the star-up of the popup's car with the callback; false (and a log line) without one.
  bool SendStarsUp(void (NewcarOpenView::*callback)(IData*));
  void ClosePopup();
  engine::Ref<engine::Text> carName, carType;
  engine::Ref<engine::Image> carImage;
  engine::Ref<Menu::NewCar::Stars> rewardStars;
  engine::Ref<engine::GameObject> workspaceBtn;
  CarInfo* carInfo = nullptr;
  std::shared_ptr<Menu::NewCar::NewCarOpenInfo> newCarOpenInfo;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
};
