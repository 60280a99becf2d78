/*
 * Shows the two popups for pending rewards and settles each reward with the server. Open takes the
 * reward record out of the open info; a button press then locks the view and passes the record to
 * ConfirmThenGrant, which grants the loot from the answer's callback. The level-up popup waits for
 * that answer before it finishes, while the invitation popup ends with its take animation. Since a
 * view can be gone by the time a callback runs, the callbacks reach it through a Ref and test it
 * first.
 */
#include "social/rewards/PendingRewardPopups.h"

#include "core/Analytics.h"
#include "core/GameCore.h"
#include "core/Logger.h"
#include "core/SoundController.h"
#include "core/TutorialBase.h"
#include "data/DataManager.h"
#include "data/DataMoney.h"
#include "data/DataUserData.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/io/JsonAccess.h"
#include "engine/ui/Text.h"
#include "social/widgets/WidgetParts.h"
#include "ui/Chest.h"
#include "ui/PartTutorialHost.h"
#include "ui/RewardThings.h"
#include "ui/SharedPopupInfos.h"
#include "ui/UIManager.h"

namespace {

// Null when the info is null, is of another type or carries no record; both popups take a null
// record to mean there is nothing to confirm.
std::shared_ptr<RewardPoolOpenInfo> RecordOf(const OpenInfoPtr& info) {
  auto popup = std::dynamic_pointer_cast<RewardPoolPopupInfo>(info);
  return popup ? popup->reward : nullptr;
}

// Confirms a pending reward to the server and grants it on the client once the server has
// accepted it: a refused reward stays on the server, which offers it again at the next start.
// The grant does not depend on the popup, which may be gone when the answer comes; then runs
// whatever the answer came, success or not.
bool ConfirmThenGrant(DataManager* dm, std::shared_ptr<RewardPoolOpenInfo> reward, std::function<void()> then) {
  auto* confirm = dm ? dm->GetDataModel<DataRewardConfirm>() : nullptr;
  // On false nothing was sent and then will not run, so a caller that waits for it must finish by
  // itself.
  if (!confirm) {
    Logger::LogError("No reward confirmation model; the reward is neither confirmed nor granted");
    return false;
  }
  // Copied out before the call because the lambda moves reward away, and the order in which the
  // arguments are evaluated is unspecified: reading reward->lootId in DataArgs could dereference
  // an emptied pointer.
  const int32_t lootId = reward->lootId;
  confirm->LoadData(DataCallback([reward = std::move(reward), then = std::move(then)](IData* model) {
                      // A null model counts as a refusal.
                      if (model && model->IsSuccess()) {
                        if (reward->loot) Menu::GrantLoot(*reward->loot);
                      } else {
                        Logger::LogWarning("The server refused pending reward ", reward->lootId,
                                           "; nothing is granted, and it is offered again at the next start");
                      }
                      if (then) then();
                    }),
                    DataArgs{lootId});
  return true;
}

}  // namespace

// ---------------------------------------------------------------- level-up

const Menu::WidgetTable PopupLevelUpView::kWidgets{
    "PopupLevelUpView",
    {
        {"rewardLoot", &PopupLevelUpView::rewardLoot},
        {"levelText", &PopupLevelUpView::levelText},
        Menu::OnClick("continueButton", &PopupLevelUpView::ContinueClick),
        Menu::OnClick("upgradeCarButton", &PopupLevelUpView::UpgradeCarClick),
    }};

void PopupLevelUpView::Configure(const engine::Json& v) {
  BaseView::Configure(v);
  widgets_.Read(v);
}

void PopupLevelUpView::Init(Menu::UIManager* manager, DataManager* data) {
  BaseView::Init(manager, data);
  widgets_.Resolve(*this);
}

