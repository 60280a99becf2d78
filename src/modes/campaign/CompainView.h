#pragma once
// The campaign screen: the level path of one campaign track, regular or heroic. A level click
// builds the campaign mission and opens the select-car screen; when the race is over the mission
// reopens this screen with the result in its open-info, and the screen shows the win or lose
// screen, then after a win may offer the rating popup and announce what the level unlocked. It
// also raises the events the dialogue story follows and starts the heroic part tutorial.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/SafeAction.h"
#include "core/TutorialBase.h"
#include "core/WidgetBinding.h"
#include "data/CampaignTables.h"
#include "data/CarType.h"
#include "engine/core/Action.h"
#include "engine/core/Ref.h"
#include "modes/DataCompain.h"
#include "race/missions/GaragePrepareMissionBase.h"
#include "race/missions/MissionOutcome.h"
#include "ui/BaseView.h"
#include "ui/FromRaceOpenInfo.h"
#include "ui/Tabs.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace Menu::Race {
class CompainGPM;
}

namespace Menu::Compain {

class Seasones;

/// How the campaign screen is opened, and the race result it gets back.
class CompaignOpenInfo : public FromRaceOpenInfo {
 public:
  CompaignOpenInfo() = default;
  SeasonMode seasonMode = SeasonMode::Regular;
  /// Every opener leaves it at the main campaign.
  int32_t compId = 8;
  /// Set by the mission to the car raced; not read here.
  int32_t carId = 0;
  int32_t level = 0;
  /// The player's time of the race it comes back from, in milliseconds (0: none); the win
  /// screen ranks it.
  int32_t raceTime = 0;
};

/// Writes a campaign race's outcome into the open-info of the screen it came from: the stars,
/// the reward (none for a lost or left race, whose reward is granted here), the chest and the
/// mission, marked as coming from the race.
void WriteCampaignOutcome(FromRaceOpenInfo& info, const Menu::Race::RaceOutcome& outcome);

/// The mission object of a campaign level, one race per race row of the level, with parent as
/// the link the race comes back to; null (logged) for a level without a race row.
std::shared_ptr<Menu::Race::CompainGPM> MakeCampaignMission(int32_t compId, int32_t level, ParentViewPtr parent);

/// How the campaign hands its mission to the select-car screen, which sits beside it
/// (engine::Hook<ISelectCarOpener>, installed by the composition root); the default opens the
/// screen without an open-info and logs it.
class ISelectCarOpener {
 public:
  virtual ~ISelectCarOpener() = default;
  virtual void Open(Menu::UIManager& ui, std::shared_ptr<GaragePrepareMissionBase> mission, ParentViewPtr parent);
};

class CompainView : public BaseView {
 public:
  /// Device key stored once the heroic part tutorial has been through its first step.
  static constexpr const char* kHeroicTutorKey = "heroic_part_tutor";
  static constexpr const char* kHeroicTutorTemplate = "PartTutorials/HeroicPartTutor/HeroCompaignPartTutorialCanv";
  /// Device key set once the player has rated the game.
  static constexpr const char* kGameRatedKey = "IsGameRated";
  static constexpr int32_t kBotsPerRace = 3;

  /// Authored values, besides the base's: paths "seasones", "closeButton", "continueButton",
  /// "compaignButton" (the campaign choice, which chooses the main campaign), "titleTxt" (the
  /// screen's title, may be absent) and the localisation keys it reads on each track,
  /// "regularTitleKey" and "heroicTitleKey" (an empty key leaves the title as it stands).
  void Configure(const engine::Json& values) override;
  Menu::ViewType GetViewType() const override { return Menu::ViewType::Compaingns; }
  void Init(Menu::UIManager* uiManager, DataManager* dataManager) override;
  void Open(OpenInfoPtr openInfo, ParentViewPtr parentView) override;
  void Close(bool isPreviousOpen) override;
  void LeftTopPanelOnClick(Menu::PanelItemBase* item) override;
  int GetRedAlert() override { return 0; }

  void ClickClose();
  /// level is the stored number (heroic levels above 1000).
  void GoToRaceStart(int32_t compId, int32_t level);
  void OnWinRewardClose();
  void ContinueTutor();
  void OnClickOnLastLevel();
  void CompaignClick(int32_t compId);
  void OpenSeason(int32_t compId);
  void OpenCopmaigns() {}

  SafeAction<> OnHeroOpened, OnCompaignClick, OnCrossOpenSeasons, OnHeroicModeClick, onClickOnLastLevel;

