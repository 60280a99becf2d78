#pragma once
// The lobby's mode buttons. Each is unlocked by a progress marker of the campaign's one-time
// reward table: locked, greyed and labelled with the marker's level until the player's open level
// of the main campaign has passed it. An unlocked button shows a badge while its target screen
// has news, some show a status (completion, a countdown, the unlock level), and a click closes
// the lobby and opens the target screen under the lobby's back-chain entry.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/SafeAction.h"
#include "core/WidgetBinding.h"
#include "engine/core/Action.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "ui/IOpenInfo.h"
#include "ui/ViewType.h"

namespace engine {
class GameObject;
class Graphic;
class Selectable;
class Text;
}  // namespace engine

namespace Menu {
class UIManager;
}

namespace Menu::Lobby {

class LobbyView;

/// The main campaign's open level: the level of its last mission, or one past it once that
/// mission is done (the whole regular track complete counts as 361). 1 without a campaign.
int32_t OpenLevel(const std::optional<std::pair<int32_t, bool>>& lastMission);

class LobbyButtonBase : public engine::Component {
 public:
  /// Authored values: "openViewType" (view name or number), "button" (path, "." by default),
  /// "redAlert", "lockGO", "lockTxt" (paths, each may be absent), "buildId" (the unlock marker).
  void Configure(const engine::Json& values) override;

  /// Once, when the lobby is set up: keeps the lobby and the menu, collects every graphic under
  /// the button, then the button's own set-up.
  virtual void Init(LobbyView* lobby, Menu::UIManager* uiManager, const std::string& grayscaleMaterial);
  /// On every lobby opening: the lock, the button's own refresh, the grey look and the badge.
  virtual void Open();
  /// Shows the badge exactly while unlocked and the target view has news; 1 when shown.
  virtual int GetRedAlert();
  /// Unless locked or the lobby's buttons are locked: closes the lobby and runs OnClick. A target
  /// view the menu does not have logs and leaves the lobby open.
  void Click();
  /// Opens the target view with the open-info under the lobby's back-chain entry.
  void OpenView(OpenInfoPtr openInfo);
  /// Reports the click to analytics, then opens the target view without an open-info.
  void OpenViewReporting(const char* event);

  bool IsOpened() const { return isOpened; }
  int32_t BuildId() const { return buildId; }
  ViewType OpenViewType() const { return openViewType; }
  /// The level of the marker that unlocks the button; 0 without one.
  int32_t UnlockLevel() const { return unlockLevel_; }
  engine::GameObject* RedAlertObject() const { return redAlert.Get(); }

 protected:
  virtual void OnInit() {}
  virtual void OnOpen() {}
  virtual void OnClick() { OpenView(nullptr); }
  /// A button that opens nothing on a click (closed, quick start) skips the target check.
  virtual bool NeedsTargetView() const { return true; }
  /// Finds the parts a kind of button adds to the base's; Init runs it before OnInit.
  virtual void BindParts() {}
  /// Sets a text under the button; an absent one does nothing.
  void SetText(const engine::Ref<engine::Text>& label, const std::string& value);
  void SetLockText(const std::string& value);
  void SetActivePath(const engine::Ref<engine::GameObject>& part, bool active);
  void SetInteractable(bool interactable);
  LobbyView* Lobby() const;

  ViewType openViewType = ViewType::Lobby;
  int32_t buildId = 0;
  bool isOpened = true;

