#pragma once
// The marathon screen: the ladder of marathon levels (done, open, closed, with their chests and
// required times), the rewards collected in this run against all rewards of the ladder, and the
// reset button with its countdown. The start button races the next level through the
// select-car screen; after the race the menu reopens the screen with the result in its
// open-info and the win or lose screen goes over it. A tap on a level zooms the ladder onto it
// beside the reward summary.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/SafeAction.h"
#include "core/WidgetBinding.h"
#include "data/Loot.h"
#include "data/ShopEventTables.h"
#include "engine/core/Action.h"
#include "engine/core/Component.h"
#include "engine/core/Json.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "race/missions/MissionOutcome.h"
#include "ui/BaseView.h"
#include "ui/MarathonOpenInfo.h"

class DataMarathon;
namespace engine {
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine
namespace Menu::Garage {
class MarathonGPM;
}

namespace Menu::Marathon {

class MarathonView;

/// One ladder level.
class Mission : public engine::Component {
 public:
  /// Authored: colours "openColor", "closeColor"; paths "contentRoot", "missionNumberTxt",
  /// "bgOpenGO", "bgCloseGO", "bgDoneGO", "simpleLockGO", "cornerLockGO", "simpleOpenGO", "chestGO",
  /// "missionTimeTxt", "button" (the tap that zooms onto the level, "." by default).
  void Configure(const engine::Json& values) override;
  /// The level's place on the ladder (0-based) and its number text.
  void Init(int32_t index, MarathonView* view);
  /// The table row of the level (none: the widget stays hidden).
  void SetLevel(const Database::MarathoneLevel* row);
  /// Hides the content until the next refresh.
  void HideContent();
  /// Shows the level as done, open or closed for this many cleared levels.
  void SetChanges(int32_t completed);
  void OnClick();

  int32_t MissionNumber() const { return missionNumber; }
  const std::optional<Database::MarathoneLevel>& MarathonLevel() const { return marathonLevel; }
  /// The state the level shows: "done", "open", "closed" or "none" (no row).
  std::string StateName() const;
  /// The mark it shows: "chest", "lock", "cornerLock", "open" or "".
  std::string MarkName() const;

 private:
  engine::Ref<engine::GameObject> contentRoot, bgOpenGO, bgCloseGO, bgDoneGO, simpleLockGO, cornerLockGO, simpleOpenGO,
      chestGO;
  engine::Ref<engine::Text> missionNumberTxt, missionTimeTxt;
  engine::Color openColor{1, 1, 1, 1}, closeColor{0.6f, 0.6f, 0.6f, 1};
  int32_t missionNumber = 0;
  std::optional<Database::MarathoneLevel> marathonLevel;
  engine::Ref<MarathonView> view;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
};

/// One slot of the reward summary: the count of one reward kind, collected / all.
class MarathonThingItemPart : public engine::Component {
 public:
  /// Authored: "ResType" (number), path "countTxt".
  void Configure(const engine::Json& values) override;
  void SetCount(const std::string& text);
  Menu::ResType GetResType() const { return resType; }
  std::string CountText() const;

 private:
  engine::Ref<engine::Text> countTxt;
  Menu::ResType resType = Menu::ResType::MaraphonePoint;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
};

/// One chest of the ladder in the reward summary.
class MarathonChest : public engine::Component {
 public:
  /// Authored: paths "chestImg", "checkmarkGO".
  void Configure(const engine::Json& values) override;
  void SetCollected(bool collected);
  bool IsCollected() const;

 private:
  engine::Ref<engine::Image> chestImg;
  engine::Ref<engine::GameObject> checkmarkGO;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
};

/// The reward summary: every reward of the ladder against the ones of the cleared levels.
class MarathonInfo : public engine::Component {
 public:
  /// Authored: paths "titleTxt", "rewardList", "chests".
  void Configure(const engine::Json& values) override;
  /// The title with the ladder's number of levels.
  void Init(MarathonView* view, int32_t levels);
  /// Fills the slots in order; the first slot whose kind the ladder does not pay hides (later
  /// slots go on). Marks the first chestsCollected chests.
  void SetChanges(const Menu::Loot& collected, const Menu::Loot& all, int32_t chestsCollected);

  const std::vector<engine::Ref<MarathonThingItemPart>>& RewardList() const { return rewardList; }
  const std::vector<engine::Ref<MarathonChest>>& Chests() const { return chests; }

 private:
  engine::Ref<engine::Text> titleTxt;
  std::vector<engine::Ref<MarathonThingItemPart>> rewardList;
  std::vector<engine::Ref<MarathonChest>> chests;
  engine::Ref<MarathonView> maraphoneView;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
};

enum class ResetState { none = 0, disable = 1, ready = 2, inProcess = 3, wait = 4, autoResetWait = 5 };

/// The reset button and the countdown to the run's reset time.
class MarathonResetButton : public engine::Component {
 public:
  /// Authored: paths "resetBtnGO", "waitResetBtnGO", "waitTxt", "button" (the reset click,
  /// resetBtnGO's object by default).
  void Configure(const engine::Json& values) override;
  /// Once: the screen and the localised "mr_update".
  void Init(MarathonView* view);
  /// On each opening of the screen: state none, then a refresh.
  void Open();
  /// Whether the ladder is complete, then a look at the clock.
  void Refresh();
  /// One second's look at the clock.
  void Tick();
  /// Asks to confirm, then resets the run (ignored while the screen is locked).
  void OnResetClick();

