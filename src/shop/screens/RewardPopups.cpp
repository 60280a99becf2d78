/*
 * Runs three popups that show loot. The chest popup grants its bundle as soon as it opens and
 * lists it; the reward popup leaves the taking to a callback from its open-info; the last one just
 * lists a bundle. Each checks the type of its open-info when opening, and their close buttons ask
 * the UI manager to close the window. Callbacks run in the middle of opening, taking and closing
 * may destroy the popup, so a weak self reference is checked before its members are used again.
 */
#include "shop/screens/RewardPopups.h"

#include "core/Logger.h"
#include "core/SoundController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Hook.h"
#include "engine/core/Json.h"
#include "engine/core/Statics.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "ui/Chest.h"
#include "ui/RewardThings.h"
#include "ui/UIManager.h"

// ---------------------------------------------------------------- chest-open popup

void ISeasonalOfferOpener::Open() {
  // PopupChestOpen::Close gets here through the hook; this body only logs, and the closing goes on
  // after it.
  Logger::Log("The seasonal offer is not in the game yet; nothing opens after the chest");
}

const Menu::WidgetTable PopupChestOpen::kWidgets{
    "PopupChestOpen",
    {
        {"study1", &PopupChestOpen::study1},
        {"study2", &PopupChestOpen::study2},
        {"rewardLoot", &PopupChestOpen::rewardLoot, "", Menu::WidgetFlags::Required},
        {"scrollView", &PopupChestOpen::scrollView},
        {"blueChest", &PopupChestOpen::blueChest, "", Menu::WidgetFlags::Required},
        {"pinkChest", &PopupChestOpen::pinkChest, "", Menu::WidgetFlags::Required},
        Menu::OnClick("closeButton", &PopupChestOpen::OnCloseClick),
    }};

void PopupChestOpen::Configure(const engine::Json& v) {
  BaseView::Configure(v);
  widgets_.Read(v);
}

void PopupChestOpen::Init(Menu::UIManager* manager, DataManager* data) {
  BaseView::Init(manager, data);
  widgets_.Resolve(*this);
}

// Each type other than BlueChest gives the pink chest. Open uses the same rule to choose which
// chest is active, so the two must change together. The result is null when that widget is not
// bound.
Menu::Chests::Chest* PopupChestOpen::ChestOf(PopupChestOpenInfo::ChestOpenType type) const {
  return type == PopupChestOpenInfo::ChestOpenType::BlueChest ? blueChest.Get() : pinkChest.Get();
}

void PopupChestOpen::Open(OpenInfoPtr info, ParentViewPtr parent) {
  auto oi = std::dynamic_pointer_cast<PopupChestOpenInfo>(info);
  if (!oi) {
    Logger::LogError("The chest-open popup needs its own open-info; it stays closed");
    return;
  }
  // Comes after the type check, so a wrong open-info neither opens the view nor grants anything.
  BaseView::Open(info, parent);
  // With the animation the first stage shows until OpenEffect swaps it for the second; without it
  // the stages are left to OpenEffect alone.
  if (oi->isShowAnimation) {
    if (auto* g = study1.Get()) g->SetActive(true);
    if (auto* g = study2.Get()) g->SetActive(false);
  }
  const bool blue = oi->chestType == PopupChestOpenInfo::ChestOpenType::BlueChest;
  if (auto* c = blueChest.Get()) c->GetGameObject()->SetActive(blue);
  if (auto* c = pinkChest.Get()) c->GetGameObject()->SetActive(!blue);
  engine::Ref<PopupChestOpen> self(this);
  // The chest calls OpenEffect through a reference that may have died by then. Without a chest the
  // effect runs directly, so the second stage still appears.
  if (auto* chest = ChestOf(oi->chestType))
    chest->StartOpening(
        oi->isShowAnimation,
        [self] {
          if (auto* p = self.Get()) p->OpenEffect();
        },
        nullptr);
  else OpenEffect();
  if (!self) return;
  // Kept in a field because the open-info is not stored; Close runs it once.
  onCloseCallback = oi->onCloseCallback;
  if (oi->loot) {
    // The loot is granted at opening and does not wait for the animation or the close button, so
    // leaving early loses nothing.
    Menu::GrantLoot(*oi->loot);
    if (auto* list = rewardLoot.Get()) list->SetLoot(*oi->loot);
  } else {
    Logger::LogWarning("The chest-open popup was opened without a bundle");
    // Removes the tiles of an earlier opening, which would otherwise look like this chest's
    // contents.
    if (auto* list = rewardLoot.Get()) list->Clear();
  }
  if (auto* scroll = scrollView.Get()) scroll->SetNormalizedPosition({0, 1});
  if (parent)
    if (auto* m = uiManager.Get())
      if (auto* below = m->GetViewController(parent->viewType)) below->TakeBackControl();
}

void PopupChestOpen::OpenEffect() {
  if (auto* g = study1.Get()) g->SetActive(false);
  if (auto* g = study2.Get()) g->SetActive(true);
  Menu::SoundController::PlaySingle(Menu::SoundClipType::OpenChest2);
}