 private:
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
  engine::Ref<LobbyView> lobbyView;
  Menu::UIManager* uiManager = nullptr;
  engine::Ref<engine::GameObject> redAlert, lockGO;
  engine::Ref<engine::Text> lockTxt;
  engine::Ref<engine::Selectable> button;
  struct Tinted {
    engine::Ref<engine::Graphic> graphic;
    engine::Color original;
  };
  std::vector<Tinted> graphics;
  int32_t unlockLevel_ = 0;
  bool grey_ = false;
  void ApplyGrey(bool grey);
};

/// A button with a countdown to finishTime, ticking once a second while it is shown.
class LobbyButtonTimeredBase : public LobbyButtonBase {
 public:
  void Tick();
  int64_t FinishTime() const { return finishTime; }
  int64_t TimeToFinish() const { return timeToFinish; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  virtual void OnTick() {}
  /// The countdown text: "lb_chest_ready" once finished, the time left before; nothing at -1.
  void ShowCountdown(const engine::Ref<engine::Text>& label);
  int64_t finishTime = -1;
  int64_t timeToFinish = 0;

 private:
  engine::Action<> tick_;
  bool subscribed_ = false;
};

class AchievementLB : public LobbyButtonBase {
 protected:
  void OnClick() override;
};

class FriendsLB : public LobbyButtonBase {
 protected:
  void OnClick() override;
};

class GarageLB : public LobbyButtonBase {
 protected:
  void OnClick() override;
};

class MailLB : public LobbyButtonBase {
 protected:
  void OnClick() override;
};

class QuestsLB : public LobbyButtonBase {
 protected:
  void OnClick() override;
};

class ShopLB : public LobbyButtonBase {
 protected:
  void OnClick() override;
};

/// Always locked, labelled "lb_closed".
class ClosedLB : public LobbyButtonBase {
 protected:
  void OnOpen() override;
  void OnClick() override {}
  bool NeedsTargetView() const override { return false; }
};

/// Opens the campaign screen on the regular track, as the workspace's quick start does.
class QuickStartLB : public LobbyButtonBase {
 protected:
  void OnClick() override;
};

/// The regular campaign with its completion; "completedPercentTxt", "titleTxt" (paths).
class CampaignLB : public LobbyButtonBase {
 public:
  void Configure(const engine::Json& values) override;

 protected:
  void OnInit() override;
  void OnOpen() override;
  void OnClick() override;
  void BindParts() override;
  engine::Ref<engine::Text> completedPercentTxt, titleTxt;

 private:
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
};

/// The heroic track; its completion and "descriptionsGO" show only while unlocked.
class HeroModeLB : public CampaignLB {
 public:
  void Configure(const engine::Json& values) override;

 protected:
  void OnInit() override;
  void OnOpen() override;
  void OnClick() override;
  void BindParts() override;
  engine::Ref<engine::GameObject> descriptionsGO;

 private:
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
};

/// "titleTxt" (path) and "isPVPTab" (the button sits on the player-versus-player tab).
class TournamentLB : public LobbyButtonBase {
 public:
  void Configure(const engine::Json& values) override;
  bool IsPVPTab() const { return isPVPTab; }

 protected:
  void OnInit() override;
  void OnOpen() override;
  void OnClick() override;
  void BindParts() override;
  engine::Ref<engine::Text> titleTxt;
  bool isPVPTab = false;

 private:
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
};

/// The two event locations: "locationID", "littleDescTxt" (path).
class EventLBBase : public LobbyButtonBase {
 public:
  void Configure(const engine::Json& values) override;
  int GetRedAlert() override;
  int32_t LocationID() const { return locationID; }

 protected:
  void OnOpen() override;
  void OnClick() override;
  void BindParts() override;
  int32_t locationID = 1;
  engine::Ref<engine::Text> littleDescTxt;

 private:
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
};

class Event1LB : public EventLBBase {};
class Event2LB : public EventLBBase {};

/// The automatic races' countdown to their latest slot's end; "littleDescTxt", "timerTxt".
class AutoraceLB : public LobbyButtonTimeredBase {
 public:
  void Configure(const engine::Json& values) override;

 protected:
  void OnOpen() override;
  void OnClick() override;
  void OnTick() override;
  void BindParts() override;
  engine::Ref<engine::Text> littleDescTxt, timerTxt;

 private:
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
};

/// The marathon's countdown to the reset of a started run (none before the run starts);
/// "littleDescTxt", "timerTxt".
class MarathonLB : public AutoraceLB {
 protected:
  void OnOpen() override;
  void OnClick() override;
};

}  // namespace Menu::Lobby
