/*
 * Runs the lobby screen, the player's card on it and the popup that offers a new version. Init
 * binds the widgets, selects the home tab, sets up the buttons and the card and starts listening
 * for closed views. Each Open then refreshes the update prompt, the chests block and the buttons,
 * picks a requested tab and starts the heroic tutorial, or leaves it waiting for a level-up popup
 * to close. The card follows the profile and the xp balance through handlers that Destroy removes.
 * Callbacks that may outlive a view hold a weak reference and test it before use.
 */
#include "modes/lobby/LobbyView.h"

#include <algorithm>

#include "core/Analytics.h"
#include "core/GameSettings.h"
#include "core/Logger.h"
#include "core/Timer.h"
#include "data/AvatarImagesDatabase.h"
#include "data/CarTables.h"
#include "data/DataManager.h"
#include "data/DataMoney.h"
#include "data/DataPing.h"
#include "data/DataPlayerInit.h"
#include "data/DataUserData.h"
#include "data/LookupTables.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Statics.h"
#include "engine/core/Templates.h"
#include "engine/io/JsonAccess.h"
#include "engine/io/Prefs.h"
#include "engine/platform/Application.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextCase.h"
#include "modes/lobby/LobbyButtonBase.h"
#include "modes/lobby/LobbyTabs.h"
#include "modes/seasonal/HalloweenBtnLB.h"
#include "ui/PartTutorialHost.h"
#include "ui/UIManager.h"

namespace {
// Uses the running application's own identifier, so each build opens its own store page.
void OpenStorePage() { engine::Application::OpenURL("market://details?id=" + engine::Application::Identifier()); }

// Without an overlay this logs and returns, and onStore is not called. The inner lambda holds its
// own copy of onStore because the player answers after this function has returned.
void ShowUpdatePrompt(std::function<void(Menu::NotificationCanv::NotifyType)> onStore) {
  auto* overlay = Menu::NotificationCanv::Instance();
  if (!overlay) {
    Logger::LogError("No message overlay for the update prompt");
    return;
  }
  overlay->OpenMessage(std::make_shared<Menu::NotificationOpenInfo>(
      Menu::NotificationCanv::NotifyType::DownloadNewVersionSoft,
      [onStore](Menu::NotificationCanv::NotifyType t) {
        if (onStore) onStore(t);
      },
      std::nullopt, std::nullopt));
}

// Gives null without a user model, so callers test one pointer for both cases.
const Menu::User::Options* ServerOptions(const DataUserData* user) { return user ? &user->GetOptions() : nullptr; }

}  // namespace

// ---------------------------------------------------------------- update popup

namespace Menu {

const WidgetTable PopupNewVersionView::kWidgets{"Menu::PopupNewVersionView",
                                                {
                                                    Menu::OnClick("closeButton", &PopupNewVersionView::CloseClick),
                                                    Menu::OnClick("marketButton", &PopupNewVersionView::ClickGoMarket),
                                                }};

void PopupNewVersionView::Configure(const engine::Json& v) {
  BaseView::Configure(v);
  widgets_.Read(v);
}

void PopupNewVersionView::Init(UIManager* manager, DataManager* data) {
  BaseView::Init(manager, data);
  widgets_.Resolve(*this);
}

// Info of another type leaves oi null, and the popup then closes without a callback.
void PopupNewVersionView::Open(OpenInfoPtr info, ParentViewPtr parent) {
  oi = std::dynamic_pointer_cast<PopupNewVersionOpenInfo>(info);
  BaseView::Open(info, parent);
}

void PopupNewVersionView::Close(bool isPreviousOpen) { BaseView::Close(isPreviousOpen); }

void PopupNewVersionView::CloseClick() {
  if (!isOpened || isViewLock) return;
  // Locked before the callback runs, so a second click during closing is stopped by the test
  // above.
  LockButtons();
  // The callback may destroy this popup. The weak reference shows whether members can still be
  // used afterwards, and the function is copied out of oi so that it stays alive while it runs.
  engine::Ref<PopupNewVersionView> self(this);
  if (oi && oi->onCloseCallback) {
    auto run = oi->onCloseCallback;
    run();
  }
  if (!self) return;
  // The manager closes the window when there is one; a popup without a manager closes itself.
  if (auto* m = uiManager.Get()) m->CloseWindow(GetViewType(), false);
  else Close(false);
}

void PopupNewVersionView::ClickGoMarket() {
  // CloseClick makes the same test but returns nothing, so without this line a click on a locked
  // popup would still open the store. The store call uses no member and works even if closing
  // destroyed the popup.
  if (!isOpened || isViewLock) return;
  CloseClick();
  OpenStorePage();
}

}  // namespace Menu

