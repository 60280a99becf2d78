#pragma once
// The race's feats of the player's car: short pop-ups for a start boost taken in the green zone
// ("Boost success!"), a long jump ("Air!") and a long ride on one wheel ("Wow one wheel!"), with
// a count that grows while the feat lasts. Display only: nothing counts toward rewards. There are
// two pop-up slots; a watcher takes the first free one when it fires.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/WidgetBinding.h"
#include "engine/core/Action.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

class CarController;
namespace engine {
class Animator;
class Text;
}  // namespace engine

namespace Gameplay {

class GameplayManagerBase;

/// One pop-up slot.
class AchiveTitle : public engine::Component {
 public:
  /// {"title": path, "count": path, "anim": path of the animator (default: this object's), whose
  ///  "Close" trigger plays the closing state "closeState" (default "Close"), "openState"}
  void Configure(const engine::Json& values) override;

  /// Busy and shown.
  void Active();
  /// Starts closing: the slot stays busy until its close animation ends (at once without one).
  void Deactivt();
  /// The close animation ended: the same as Off.
  void OrderDie() { Off(); }
  /// Free and hidden.
  void Off();
  void SetTitle(const std::string& text);
  void SetCount(const std::string& text);
  bool IsBusy() const { return isActive; }
  void Init(CarController*, int) {}
  std::string Title() const;
  std::string Count() const;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void OnStateEnd(const std::string& state);
  void Bind();

  std::string openState_ = "Open", closeState_ = "Close";
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
  engine::Ref<engine::Text> title, count;
  engine::Ref<engine::Animator> anim;
  bool isActive = false;
  engine::Action<const std::string&> stateEndHandler_;
};

using AchiveSlots = std::vector<engine::Ref<AchiveTitle>>;

/// A watcher of one feat. It runs on the achievements component of the car, which starts its
/// routines and stops them when it goes.
class AchiveBase {
 public:
  using Starter = std::function<engine::RoutineHandle(engine::Routine)>;
  using Stopper = std::function<void(engine::RoutineHandle)>;
  AchiveBase(const AchiveSlots* slots, CarController* car, Starter start, Stopper stop,
             std::function<void()> finishCallback = {});
  virtual ~AchiveBase() = default;

  /// Every frame.
  virtual void UpdateFrame() = 0;
  /// Shows the watcher's pop-up.
  virtual void Execute() = 0;
  /// Ends the watcher's pop-up.
  virtual void Finish() = 0;
  /// Stopped for the rest of the race.
  virtual void Die();
  virtual void Destroy() {}

  bool IsDie() const { return isDie; }
  bool HasPopup() const { return static_cast<bool>(achTitleSelected); }
  /// Starts the per-frame routine (the component does it once the watcher is made).
  void StartWorker();

 protected:
  /// The first free slot made busy with the title; false when both are busy.
  bool TakeSlot(const std::string& titleText);
  /// Sets the close trigger of the slot in use and forgets it.
  void ClosePopup();
  engine::RoutineHandle Start(engine::Routine r) { return start_(std::move(r)); }
  void Stop(engine::RoutineHandle& h);
  static float FrameTime();

  const AchiveSlots* achivesTitle;
  engine::Ref<CarController> carController;
  engine::Ref<AchiveTitle> achTitleSelected;
  bool isDie = false;
  std::function<void()> finishCallback;

 private:
  engine::Routine Worker();
  Starter start_;
  Stopper stop_;
  engine::RoutineHandle worker_;
};

/// "Boost success!" "+1", once per race, when the start gear from the green zone is active.
class StartBoostAchive : public AchiveBase {
 public:
  using AchiveBase::AchiveBase;
  void UpdateFrame() override;
  void Execute() override;
  void Finish() override;

  /// Seconds of game time the pop-up stays.
  static constexpr double kShowSeconds = 1.0;

 private:
  engine::Routine DieTime();
  engine::RoutineHandle dieTime_;
  bool isStartBoostAchive = false;
};

/// The tip-over watcher. It hears the car's reset only after every watcher has been stopped, so
/// it never shows its pop-up.
class DieAchive : public AchiveBase {
 public:
  DieAchive(const AchiveSlots* slots, CarController* car, Starter start, Stopper stop,
            std::function<void()> finishCallback = {});
  void UpdateFrame() override {}
  void Execute() override;
  void Finish() override {}
  void Destroy() override;
  int DieCounter() const { return dieCounter; }

 private:
  void OnCarDie();
  engine::Routine DieTime();
  engine::RoutineHandle dieTime_;
  int dieCounter = 0;
  std::shared_ptr<bool> life_ = std::make_shared<bool>(true);
  engine::Action<> dieHandler_;
};

/// A feat timed while a car query holds: it fires after more than 1 s, counts up while it lasts
/// and closes 0.5 s after it ends. The jump and the one-wheel ride are the two of them.
class TimedAirAchive : public AchiveBase {
 public:
  TimedAirAchive(const AchiveSlots* slots, CarController* car, Starter start, Stopper stop,
                 std::function<void()> finishCallback, std::string title, float countPerSecond);
  void UpdateFrame() override;
  void Execute() override;
  void Finish() override;

  /// Seconds of the feat before the pop-up opens (strictly more).
  static constexpr float kFireAfter = 1.f;
  /// Seconds of game time between the feat's end and the pop-up's close.
  static constexpr double kCloseAfter = 0.5;

  bool IsStarted() const { return isAirStart; }
  float Timer() const { return airTimer; }

 protected:
  virtual bool IsFeat() const = 0;

 private:
  engine::Routine AirChecker();
  engine::Routine DieTime();
  std::string title_;
  float countPerSecond_;
  engine::RoutineHandle checker_, dieTime_;
  bool isAirStart = false;
  float airTimer = 0;
};

/// "Air!": both wheels off the ground; the count grows by 4 a second.
class AirAchive : public TimedAirAchive {
 public:
  AirAchive(const AchiveSlots* slots, CarController* car, Starter start, Stopper stop,
            std::function<void()> finishCallback = {});

 protected:
  bool IsFeat() const override;
};

/// "Wow one wheel!": one wheel off the ground; the count grows by 2 a second.
class OneWheelAirAchive : public TimedAirAchive {
 public:
  OneWheelAirAchive(const AchiveSlots* slots, CarController* car, Starter start, Stopper stop,
                    std::function<void()> finishCallback = {});

 protected:
  bool IsFeat() const override;
};

/// The feats of the player's car for one race (added to the car when it is set up).
class Achivments : public engine::Component {
 public:
  /// Creates the two slots from the screen item "Achive" of the race display and the watchers.
  void Init(GameplayManagerBase* manager, CarController* car);
  /// The car was reset after a tip-over, finished or ran out of fuel: every watcher stops.
  void OnFinish();

  const AchiveSlots& Slots() const { return achives; }
  const std::vector<std::unique_ptr<AchiveBase>>& Watchers() const { return achiveBase; }

 protected:
  void OnDestroy() override;

 private:
  engine::Ref<CarController> carController;
  engine::Ref<GameplayManagerBase> gameplayManager;
  AchiveSlots achives;
  std::vector<std::unique_ptr<AchiveBase>> achiveBase;
  engine::Action<> finishHandler_;
};

}  // namespace Gameplay