void PopupLevelUpView::Open(OpenInfoPtr info, ParentViewPtr parent) {
  Menu::SoundController::PlaySingle(Menu::SoundClipType::UpLevelUser);
  rewData = RecordOf(info);
  if (rewData) {
    if (auto* block = rewardLoot.Get(); block && rewData->loot) block->SetLoot(*rewData->loot);
    // The new level and experience are the player's from the moment the popup shows them, before
    // the reward is taken.
    if (rewData->extraData.is_object()) {
      constexpr const char* ctx = "level-up Info";
      // The current value is the fallback for a missing field: at level 7, an "Info" that holds
      // only "UserXP" leaves the level at 7 and changes just the experience.
      if (auto* me = Menu::Social::Myself())
        me->SetLevel(engine::json::GetInt(rewData->extraData, "Level", me->Level(), ctx));
      auto* dm = DataManager::Instance();
      if (auto* money = dm ? dm->GetDataModel<DataMoney>() : nullptr)
        money->SetXpCurrent(engine::json::GetInt(rewData->extraData, "UserXP", money->XpCurrent(), ctx));
    } else if (!rewData->extraData.is_null()) {
      Logger::LogWarning("A level-up's \"Info\" is not an object; the level stays as it is");
    }
    // The text comes from the player's model, not from the record, so it is right even when "Info"
    // brought no level.
    if (auto* me = Menu::Social::Myself(); me && levelText) levelText->SetText(std::to_string(me->Level()));
  } else {
    Logger::LogWarning("The level-up popup was opened without a pending reward; taking it only closes it");
  }
  // Take leaves the buttons locked, so an instance that is opened again has to release them here.
  UnlockButtons();
  interactiveService = Menu::Interactive::FindPartTutorial();
  if (auto* tutor = interactiveService.Get()) tutor->SetActive(false);
  BaseView::Open(info, parent);
}

void PopupLevelUpView::ContinueClick() { Take(false); }

void PopupLevelUpView::UpgradeCarClick() { Take(true); }

void PopupLevelUpView::Take(bool toGarage) {
  // The lock drops a second press while the first confirmation is on its way, so the same reward
  // is not sent twice.
  if (!isOpened || isViewLock) return;
  LockButtons();
  engine::Ref<PopupLevelUpView> self(this);
  if (rewData) {
    auto* me = Menu::Social::Myself();
    Menu::Analytics::Send("user_levelup_" + std::to_string(me ? me->Level() : 0));
    // When the request was sent, rewData stays set and Finish is left to OnConfirmed. When it was
    // not, rewData is cleared and the last line of Take calls Finish instead, so the popup does
    // not stay up with locked buttons.
    const bool sent = ConfirmThenGrant(dataManager.Get(), rewData, [self] {
      if (auto* v = self.Get()) v->OnConfirmed();
    });
    if (!self) return;
    // Without a confirmation there is no answer to wait for.
    if (!sent) rewData = nullptr;
  }
  if (toGarage)
    if (auto* m = uiManager.Get()) {
      // Closing comes first, or it would take the garage down too. This popup is closed with the
      // rest, perhaps before the server's answer.
      m->CloseAllWindows();
      m->OpenWindow(Menu::ViewType::Garage, nullptr, std::make_shared<ParentView>(nullptr));
    }
  // Without a record there is nothing to confirm: the popup ends here.
  if (self && !rewData) Finish();
}

// Runs after a refusal as well, since ConfirmThenGrant calls it for either answer; otherwise a
// refused reward would leave the popup open and locked.
void PopupLevelUpView::OnConfirmed() {
  if (auto* core = GameCore::Instance()) core->NextStepTutorial(TutorialBase::TutorType::Radudera, 5, -1);
  Finish();
}

void PopupLevelUpView::Finish() {
  engine::Ref<PopupLevelUpView> self(this);
  // Moved to a local and cleared before the call, so it runs once and a callback that subscribes a
  // new action does not have it wiped afterwards.
  if (auto run = std::move(onClose)) {
    onClose = nullptr;
    run();
  }
  // The callback may have destroyed the popup.
  if (!self) return;
  // Already false when the way to the garage closed the popup; the tutorial object still has to be
  // shown again below.
  if (isOpened) {
    Menu::Social::CloseView(*this, false);
  }
  if (!self) return;
  if (auto* tutor = interactiveService.Get()) tutor->SetActive(true);
  interactiveService.Reset();
}

// ---------------------------------------------------------------- invitation reward