  /// Whether the rating popup follows a win of that stored level with those stars (the rated
  /// flag not yet stored).
  static bool IsRatingDue(int32_t level, int32_t stars);
  /// Whether the first pass of a level with that one-time reward announces new content: every
  /// car skin, and progress markers above sub-id 10.
  static bool IsNewContent(const Menu::Static::CompaignLootOnce* row);

  /// Writes a race outcome into a campaign screen's link (its open-info, marked as coming from
  /// the race); false for a link of another view, which is left alone.
  static bool DeliverOutcome(const std::shared_ptr<ParentView>& link, const Menu::Race::RaceOutcome& outcome);

  Seasones* GetSeasones() const { return seasones.Get(); }
  /// The screen as the player sees it: the track shown ("Regular" or "Heroic") and the title's
  /// text; null while it has never been opened.
  engine::Json StateJson() const;
  engine::GameObject* HeroTutor() const { return heroTutor.Get(); }

 private:
  std::shared_ptr<CompaignOpenInfo> Info() const;
  /// Reports the tutorial's current stage when it is one of these (once, whichever it is).
  void AdvanceTutorialAt(std::initializer_list<int> stages, TutorialReport report = TutorialReport::Action);
  /// The continue button: the level path's continue, unless the screen is locked.
  void ContinueClick();
  /// Waits for the level-up popup to close before the heroic tutorial goes on.
  void OnLevelUpClosed(Menu::ViewType type);
  /// The title names the track the level path shows.
  void ShowTrackTitle();

  engine::Ref<Seasones> seasones;
  engine::Ref<engine::Text> titleTxt;
  std::string regularTitleKey, heroicTitleKey;
  engine::Ref<engine::GameObject> heroTutor;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
  /// The mission of the race the screen came back from, until the win screen closes.
  std::shared_ptr<GaragePrepareMissionBase> raceGPM_;
  engine::Action<Menu::ViewType> onLevelUpClosed_;
};

/// A campaign tab: its title and one of three backgrounds by state.
class CompaignButtunTab : public Menu::TabsButtunBase {
 public:
  /// Authored: "idTab", paths "title", "selectbg", "openedBg", "lockBg"; colours "selectedColor",
  /// "openedColor", "lockColor".
  void Configure(const engine::Json& values) override;
  void Init(Menu::Tabs* tabs, bool isReverse) override;
  int GetIdTab() const override { return idTab; }
  void Select(Status status) override;
  void Lock(bool locked) override;
  void Click() override;
  void SetRedAlertStatus(int) override {}

 protected:
  int idTab = 0;
  engine::Ref<engine::Text> title;
  engine::Ref<engine::GameObject> selectbg, openedBg, lockBg;
  engine::Color selectedColor{1, 1, 1, 1}, openedColor{0.8f, 0.8f, 0.8f, 1}, lockColor{0.5f, 0.5f, 0.5f, 1};

 private:
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
};

/// A quest tab: its title and a lock picture shown only while locked.
class QuestButtunTab : public CompaignButtunTab {
 public:
  /// Authored as CompaignButtunTab, with "lockImg" in place of the backgrounds.
  void Configure(const engine::Json& values) override;
  void Init(Menu::Tabs* tabs, bool isReverse) override;
  void Select(Status status) override;

 private:
  engine::Ref<engine::GameObject> lockImg;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
};

class TabsCompaign : public Menu::Tabs {};

/// One campaign card's look, matched to a campaign by its car class.
struct CampaignItemInfo {
  Menu::CarType compaignCarType = Menu::CarType::Non;
  engine::Color openBorder, closedBorder, openText, closedText;
  std::string picture, titleLocale;
};

struct CompaignItemData {
  int32_t compId = 0;
  int32_t currCups = 0;
  int32_t maxCups = 120;
  /// The campaign's car class is not open to the player.
  bool isNoCar = false;
  bool isLock = false;
  const CampaignItemInfo* info = nullptr;
};

/// The campaign list panel: one card per configured campaign, the playable ones first.
class Compaigns {
 public:
  std::vector<CampaignItemInfo> items;
  /// Car classes in display order.
  std::vector<Menu::CarType> ItemsOrder;
  /// carOpen tells whether a car class is open to the player.
  std::vector<CompaignItemData> Build(DataCompain& progress, const std::function<bool(Menu::CarType)>& carOpen) const;
};

/// A button that opens the campaign screen on a track (the lobby's campaign and heroic buttons).
class CampaignOpenButton : public engine::Component {
 public:
  /// Authored: "seasonMode" ("Regular" | "Heroic"), "button" (path, "." for this object).
  void Configure(const engine::Json& values) override;
  void Open();

 protected:
  void Awake() override;

 private:
  SeasonMode mode_ = SeasonMode::Regular;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
};

}  // namespace Menu::Compain