namespace Menu::Lobby {

// ---------------------------------------------------------------- chests block

// Found when the lobby first opens the block.
const WidgetTable ChestsBlock::kWidgets{"Menu::Lobby::ChestsBlock",
                                        {
                                            {"shareInviteButton", &ChestsBlock::shareInviteButton},
                                            {"halloweenBtnLB", &ChestsBlock::halloweenBtnLB},
                                        }};

void ChestsBlock::Configure(const engine::Json& v) { widgets_.Read(v); }

// The invite button shows for exactly 1; 0, which the lobby passes when it has no server options,
// hides it.
void ChestsBlock::OnOpen(int showInviteFriend) {
  widgets_.ResolveOnce(*this);
  if (auto* b = shareInviteButton.Get()) b->SetActive(showInviteFriend == 1);
  if (auto* h = halloweenBtnLB.Get()) h->OnOpen();
}

// ---------------------------------------------------------------- player card

// Found on first use: the lobby may refresh the update widget before the card is initialised.
const WidgetTable UserInfo::kWidgets{"Menu::Lobby::UserInfo",
                                     {
                                         {"avatar", &UserInfo::avatar},
                                         {"progressBar", &UserInfo::progressBar},
                                         {"flagImg", &UserInfo::flagImg},
                                         {"nickName", &UserInfo::nickName},
                                         {"lvlValue", &UserInfo::lvlValue},
                                         {"countryTxt", &UserInfo::countryTxt},
                                         {"userPowerTxt", &UserInfo::userPowerTxt},
                                         {"newVersionInfo", &UserInfo::newVersionInfo},
                                         Menu::OnClick("newVersionButton", &UserInfo::OpendNewVersionPopup),
                                     }};

void UserInfo::Configure(const engine::Json& v) { widgets_.Read(v); }

// May run again: the handlers are added once, guarded by subscribed_, while the shown values are
// refreshed on each call.
void UserInfo::Init(LobbyView* lobby) {
  widgets_.ResolveOnce(*this);
  baseViewLobby = lobby;
  auto* dm = DataManager::Instance();
  dataUserData = dm ? dm->GetDataModel<DataUserData>() : nullptr;
  Menu::User::User* me = dataUserData ? dataUserData->Myself() : nullptr;
  auto* money = dm ? dm->GetDataModel<DataMoney>() : nullptr;
  if (!subscribed_) {
    // The handlers are kept in members because Destroy has to remove the same ones that were added
    // here.
    levelHandler_ = engine::Action<int>(engine::WhileAlive(this, &UserInfo::OnLevelChange));
    avatarHandler_ = engine::Action<int>(engine::WhileAlive(this, &UserInfo::OnAvatarChange));
    powerHandler_ = engine::Action<int>(engine::WhileAlive(this, &UserInfo::OnPowerChange));
    xpHandler_ = engine::Action<int>(engine::WhileAlive(this, &UserInfo::OnXpChange));
    nickHandler_ = engine::Action<const std::string&>(engine::WhileAlive(this, &UserInfo::OnNicknameChange));
    if (me) {
      me->onLevelChange.Add(levelHandler_);
      me->onAvatarChange.Add(avatarHandler_);
      me->onPowerChange.Add(powerHandler_);
      me->onNickNameChange.Add(nickHandler_);
    }
    if (money) money->SubscribeOnChange(Menu::ResType::UserXP, xpHandler_);
    subscribed_ = true;
  }
  if (!me) {
    Logger::LogWarning("The player card has no profile to show");
    return;
  }
  // The events report later changes, so the current values are pushed through the same handlers to
  // fill the card now.
  OnLevelChange(me->Level());
  OnNicknameChange(me->NickName());
  OnAvatarChange(me->AvatarID());
  OnPowerChange(me->Power());
  if (auto* flag = flagImg.Get(); flag && dm && dm->resCountryDatabaseIcon) {
    const std::string sprite = dm->resCountryDatabaseIcon->GetFlagSpriteAtIdentity(me->country);
    // A country without a flag sprite keeps the image already there.
    if (!sprite.empty()) flag->SetSprite(sprite);
  }
  if (auto* t = countryTxt.Get()) t->SetText(engine::ToUpperUnicode(me->country));
  NewVersionWidgetUpdate();
}

// Reached from the lobby's Destroy and again from OnDestroy; the flag makes the second call do
// nothing.
void UserInfo::Destroy() {
  if (!subscribed_) return;
  subscribed_ = false;
  auto* dm = DataManager::Instance();
  if (Menu::User::User* me = dataUserData ? dataUserData->Myself() : nullptr) {
    me->onLevelChange.Remove(levelHandler_);
    me->onAvatarChange.Remove(avatarHandler_);
    me->onPowerChange.Remove(powerHandler_);
    me->onNickNameChange.Remove(nickHandler_);
  }
  if (auto* money = dm ? dm->GetDataModel<DataMoney>() : nullptr)
    money->UnsubscribeOnChange(Menu::ResType::UserXP, xpHandler_);
}

void UserInfo::OnDestroy() { Destroy(); }

// A new level also means a new xp requirement, so the bar is recomputed with the label.
void UserInfo::OnLevelChange(int level) {
  if (auto* t = lvlValue.Get()) t->SetText(std::to_string(level));
  UpdateProgressBar();
}

void UserInfo::OnNicknameChange(const std::string& nickname) {
  if (auto* t = nickName.Get()) t->SetText(nickname);
}

void UserInfo::OnAvatarChange(int avatarId) {
  // An avatar id is a car id; an id the table does not know shows its first picture.
  auto* dm = DataManager::Instance();
  const std::string sprite =
      dm && dm->avatarImagesDatabase ? dm->avatarImagesDatabase->GetAvatarByCarID(avatarId) : std::string();
  if (auto* a = avatar.Get(); a && !sprite.empty()) a->SetSprite(sprite);
}

void UserInfo::OnPowerChange(int power) {
  if (auto* t = userPowerTxt.Get()) t->SetText(std::to_string(power));
}

// The amount passed in is ignored; the bar reads the current xp from the money model.
void UserInfo::OnXpChange(int) { UpdateProgressBar(); }

// Shows the xp as a share of what the current level requires. With 150 xp and an xpMax of 600 the
// bar is filled to 0.25. Without a profile or a money model it is left as it is.
void UserInfo::UpdateProgressBar() {
  auto* dm = DataManager::Instance();
  Menu::User::User* me = dataUserData ? dataUserData->Myself() : nullptr;
  auto* money = dm ? dm->GetDataModel<DataMoney>() : nullptr;
  if (!me || !money) return;
  const int32_t level = me->Level(), xp = money->XpCurrent();
  const auto* table = dm->userUpDatabase.get();
  // Levels count from 1 and rows from 0: level 1 reads row 0, and in a table of 50 rows level 50
  // reads row 49 while level 51 has none. Testing level >= 1 first keeps a zero or negative level
  // from turning into a huge index in the cast.
  const auto* row = table && level >= 1 && static_cast<size_t>(level) <= table->userUpDataSettings.size()
                        ? &table->userUpDataSettings[static_cast<size_t>(level) - 1]
                        : nullptr;
  if (!row || row->xpMax <= 0) {
    // Past the level table (or a level or requirement the table cannot mean): nothing to reach.
    if (auto* bar = progressBar.Get()) bar->SetFillAmount(1);
    return;
  }
  if (auto* bar = progressBar.Get()) bar->SetFillAmount(static_cast<float>(xp) / static_cast<float>(row->xpMax));
  // The level is not raised here. Once the requirement is met a ping is loaded, and the card
  // changes when the profile reports a new level.
  if (xp >= row->xpMax)
    if (auto* ping = dm->GetDataModel<DataPing>()) ping->LoadData(nullptr);
}

// Hidden without options. The lobby calls this on each opening, so a changed option shows without
// a new Init.
void UserInfo::NewVersionWidgetUpdate() {
  widgets_.ResolveOnce(*this);
  const auto* options = ServerOptions(dataUserData);
  if (auto* w = newVersionInfo.Get()) w->SetActive(options && options->showDownloadNewVersionSoft == 1);
}

void UserInfo::OpendNewVersionPopup() {
  auto* lobby = baseViewLobby.Get();
  if (isLock || !lobby || lobby->IsViewLock()) return;
  auto* ui = lobby->GetUIManager();
  if (!ui) return;
  // Set before the window opens, so a second click cannot open another popup. The popup's close
  // callback releases it; if the window does not open, no close will follow, so it is released at
  // once below.
  isLock = true;
  auto info = std::make_shared<Menu::PopupNewVersionOpenInfo>();
  info->onCloseCallback = engine::WhileAlive(this, &UserInfo::UnlockView);
  if (!ui->OpenWindow(ViewType::PopupSoftDownloadNewVersion, info, nullptr)) isLock = false;
}

// ---------------------------------------------------------------- lobby

const WidgetTable LobbyView::kWidgets{
    "Menu::Lobby::LobbyView",
    {
        {"lobbyTabs", &LobbyView::lobbyTabs, "", WidgetFlags::Required},
        {"lobbyContentSelector", &LobbyView::lobbyContentSelector, "", WidgetFlags::Required},
        {"chestsBlock", &LobbyView::chestsBlock},
        {"userInfo", &LobbyView::userInfo},
        {"lobbyButtons", &LobbyView::lobbyButtons},
        {"objectsToDisable", &LobbyView::objectsToDisable},
        {"objectsToWhiteColor", &LobbyView::objectsToWhiteColor},
        Menu::OnClick("shareInviteButton", &LobbyView::ShareInviteClick),
        Menu::OnClick("settingsButton", &LobbyView::OpenSettings),
    }};

void LobbyView::Configure(const engine::Json& v) {
  BaseView::Configure(v);
  engine::json::Reader(v, "Menu::Lobby::LobbyView").Read("grayscaleMaterial", grayscaleMaterial);
  widgets_.Read(v);
}

void LobbyView::ShowTabContent(LobbyTabType type) {
  if (auto* selector = lobbyContentSelector.Get()) selector->ShowContent(type);
}

// The order matters: widgets are resolved before anything uses them, and the tabs get their change
// action before Home is selected, as that selection is what shows the first page.
void LobbyView::Init(UIManager* manager, DataManager* data) {
  BaseView::Init(manager, data);
  dataUserData = data ? data->GetDataModel<DataUserData>() : nullptr;
  widgets_.Resolve(*this);

  if (auto* tabs = lobbyTabs.Get()) {
    tabs->Init(engine::WhileAlive(this, &LobbyView::ShowTabContent));
    tabs->SelectTab(LobbyTabType::Home);
  }

  for (auto& b : lobbyButtons)
    if (auto* button = b.Get()) button->Init(this, manager, grayscaleMaterial);

  // A missing setting counts as 1, so the seasonal look is on by default. When it is off the
  // seasonal objects are hidden and the tinted images go back to white.
  const bool seasonal = engine::Prefs::GetInt(kHalloweenEnableKey, 1) == 1;
  for (auto& g : objectsToDisable)
    if (auto* o = g.Get()) o->SetActive(seasonal);
  if (!seasonal)
    for (auto& i : objectsToWhiteColor)
      if (auto* img = i.Get()) img->SetColor(engine::Color::White());

  if (auto* card = userInfo.Get()) card->Init(this);

  engine::Ref<LobbyView> self(this);
  // The lobby part tutorial waits for a level-up popup that is open when the lobby opens.
  levelUpClosed_ = engine::Action<ViewType>([self](ViewType closed) {
    auto* lobby = self.Get();
    if (!lobby || closed != ViewType::PopupLevelUp || !lobby->waitsForLevelUp_) return;
    lobby->waitsForLevelUp_ = false;
    lobby->ContinueTutor();
  });
  if (manager) manager->actionViewClose.Subscribe(levelUpClosed_);
}

// The buttons are refreshed before the tutorial step, because ContinueTutor asks the heroic button
// whether it is unlocked.
void LobbyView::Open(OpenInfoPtr info, ParentViewPtr parent) {
  UpdateLobby();
  const auto* options = ServerOptions(dataUserData);
  if (auto* block = chestsBlock.Get()) block->OnOpen(options ? options->showInviteFriend : 0);
  for (auto& b : lobbyButtons)
    if (auto* button = b.Get()) button->Open();
  // A LobbyOpen only names the tab to select. It is used up here, so the base view gets no
  // open-info; info of another type is passed on unchanged.
  if (auto tab = std::dynamic_pointer_cast<LobbyOpen>(info)) {
    if (auto* tabs = lobbyTabs.Get()) tabs->SelectTab(tab->lobbyTabType);
    info = nullptr;
  }
  UnlockButtons();
  // A listener may destroy the lobby, so nothing below touches a member until the reference has
  // been tested.
  engine::Ref<LobbyView> self(this);
  if (!onOpened.Empty()) onOpened.Invoke();
  if (!self) return;
  Analytics::Send("lobby_open");

  auto* dm = dataManager.Get();
  auto* init = dm ? dm->GetDataModel<DataPlayerInit>() : nullptr;
  // A migrated user gets no tutorial here. Without the player-init model the user counts as not
  // migrated.
  if (!init || !init->IsMigrateUser()) {
    auto* levelUp = uiManager ? uiManager->GetViewController(ViewType::PopupLevelUp) : nullptr;
    if (levelUp && levelUp->IsOpened()) {
      waitsForLevelUp_ = true;
    } else {
      ContinueTutor();
    }
  }
  BaseView::Open(info, parent);
}

// Offers the new version at most once in a run, and across runs not again until the stored time
// has passed.
void LobbyView::UpdateLobby() {
  if (auto* card = userInfo.Get()) card->NewVersionWidgetUpdate();
  // The run's flag is asked first, so the first opening of a run uses it up even when the
  // option is off.
  if (GameSettings::gameSessionData.IsNewVersionPopupOpen()) return;
  const auto* options = ServerOptions(dataUserData);
  if (!options || options->showDownloadNewVersionSoft != 1) return;
  // The clock gives milliseconds and the setting holds seconds: 5,000,000 becomes 5,000. A stored
  // 5,000 still blocks the prompt at second 5,000 and lets it through at 5,001. A missing setting
  // reads as 0.
  const int64_t now = engine::Clock::Current().LocalMillisecondsSince2021() / 1000;
  if (engine::Prefs::GetInt(kLastOpenNewVersionSoftKey, 0) >= now) return;
  // The sum is made in 64 bits and capped, because the setting is a 32-bit integer and a plain
  // cast could wrap to a negative time, which would let the prompt through on each run.
  engine::Prefs::SetInt(kLastOpenNewVersionSoftKey,
                        static_cast<int32_t>(std::min<int64_t>(now + kNewVersionPromptPeriodSeconds, INT32_MAX)));
  engine::Prefs::Save();
  engine::Ref<LobbyView> self(this);
  // The player may answer after the lobby is gone; the store page then opens directly.
  ShowUpdatePrompt([self](NotificationCanv::NotifyType t) {
    if (auto* lobby = self.Get()) lobby->OpenUrlDownloadNewVersion(t);
    else OpenStorePage();
  });
  Analytics::Send("lobby_newversionsoft");
}

void LobbyView::OpenUrlDownloadNewVersion(NotificationCanv::NotifyType) { OpenStorePage(); }

// Starts the heroic tutorial unless its key is already stored or one is still on screen. Called
// from Open, or from the close listener when a level-up popup was in the way.
void LobbyView::ContinueTutor() {
  if (engine::Prefs::HasKey(kHeroTutorKey) || heroTutor) return;
  // The tutorial points at the heroic button and is done once the heroic track has been opened:
  // while that button is locked it would point at a button that does nothing, over the first
  // lobbies of every new player, and come back at each opening.
  auto* heroic = GetGameObject()->GetComponentInChildren<HeroModeLB>(true);
  // A lobby without a heroic button does not stop the tutorial; only a locked one does.
  if (heroic && !heroic->IsOpened()) return;
  heroTutor = Menu::Interactive::StartPartTutorial(kHeroTutorTemplate, kHeroTutorKey);
}

void LobbyView::ShareInviteClick() {
  if (isViewLock || !isOpened) return;
  Analytics::Send("lobby_clickInvite");
  // The popup gets the lobby's parent view as its way back, while the settings below open without
  // one.
  if (auto* m = uiManager.Get()) m->OpenWindow(ViewType::PopupInviteFriend, nullptr, GetParentView());
}

void LobbyView::OpenSettings() {
  if (isViewLock || !isOpened) return;
  if (auto* m = uiManager.Get()) m->OpenWindow(ViewType::Settings, nullptr, nullptr);
}

// Called for its effect on the buttons, which update their own badges. Their results are dropped
// and the lobby itself reports no news.
int LobbyView::GetRedAlert() {
  for (auto& b : lobbyButtons)
    if (auto* button = b.Get()) button->GetRedAlert();
  return 0;
}

// Clears the reference as well as destroying the tutorial, so ContinueTutor can start it again at
// the next opening if its key has not been stored.
void LobbyView::Close(bool isPreviousOpen) {
  if (auto* tutor = heroTutor.Get()) engine::GameObject::Destroy(tutor);
  heroTutor.Reset();
  BaseView::Close(isPreviousOpen);
}

// The card lets go of the profile and money events and the lobby of the view-close event before
// the base is torn down. Clearing the waiting flag drops a tutorial still held back by a level-up
// popup.
void LobbyView::Destroy() {
  if (auto* card = userInfo.Get()) card->Destroy();
  if (auto* m = uiManager.Get()) m->actionViewClose.Unsubscribe(levelUpClosed_);
  waitsForLevelUp_ = false;
  BaseView::Destroy();
}

}  // namespace Menu::Lobby