namespace Menu::PopupShare {

const Menu::WidgetTable PopupShareRewardView::kWidgets{
    "Menu::PopupShare::PopupShareRewardView",
    {
        {"chestAnimationActions", &PopupShareRewardView::chestAnimationActions},
        {"animator", &PopupShareRewardView::animator},
        {"goldCntTxt", &PopupShareRewardView::goldCntTxt},
        Menu::OnClick("takeButton", &PopupShareRewardView::TakeClick),
    }};

void PopupShareRewardView::Configure(const engine::Json& v) {
  BaseView::Configure(v);
  widgets_.Read(v);
}

void PopupShareRewardView::Init(Menu::UIManager* manager, DataManager* data) {
  BaseView::Init(manager, data);
  widgets_.Resolve(*this);
  // The take animation's last frame raises this event.
  if (auto* a = animator.Get())
    a->onAnimationEvent.Add(
        engine::Action<const std::string&>(engine::WhileAlive(this, &PopupShareRewardView::OnAnimatorEvent)));
}

void PopupShareRewardView::OnAnimatorEvent(const std::string& name) {
  // Other events of the same animator are ignored.
  if (name == "OnAnimationFinish") OnAnimationFinish();
}

void PopupShareRewardView::Open(OpenInfoPtr info, ParentViewPtr parent) {
  rewData = RecordOf(info);
  if (rewData && rewData->loot) {
    for (const auto& e : rewData->loot->GetAvailableRes())
      if (e && e->resType == Menu::ResType::Gold) {
        if (auto* t = goldCntTxt.Get()) t->SetText(std::to_string(e->elCount));
        // Only the first gold entry is shown: with entries of 50 and 20 the text reads 50. Without
        // one the text keeps its earlier value.
        break;
      }
  } else if (!rewData) {
    Logger::LogWarning("The invitation-reward popup was opened without a pending reward; it grants nothing");
  }
  BaseView::Open(info, parent);
  SetAnimator(true, false, false);
  if (auto* chest = chestAnimationActions.Get()) {
    // OnAnimationFinish hid the chest at the end of an earlier showing.
    chest->GetGameObject()->SetActive(true);
    engine::Ref<PopupShareRewardView> self(this);
    chest->StartOpening(
        true,
        [self] {
          if (auto* v = self.Get()) v->OnOpenFinish();
        },
        [self] {
          if (auto* v = self.Get()) v->OnFallFinish();
        });
  } else {
    // With no chest there is no callback to wait for, and the take button could stay locked from
    // an earlier take.
    OnOpenFinish();
  }
}

// Writes all three flags together, so none is left over from an earlier phase or showing.
void PopupShareRewardView::SetAnimator(bool startFall, bool opened, bool rewardTook) {
  auto* a = animator.Get();
  if (!a) return;
  a->SetBool("IsStartFall", startFall);
  a->SetBool("IsOpened", opened);
  a->SetBool("IsRewardTook", rewardTook);
}

// Sets the same flags as OnOpenFinish but does not release the buttons; that waits for the end of
// the opening.
void PopupShareRewardView::OnFallFinish() { SetAnimator(false, true, false); }

void PopupShareRewardView::OnOpenFinish() {
  SetAnimator(false, true, false);
  UnlockButtons();
}

void PopupShareRewardView::TakeClick() {
  if (!isOpened || isViewLock) return;
  LockButtons();
  if (auto* a = animator.Get()) a->SetBool("IsRewardTook", true);
  if (!rewData) {
    // Nothing to take or confirm; the animation still ends the popup.
    if (!animator) OnAnimationFinish();
    return;
  }
  // The take animation does not wait for the answer; the gold comes when the server accepts.
  ConfirmThenGrant(dataManager.Get(), rewData, nullptr);
  // Without an animator no finishing event will come, so the popup is ended directly.
  if (!animator) OnAnimationFinish();
}

void PopupShareRewardView::OnAnimationFinish() {
  // Ignores an animation event that arrives after the popup was closed some other way.
  if (!isOpened) return;
  if (auto* chest = chestAnimationActions.Get()) chest->GetGameObject()->SetActive(false);
  Menu::Social::CloseView(*this, false);
}

}  // namespace Menu::PopupShare
