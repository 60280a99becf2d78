#include "shop/screens/RewardPopups.h"

#include "core/ButtonBinding.h"
#include "core/Logger.h"
#include "core/SoundController.h"
#include "core/WidgetFind.h"
#include "engine/core/Hook.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Statics.h"
#include "engine/io/JsonAccess.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "ui/Chest.h"
#include "ui/RewardThings.h"
#include "ui/UIManager.h"

// ---------------------------------------------------------------- chest-open popup

void ISeasonalOfferOpener::Open() { Logger::Log("The seasonal offer is not in the game yet; nothing opens after the chest"); }

void PopupChestOpen::Configure(const engine::Json& v) {
  BaseView::Configure(v);
  engine::json::Reader(v, "PopupChestOpen")
      .Read("study1", study1Path_)
      .Read("study2", study2Path_)
      .Read("rewardLoot", rewardPath_)
      .Read("scrollView", scrollPath_)
      .Read("blueChest", bluePath_)
      .Read("pinkChest", pinkPath_)
      .Read("closeButton", closePath_);
}

void PopupChestOpen::BindParts() {
  study1 = Menu::FindObject(*this, study1Path_);
  study2 = Menu::FindObject(*this, study2Path_);
  rewardLoot = Menu::FindWidget<Menu::Reward::DynamicBlockThings>(*this, rewardPath_);
  scrollView = Menu::FindWidget<engine::ScrollRect>(*this, scrollPath_);
  blueChest = Menu::FindWidget<Menu::Chests::Chest>(*this, bluePath_);
  pinkChest = Menu::FindWidget<Menu::Chests::Chest>(*this, pinkPath_);
  if (!rewardLoot) Logger::LogError(Name(), " has no reward list at ", rewardPath_);
  if (!blueChest || !pinkChest) Logger::LogError(Name(), " lacks a chest at ", bluePath_, " or ", pinkPath_);
}

void PopupChestOpen::Init(Menu::UIManager* manager, DataManager* data) {
  BaseView::Init(manager, data);
  BindParts();
  if (!closePath_.empty()) Menu::BindButton(*this, closePath_, engine::WhileAlive(this, &PopupChestOpen::OnCloseClick));
}

Menu::Chests::Chest* PopupChestOpen::ChestOf(PopupChestOpenInfo::ChestOpenType type) const {
  return type == PopupChestOpenInfo::ChestOpenType::BlueChest ? blueChest.Get() : pinkChest.Get();
}

void PopupChestOpen::Open(OpenInfoPtr info, ParentViewPtr parent) {
  auto oi = std::dynamic_pointer_cast<PopupChestOpenInfo>(info);
  if (!oi) {
    Logger::LogError("The chest-open popup needs its own open-info; it stays closed");
    return;
  }
  BaseView::Open(info, parent);
  if (oi->isShowAnimation) {
    if (auto* g = study1.Get()) g->SetActive(true);
    if (auto* g = study2.Get()) g->SetActive(false);
  }
  const bool blue = oi->chestType == PopupChestOpenInfo::ChestOpenType::BlueChest;
  if (auto* c = blueChest.Get()) c->GetGameObject()->SetActive(blue);
  if (auto* c = pinkChest.Get()) c->GetGameObject()->SetActive(!blue);
  engine::Ref<PopupChestOpen> self(this);
  if (auto* chest = ChestOf(oi->chestType))
    chest->StartOpening(oi->isShowAnimation, [self] {
      if (auto* p = self.Get()) p->OpenEffect();
    }, nullptr);
  else OpenEffect();
  if (!self) return;
  onCloseCallback = oi->onCloseCallback;
  if (oi->loot) {
    Menu::GrantLoot(*oi->loot);
    if (auto* list = rewardLoot.Get()) list->SetLoot(*oi->loot);
  } else {
    Logger::LogWarning("The chest-open popup was opened without a bundle");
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
  LockButtons();
  if (auto* m = uiManager.Get()) m->CloseWindow(GetViewType(), false);
  else Close(false);
}

void PopupChestOpen::Close(bool isPreviousOpen) {
  engine::Ref<PopupChestOpen> self(this);
  if (auto run = std::move(onCloseCallback)) run();
  if (!self) return;
  onCloseCallback = nullptr;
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

void PopupReward::Configure(const engine::Json& v) {
  BaseView::Configure(v);
  engine::json::Reader(v, "Menu::PopupReward::PopupReward")
      .Read("dynamicBlockThings", blockPath_)
      .Read("titleTxt", titlePath_)
      .Read("takeBtn", takePath_);
}

void PopupReward::Init(Menu::UIManager* manager, DataManager* data) {
  BaseView::Init(manager, data);
  dynamicBlockThings = Menu::FindWidget<Menu::Reward::DynamicBlockThings>(*this, blockPath_);
  titleTxt = Menu::FindWidget<engine::Text>(*this, titlePath_);
  takeBtn = Menu::FindObject(*this, takePath_);
  if (!dynamicBlockThings) Logger::LogError(Name(), " has no reward list at ", blockPath_);
  if (takeBtn) Menu::BindButton(*this, takePath_, engine::WhileAlive(this, &PopupReward::OnTakeBtnClick));
}

void PopupReward::Open(OpenInfoPtr info, ParentViewPtr parent) {
  auto given = std::dynamic_pointer_cast<PopupRewardOpenInfo>(info);
  if (!given) {
    Logger::LogError("The reward popup needs a reward open-info; it stays closed");
    return;
  }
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
    auto run = oi->onTakeCallback;
    run();
  }
  if (!self || !isOpened) return;
  if (auto* m = uiManager.Get()) m->CloseWindow(GetViewType(), false);
  else Close(false);
}

}  // namespace Menu::PopupReward

// ---------------------------------------------------------------- possible-reward popup

void PopupPossibleReward::Configure(const engine::Json& v) {
  BaseView::Configure(v);
  engine::json::Reader(v, "PopupPossibleReward").Read("dynamicBlockThings", blockPath_).Read("closeButton", closePath_);
}

void PopupPossibleReward::Init(Menu::UIManager* manager, DataManager* data) {
  BaseView::Init(manager, data);
  dynamicBlockThings = Menu::FindWidget<Menu::Reward::DynamicBlockThings>(*this, blockPath_);
  if (!dynamicBlockThings) Logger::LogError(Name(), " has no reward list at ", blockPath_);
  if (!closePath_.empty()) {
    engine::Ref<PopupPossibleReward> self(this);
    Menu::BindButton(*this, closePath_, [self] {
      auto* p = self.Get();
      if (!p || !p->IsOpened() || p->IsViewLock()) return;
      if (auto* m = p->GetUIManager()) m->CloseWindow(p->GetViewType(), false);
    });
  }
}

void PopupPossibleReward::Open(OpenInfoPtr info, ParentViewPtr parent) {
  auto oi = std::dynamic_pointer_cast<PopupPossibleRewardOpenInfo>(info);
  loot = oi ? oi->loot : nullptr;
  if (auto* list = dynamicBlockThings.Get()) {
    if (loot) list->SetLoot(*loot);
    else list->Clear();
  }
  BaseView::Open(info, parent);
}
