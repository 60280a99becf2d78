#pragma once
// The root of the menu scene: finishes the loading screen, sends a just-ended race's result and
// reopens the view that started the race (or opens the lobby), starts the story for new
// players, runs the fuel-recovery countdown and offers cars that have become unlockable.
//
// The menu scene also holds the developer launcher class Racing::Menu beside the namespace
// Menu, so code in namespace Racing names the menu framework as ::Menu.
#include <cstdint>
#include <memory>

#include "core/SafeAction.h"
#include "data/ResType.h"
#include "engine/core/Action.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "ui/ParentView.h"

namespace Racing {

class MenuManager : public engine::Component {
 public:
  using BenzinTimerCallback = engine::Action<int, bool>;

  static MenuManager* Instance() { return instance_.Get(); }
  /// Raised once a second: seconds until the next fuel unit, and whether the tank is full.
  static SafeAction<int, bool> OnBenzinTimerChange;

  /// Finishes the menu's start: fills the loading screen, opens the first view, forgets the
  /// race record and checks for unlockable cars. The flag is not consulted: a failed result
  /// goes on the same way.
  void SetFinishProgressLoader(bool isSuccess);
  /// Queues a new-car popup for every car that has become unlockable; true when one was queued.
  bool CheckNewCar(ParentViewPtr parentView);
  /// Only Benzin is accepted; other kinds are ignored.
  static void SubscribeOnEnergyTimerChange(::Menu::ResType type, const BenzinTimerCallback& callback);
  static void UnsubscribeOnEnergyTimerChange(::Menu::ResType type, const BenzinTimerCallback& callback);
  /// Loads the race scene without a loading screen (at the start of the next frame).
  void ChangeScene();

  /// Seconds until the next fuel unit, as last computed.
  int BenzinSecToRecover() const { return benzinSecToRecover; }
  /// The fuel-recovery step that runs on every tick of the game's timer.
  void BenzinRecoveryTick();

  /// The analytics keys around the after-race interstitial.
  static constexpr const char* kInterOpenKey = "inter_open";
  static constexpr const char* kInterCloseKey = "inter_close";

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void ShowInterstitialIfDue();
  static engine::Ref<MenuManager> instance_;
  int benzinSecToRecover = 0;
  bool energySubscribed_ = false;
};

}  // namespace Racing