void PopupChestOpen::OnCloseClick() {
  if (!isOpened || isViewLock) return;
  // Locked before the request to close, so a second click stops at the check above.
  LockButtons();
  if (auto* m = uiManager.Get()) m->CloseWindow(GetViewType(), false);
  else Close(false);
}

void PopupChestOpen::Close(bool isPreviousOpen) {
  engine::Ref<PopupChestOpen> self(this);
  // Moved out before it runs, so a close started from inside the callback does not run it again.
  if (auto run = std::move(onCloseCallback)) run();
  if (!self) return;
  // A moved-from callable is not guaranteed to be empty, so the field is cleared explicitly.
  onCloseCallback = nullptr;
  // Unlike the close callback this one is not cleared, so it is invoked again at later closes.
  if (!OnRewardTakedCallback.Empty()) OnRewardTakedCallback.Invoke();
  if (!self) return;
  if (auto* c = blueChest.Get()) c->GetGameObject()->SetActive(false);
  if (auto* c = pinkChest.Get()) c->GetGameObject()->SetActive(false);
  engine::Hook<ISeasonalOfferOpener>::Get().Open();
  if (!self) return;
  BaseView::Close(isPreviousOpen);
}

// ---------------------------------------------------------------- reward popup

namespace Menu::PopupReward {

// The take button shows only while taking is possible; the close button and the back item always,
// so that a preview with nothing to take can be left.
const Menu::WidgetTable PopupReward::kWidgets{
    "PopupReward",
    {
        {"dynamicBlockThings", &PopupReward::dynamicBlockThings, "", Menu::WidgetFlags::Required},
        {"titleTxt", &PopupReward::titleTxt},
        {"takeBtn", &PopupReward::takeBtn},
        Menu::OnClick("takeBtn", &PopupReward::OnTakeBtnClick),
        Menu::OnClick("closeButton", &PopupReward::OnCloseClick),
    }};

void PopupReward::Configure(const engine::Json& v) {
  BaseView::Configure(v);
  widgets_.Read(v);
}

void PopupReward::Init(Menu::UIManager* manager, DataManager* data) {
  BaseView::Init(manager, data);
  widgets_.Resolve(*this);
}

void PopupReward::Open(OpenInfoPtr info, ParentViewPtr parent) {
  auto given = std::dynamic_pointer_cast<PopupRewardOpenInfo>(info);
  if (!given) {
    Logger::LogError("The reward popup needs a reward open-info; it stays closed");
    return;
  }
  // Kept for the take button, which runs its callback later. A wrong open-info returns above and
  // leaves the earlier one in place.
  oi = given;
  if (auto* t = titleTxt.Get()) t->SetText(oi->title);
  if (auto* list = dynamicBlockThings.Get()) {
    if (oi->loot) list->SetLoot(*oi->loot);
    else list->Clear();
  }
  if (auto* b = takeBtn.Get()) b->SetActive(oi->isTakePossible);
  BaseView::Open(info, parent);
}

void PopupReward::OnTakeBtnClick() {
  if (!isOpened || isViewLock) return;
  LockButtons();
  engine::Ref<PopupReward> self(this);
  if (oi && oi->onTakeCallback) {
    // Runs a copy, so the function stays alive even if the callback replaces the open-info or
    // destroys the popup.
    auto run = oi->onTakeCallback;
    run();
  }
  // The callback may already have closed or destroyed the popup; a second close must not follow.
  if (!self || !isOpened) return;
  if (auto* m = uiManager.Get()) m->CloseWindow(GetViewType(), false);
  else Close(false);
}

// Leaves without running the take callback, so closing a preview takes nothing.
void PopupReward::OnCloseClick() {
  if (!isOpened || isViewLock) return;
  LockButtons();
  if (auto* m = uiManager.Get()) m->CloseWindow(GetViewType(), false);
  else Close(false);
}

}  // namespace Menu::PopupReward

// ---------------------------------------------------------------- possible-reward popup

const Menu::WidgetTable PopupPossibleReward::kWidgets{
    "PopupPossibleReward",
    {
        {"dynamicBlockThings", &PopupPossibleReward::dynamicBlockThings, "", Menu::WidgetFlags::Required},
        Menu::OnClick("closeButton", &PopupPossibleReward::OnCloseClick),
    }};

void PopupPossibleReward::Configure(const engine::Json& v) {
  BaseView::Configure(v);
  widgets_.Read(v);
}

void PopupPossibleReward::Init(Menu::UIManager* manager, DataManager* data) {
  BaseView::Init(manager, data);
  widgets_.Resolve(*this);
}

void PopupPossibleReward::OnCloseClick() {
  if (!IsOpened() || IsViewLock()) return;
  if (auto* m = GetUIManager()) m->CloseWindow(GetViewType(), false);
}

void PopupPossibleReward::Open(OpenInfoPtr info, ParentViewPtr parent) {
  auto oi = std::dynamic_pointer_cast<PopupPossibleRewardOpenInfo>(info);
  // A wrong or missing open-info does not stop this popup, unlike the other two: it opens with an
  // empty list. The field holds on to the bundle after the open-info is gone.
  loot = oi ? oi->loot : nullptr;
  if (auto* list = dynamicBlockThings.Get()) {
    if (loot) list->SetLoot(*loot);
    else list->Clear();
  }
  BaseView::Open(info, parent);
}
