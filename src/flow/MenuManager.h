#pragma once
// The root of the menu scene: finishes the loading screen, sends a just-ended race's result and
// reopens the view that started the race (or opens the lobby), starts the story for new
// players, runs the fuel-recovery countdown and offers cars that have become unlockable.
//
// The menu scene also holds the developer launcher class Racing::Menu beside the namespace
// Menu, so code in namespace Racing names the menu framework as ::Menu.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/SafeAction.h"
#include "data/ResType.h"
#include "engine/core/Action.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "ui/ParentView.h"

namespace Racing {

/// What the menu root needs of the race hand-off: the record a race leaves behind when it ends.
class IRaceReturn {
 public:
  virtual ~IRaceReturn() = default;
  /// True while a race's record waits (a race has just ended).
  virtual bool HasCrossGameplayData() = 0;
  /// Has the race's mission object send the result; done gets the success flag once the
  /// server has answered.
  virtual void FinishRequestToServer(std::function<void(bool isSuccess)> done) = 0;
  /// The view the race's mission object names, or null.
  virtual ParentViewPtr GetParentViewToOpen() = 0;
  virtual void DeleteCrossGameplayData() = 0;
};

/// One car of the catalogue as the new-car check reads it.
struct CarUnlockRow {
  int32_t carId = 0;
  /// 0: the car is not opened yet.
  int32_t stars = 0;
  int32_t shards = 0;
  int32_t minStarsToOpen = 1;
};

/// The fuel state as the recovery countdown reads it.
struct EnergyReading {
  int32_t benzCur = 0;
  int32_t benzMax = 0;
  /// When the next fuel unit arrives, UTC seconds since 1970.
  int64_t benzAddDatetime = 0;
};

/// Where the menu root reaches the parts of the game it drives; each owner fills its entry.
/// An empty entry means that part is not in the game: the step is skipped with a log line.
struct MenuServices {
  std::shared_ptr<IRaceReturn> raceReturn;
  /// Sends the ping request (no callback, no values).
  std::function<void()> sendPing;
  /// Reads the fuel model (its getter asks the server again once the recovery moment passed).
  std::function<std::optional<EnergyReading>()> energy;
  /// The car catalogue in catalogue order.
  std::function<std::vector<CarUnlockRow>()> carCatalogue;
  /// Shards that the star level costs; none when the star-price table has no such row.
  std::function<std::optional<int32_t>(int32_t starLevel)> starShardPrice;
  /// Campaign missions passed.
  std::function<int32_t()> passedMissionsCount;
  /// Loads the mail read-state.
  std::function<void()> mailInit;
};

class MenuManager : public engine::Component {
 public:
  using BenzinTimerCallback = engine::Action<int, bool>;

  static MenuManager* Instance() { return instance_.Get(); }
  /// Raised once a second: seconds until the next fuel unit, and whether the tank is full.
  static SafeAction<int, bool> OnBenzinTimerChange;

  static MenuServices& Services();
  /// Clears every entry (tests, a fresh start).
  static void ResetServices();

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
