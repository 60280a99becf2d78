#pragma once
// The tournament screen: a car-choosing view of every owned car with a countdown to the start or
// the end of the current tournament, the player's tries and three tab pages (leaderboard, rewards,
// results). Unlike the select-car screen it starts its race itself: its tournament mission asks
// the server, and on success the screen loads the race with the hovered car.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/WidgetBinding.h"
#include "engine/core/Action.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "garage/screens/SelectCarView.h"
#include "ui/TournamentOpenInfo.h"

class DataTournament;
class TournamentGPM;
namespace engine {
class Text;
}
namespace Menu {
class TabsContent;
class TabsController;
}  // namespace Menu

namespace Menu::Tournament {

enum class WaitState : int { none = 0, WaitStart = 1, WaitEnd = 2 };

/// One digit of the countdown.
class TimerNumber : public engine::Component {
 public:
  /// {"numberTxt": path (the object's own text when absent)}
  void Configure(const engine::Json& values) override;
  void SetNumber(int value);
  /// Only when it differs from the digit's colour.
  void SetColor(engine::Color color);
  /// The digit's colour as authored.
  engine::Color GetInitColor();
  engine::Text* NumberText();

 private:
  engine::Ref<engine::Text> numberTxt;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
};

/// The four-digit hours-and-minutes countdown to a tournament's start, then to its end. It
/// ticks with the game's one-second timer while its object is shown.
class TimerVisual : public engine::Component {
 public:
  /// {"textWaitStartGO", "textWaitEndGO", "dotsGO", "dotsTxt", "timerNumbers": [4 paths]}
  void Configure(const engine::Json& values) override;
  /// Takes the first digit's authored colour as the colour outside the last hour.
  void Init();
  /// Hides the digits, the separator and both captions; the state becomes none.
  void HideAll();
  /// Counts towards start (server seconds) and then finish; onFinish hears every new state.
  void UpdateValue(int64_t start, int64_t finish, std::function<void(WaitState)> onFinish);
  /// One second of the countdown (the timer's tick).
  void Tick();

  WaitState GetWaitState() const { return waitState; }
  /// The minutes shown; -1 before the first redraw.
  int32_t MinLeft() const { return minLeft; }
  engine::Color InitTimeColor() const { return initTimeColor; }
  /// The colour of the digits for these minutes in this state.
  engine::Color ColorFor(int32_t minutes, WaitState state) const;
  /// The four digits shown for these minutes: hours as two digits, then minutes as two.
  static std::array<int, 4> Digits(int32_t minutes);
  const std::vector<engine::Ref<TimerNumber>>& Numbers() const { return timerNumbers; }
  engine::Text* Dots() const { return dotsTxt.Get(); }

 protected:
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Redraw();
  void ShowCaptions();
  void ShowDigits(bool shown);
  void Subscribe(bool on);
  engine::Routine Blink();

  WaitState waitState = WaitState::none;
  engine::Ref<engine::GameObject> textWaitStartGO, textWaitEndGO, dotsGO;
  engine::Ref<engine::Text> dotsTxt;
  std::vector<engine::Ref<TimerNumber>> timerNumbers;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
  int64_t startTime = 0, finishTime = 0;
  int32_t minLeft = -1;
  std::function<void(WaitState)> onTimerFinish;
  engine::Color initTimeColor{1, 1, 1, 1};
  engine::Action<> tick_;
  bool subscribed_ = false;
  engine::RoutineHandle blink_{};
};

class TournamentView : public Menu::SelectCar::SelectCarBase {
 public:
  /// The player's place when no place was seen yet this run.
  static constexpr int32_t kNoPlace = 999999;
  /// The tries record's campaign id and the part tutorial's save key and template.
  static constexpr int32_t kTournamentId = 31;
  static constexpr const char* kTutorKey = "tournament_part_tutor";
  static constexpr const char* kTutorTemplate = "PartTutorials/TournamentPartTutor/TournamentPartTutorialCanv";
  /// Where the hovered car's info block stands: beside the start button, alone without tries,
  /// centred before the start.
  static constexpr engine::Vector2 kInfoWithTries{65, -79.46f}, kInfoWithoutTries{-431, -79.46f},
      kInfoBeforeStart{0, -79.46f};

  /// Authored, besides the base's: "timerVisual", "scCarInfo", "tabsController", "tabsContent"
  /// (paths).
  void Configure(const engine::Json& values) override;
  void Init(Menu::UIManager* uiManager, DataManager* dataManager) override;
  Menu::ViewType GetViewType() const override { return Menu::ViewType::Tournament; }
  void Open(OpenInfoPtr openInfo, ParentViewPtr parentView) override;
  void Close(bool isPreviousOpen) override;
  /// 1 while the player has no tournament time yet, else 0.
  int GetRedAlert() override;
  /// The start button and the tries while the tournament runs with tries left, the buy-tries
  /// button while it runs without; nothing before the start or after the end.
  void UpdateButtons() override;

  void OnStartBtnClick() override;
  void OnBuyTriesBtnClick() override;
  void OnRightArrowClick() override;
  void OnLeftArrowClick() override;

  TimerVisual* GetTimerVisual() const { return timerVisual.Get(); }
  Menu::TabsController* Tabs() const { return tabsController.Get(); }
  Menu::TabsContent* TabPages() const { return tabsContent.Get(); }
  engine::GameObject* InfoBlock() const { return scCarInfo.Get(); }
  engine::GameObject* Tutor() const { return tutor.Get(); }
  std::shared_ptr<TournamentGPM> GPM() const { return tournamentGPM; }
  static int32_t PreviousPlace() { return previousPlace; }
  /// Forgets the place seen, as at the start of a run.
  static void PreviousPlaceReset();
  /// The tournament mission for the entry: id 31, the entry's id, no opponents, any car class,
  /// the current entry's map.
  std::shared_ptr<TournamentGPM> GetGPM(int32_t id, int32_t numMission) const;

 private:
  void ContinueTutor();
  void OnLevelUpClosed(Menu::ViewType type);
  void OpenOnCallback();
  void UpdateGlobalVisual();
  void UpdateWaitState(WaitState state);
  void PlaceInfoBlock(bool hasTries);
  void RaceStartRequest();
  void OnRaceStartAnswer(bool isSuccess);
  /// The tries record of the last answer (null before one).
  const EventData::HeroicData* TriesRecord() const;
  bool HasOwnedCar() const;

  engine::Ref<TimerVisual> timerVisual;
  engine::Ref<engine::GameObject> scCarInfo;
  engine::Ref<Menu::TabsController> tabsController;
  engine::Ref<Menu::TabsContent> tabsContent;
  engine::Ref<engine::GameObject> tutor;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
  DataTournament* dataTournament = nullptr;
  std::shared_ptr<TournamentGPM> tournamentGPM;
  std::shared_ptr<TournamentOpenInfo> TOI;
  engine::Action<Menu::ViewType> onLevelUpClosed_;
  static int32_t previousPlace;
};

}  // namespace Menu::Tournament
