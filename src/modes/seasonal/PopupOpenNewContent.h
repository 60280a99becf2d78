#pragma once
// The new-content popup: after the first pass of a marked campaign level it announces what the
// level unlocked (a car skin or a feature) with its title and picture, and its open button takes
// the player straight there, with the lobby, or the view under the popup, as the way back.
#include <cstdint>
#include <functional>
#include <optional>

#include "core/SafeAction.h"
#include "core/WidgetBinding.h"
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "ui/BaseView.h"
#include "ui/PopupOpenNewContentOpenInfo.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace Menu::NewContent {

enum class NewContentType : int32_t {
  AutoRace = 0,
  Marathon = 1,
  Skin = 2,
  Friends = 3,
  Event1 = 4,
  Event2 = 5,
  Heroic = 6,
  PVP = 7,
  Tournament = 8
};

/// The kind a reward row announces; none for a row that unlocks nothing the popup knows.
std::optional<NewContentType> KindOf(const Menu::Static::CompaignLootOnce& row);
/// The title key of a kind (empty for PVP, which has no title).
const char* TitleKey(NewContentType kind);

/// The skin's reveal: it calls back when its animation ends (at once without an animator).
class ONCAnimation : public engine::Component, public engine::AnimationEventReceiver {
 public:
  /// Authored values: "state" (the animator's reveal state, "Show" by default).
  void Configure(const engine::Json& values) override;
  void Open(std::function<void()> callback);
  void OnAnimationFinish();
  void OnAnimationEvent(const std::string& eventName) override;

 private:
  std::function<void()> onAnimationFinishCallback;
  std::string state_ = "Show";
};

class PopupOpenNewContent : public BaseView {
 public:
  /// The device key the popup's part tutorial sets once it has been shown.
  static constexpr const char* kTutorKey = "newopenhero_part_tutor";
  static constexpr const char* kTutorCanvas = "PartTutorials/NewOpenContentPartTutor/HeroOpenPartTutorialCanv";

  /// Authored values, besides the base's: paths "titleTxt", "smallContentGO", "marathonGO",
  /// "autoRaceGO", "heroicGO", "skinGO", "carSkinImage", "oncSkinAnimation", "friendsGO",
  /// "event1", "event2", "tournamentGO", "buttonsGO", "continueBtn", "openBtn".
  void Configure(const engine::Json& values) override;
  Menu::ViewType GetViewType() const override { return Menu::ViewType::PopupOpenNewContent; }
  void Init(Menu::UIManager* uiManager, DataManager* dataManager) override;
  /// Opened with a PopupOpenNewContentOpenInfo; without one, or with a row that unlocks nothing
  /// the popup knows, it stays closed.
  void Open(OpenInfoPtr openInfo, ParentViewPtr parentView) override;
  void Close(bool isPreviousOpen) override;
  void OnONCAnimationFinish();
  /// Follows the content.
  void OnClickOpen();
  /// The continue button: back along the chain.
  void OnClickContinue();
  void HideAllElements();

  NewContentType GetNewContentType() const { return newContentType; }
  int32_t CarId() const { return carId; }
  engine::GameObject* HeroOpenTutor() const { return heroOpenTutor.Get(); }
  /// Raised with the kind when the player follows the content.
  SafeAction<NewContentType> OnNewContentClose;
  /// For the state report: the kind, the title, the car and which parts show.
  engine::Json StateJson() const;

 private:
  engine::Ref<engine::Text> titleTxt;
  engine::Ref<engine::GameObject> smallContentGO, marathonGO, autoRaceGO, heroicGO, skinGO, friendsGO, event1, event2,
      tournamentGO, buttonsGO, continueBtn;
  engine::Ref<engine::Image> carSkinImage;
  engine::Ref<ONCAnimation> oncSkinAnimation;
  engine::Ref<engine::GameObject> heroOpenTutor;
  NewContentType newContentType = NewContentType::AutoRace;
  int32_t carId = -1;
  std::shared_ptr<PopupOpenNewContentOpenInfo> popupOpenInfo;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
};

}  // namespace Menu::NewContent