  ResetState State() const { return state; }
  bool IsMarathonComplete() const { return isMarathonComplete; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void SetState(ResetState s);
  void Subscribe(bool on);
  void OnResetConfirmed();
  void OnResetAnswer(bool success);

  engine::Ref<engine::GameObject> resetBtnGO, waitResetBtnGO;
  engine::Ref<engine::Text> waitTxt;
  ResetState state = ResetState::none;
  engine::Ref<MarathonView> marathonView;
  bool isMarathonComplete = false;
  std::string waitResetTxtLocalized;
  bool subscribed_ = false;
  engine::Action<> tick_;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
};

/// Zooms the ladder onto one level, with the info panel beside it, and back.
class MarathonZoom : public engine::Component {
 public:
  /// Authored: "speedOfZoom"; paths "rect" (the ladder that moves and scales), "canvas" (the
  /// screen's rectangle), "infoPanel", "closeButton" (runs Unzoom).
  void Configure(const engine::Json& values) override;
  /// The ladder at the origin; the offset that keeps the info panel in view.
  void Init();
  /// Zooms so that a ladder position of targetX sits beside the info panel (ignored while
  /// zoomed).
  void StartZoom(float targetX);
  /// Back to where the ladder was (only while zoomed): the remembered position at scale 1.
  void Unzoom();
  /// One frame of zooming: a factor of frame time × speedOfZoom, clamped to [0, 1]; the frame
  /// that passes the stop scale puts the ladder on its end exactly.
  void Step(float deltaTime);

  bool IsZoom() const { return isZoom; }
  /// The info panel is shown: the zoom stands in front of the screen until its close.
  bool IsInfoShown() const;
  float Scale() const;
  engine::Vector2 Position() const;

 protected:
  void Update() override;

 private:
  enum class Phase { None, In, Out };
  engine::RectTransform* Rect() const;

  bool isZoom = false;
  Phase phase = Phase::None;
  engine::Vector2 previousPos{0, 0}, targetPos{0, 0};
  engine::Ref<engine::GameObject> rect, canvas, infoPanel;
  float speedOfZoom = 4;
  float smeshenie = 0;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
};

class MarathonView : public BaseView {
 public:
  static constexpr const char* kTutorKey = "marathone_part_tutor";
  static constexpr const char* kTutorTemplate = "PartTutorials/MarathonePartTutor/MarathonPartTutorialCanv";

  /// Authored values, besides the base's: paths "missions" (one per ladder level, in order),
  /// "marathonInfo", "resetBtn", "startRaceBtnGO", "startButton" (its click, startRaceBtnGO by
  /// default), "zoom".
  void Configure(const engine::Json& values) override;
  Menu::ViewType GetViewType() const override { return Menu::ViewType::Marathon; }
  void Init(Menu::UIManager* uiManager, DataManager* dataManager) override;
  /// Takes a MarathonOpenInfo (anything else opens as from the lobby, logged).
  void Open(OpenInfoPtr openInfo, ParentViewPtr parentView) override;
  /// Leaves a back-chain link whose previous view is the lobby, so that going back from the
  /// marathon always leads there.
  void Close(bool isPreviousOpen) override;
  void RightTopPanelOnClick(Menu::PanelItemBase* item) override;
  /// While the zoom shows its info panel the back key closes the zoom, as the panel's own back
  /// button does, and the marathon stays.
  bool HandleBackKeyForPanelInFront() override;
  /// Raises OnOpened when the open animation ends.
  void OpenAnimationCallback() override;

  /// The whole screen from the model.
  void SetChanges();
  /// Races the next level through the select-car screen (ignored while locked).
  void StartRace();
  /// Reloads the marathon state and refreshes on the answer.
  void UpdateMarathonData();
  /// Zooms onto a level (a level widget's tap).
  void ZoomTo(Mission* mission);

  /// Writes a race outcome into a marathon screen's link; false for a link of another view.
  static bool DeliverOutcome(const std::shared_ptr<ParentView>& link, const Menu::Race::RaceOutcome& outcome);

  DataMarathon* Data() const;
  const std::vector<engine::Ref<Mission>>& Missions() const { return missions; }
  MarathonResetButton* ResetButton() const { return resetBtn.Get(); }
  MarathonInfo* Info() const { return marathonInfo.Get(); }
  MarathonZoom* Zoom() const { return zoom.Get(); }
  const std::shared_ptr<Menu::Garage::MarathonGPM>& LastMission() const { return marathonGPM; }
  bool IsStartShown() const;
  /// What the run's state file shows of the screen.
  engine::Json StateJson() const;

  SafeAction<> OnOpened, OnClickStartBtn, OnClickShopBtn;

 private:
  void MissionDone(const std::shared_ptr<MarathonOpenInfo>& info);
  void OpenTutorIfDue();

  std::vector<engine::Ref<Mission>> missions;
  engine::Ref<MarathonInfo> marathonInfo;
  engine::Ref<MarathonResetButton> resetBtn;
  engine::Ref<engine::GameObject> startRaceBtnGO;
  engine::Ref<MarathonZoom> zoom;
  engine::Ref<engine::GameObject> marathoneTutor;
  std::shared_ptr<Menu::Garage::MarathonGPM> marathonGPM;
  std::shared_ptr<MarathonOpenInfo> info_;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
};

}  // namespace Menu::Marathon
