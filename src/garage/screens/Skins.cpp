/*
 * Lists the looks of the car on the stand, previews a tapped one there and sends the equipped one
 * as a request. OnOpenStand supplies the car and the stand and must come before OnOpen, which
 * builds one item per look, puts the unlocked ones first, selects the equipped look and scrolls to
 * it. An item's tap comes back through callbacks: an unlocked look goes to OnSelect, a locked one
 * only brings up a note on how it is won. The selected look is a preview and the equipped one is
 * the player's choice; OnEquipClick copies the first into the second, and OnClose puts the
 * equipped look back on the stand. Taps and equips are also reported to the tutorial.
 */
#include "garage/screens/Skins.h"

#include <algorithm>

#include "car/CarController.h"
#include "core/GameCore.h"
#include "core/LocalizedFormat.h"
#include "core/Localizer.h"
#include "core/Logger.h"
#include "core/TutorialBase.h"
#include "data/CampaignTables.h"
#include "data/CarTables.h"
#include "data/DataManager.h"
#include "data/DataMoney.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/io/JsonAccess.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "garage/CarInfo.h"
#include "garage/CarUpgradeRequests.h"
#include "garage/screens/WorkspaceView.h"
#include "modes/DataCompain.h"

namespace Menu::Workspace {

namespace {

// Selecting and equipping a skin are steps of the tutorial's skins stage. The report names the
// car, the skin and what was done ("car1Skin1Selected"), so that the stage waits for the skin it
// shows the player: the old look selected or equipped leaves it where it is. A report without a
// name (a locked skin's tap) is the stage's plain report.
void TellTutorial(const std::string& name = {}) {
  if (auto* core = GameCore::Instance())
    core->NextStepTutorial(TutorialBase::TutorType::Radudera, 6, -1, TutorialReport::Action, name);
}

}  // namespace

// The tutorial compares these names as text, so the format is a contract: car 1, skin 2 and
// Equipped give "car1Skin2Equipped". The skin is the number within its car, with 0 for the default
// look.
std::string Skins::SkinReport(int carId, int skin, SkinAction what) {
  return "car" + std::to_string(carId) + "Skin" + std::to_string(skin) +
         (what == SkinAction::Selected ? "Selected" : "Equipped");
}

// ---------------------------------------------------------------- one skin

const WidgetTable SkinItem::kWidgets{"Menu::Workspace::SkinItem",
                                     {
                                         {"carImage", &SkinItem::carImage, "Car"},
                                         {"glowGO", &SkinItem::glowGO, "Glow"},
                                         {"checkmarkGO", &SkinItem::checkmarkGO, "Checkmark"},
                                         {"lockGO", &SkinItem::lockGO, "Lock"},
                                         Menu::OnClick("button", &SkinItem::OnSelectBtn, "."),
                                     }};

void SkinItem::Configure(const engine::Json& v) {
  engine::json::Reader(v, "Menu::Workspace::SkinItem").Read("grayscaleMaterial", grayscaleMaterial);
  widgets_.Read(v);
}

// Fills a fresh item. A locked look is shown by another sprite name, the picture with
// grayscaleMaterial appended, so Configure must have read that suffix first. An empty picture
// hides the image object, which is also how Picture() later knows to report nothing.
void SkinItem::OnOpen(const std::string& picture, int skin, bool isEquiped, bool locked,
                      std::function<void(int)> select) {
  widgets_.ResolveOnce(*this);
  skinId = skin;
  isLocked = locked;
  onSelect = std::move(select);
  if (auto* g = lockGO.Get()) g->SetActive(locked);
  if (auto* img = carImage.Get()) {
    img->SetSprite(picture.empty() ? std::string() : locked ? picture + grayscaleMaterial : picture);
    img->GetGameObject()->SetActive(!picture.empty());
  }
  if (auto* g = checkmarkGO.Get()) g->SetActive(isEquiped);
}

// The check mark's own active flag is the state; no copy is kept, so an item without that widget
// reads as not equipped.
bool SkinItem::IsEquiped() const {
  auto* g = checkmarkGO.Get();
  return g && g->ActiveSelf();
}

std::string SkinItem::Picture() const {
  auto* img = carImage.Get();
  return img && img->GetGameObject()->ActiveSelf() ? img->Sprite() : std::string();
}

engine::GameObject* SkinItem::CarImageObject() const {
  auto* img = carImage.Get();
  return img ? img->GetGameObject() : nullptr;
}

// The tutorial hears of the tap before the list reacts. A locked item sends the report without a
// name and runs onLockedTap instead of onSelect, so a locked look never becomes the selected one
// through a tap.
void SkinItem::OnSelectBtn() {
  TellTutorial(isLocked ? std::string() : tutorialReport_);
  if (!isLocked && onSelect) onSelect(skinId);
  if (isLocked && onLockedTap) onLockedTap(skinId);
}

// The scale for t seconds into the pulse: a dip, then a growth that stops at kPulseSeconds. At
// 0.05 s it is 1 - 0.1 = 0.9; at 0.1 s both formulas give 0.8, so the two parts join without a
// jump. Changing one slope or the 0.1 alone breaks that join.
float SkinItem::PulseScale(float t) {
  if (t <= 0) return 1.f;
  if (t < 0.1f) return 1.f - 2.f * t;
  return 4.f * std::min(t, kPulseSeconds) + 0.4f;
}

// A running pulse is stopped first, so selecting the same item again restarts the effect instead
// of leaving two routines setting one scale.
void SkinItem::SetSelectState(bool selected) {
  widgets_.ResolveOnce(*this);
  isSelected_ = selected;
  if (pulse_.Valid()) StopRoutine(pulse_);
  pulse_ = {};
  if (selected) {
    if (auto* g = glowGO.Get()) g->SetActive(true);
    // The routine starts only on an object active in the hierarchy; a hidden item still gets its
    // glow, just without the pulse.
    if (GetGameObject()->ActiveInHierarchy()) pulse_ = StartRoutine(SelectEffect());
    return;
  }
  // The pulse leaves its last scale in place, and a stopped one may leave any scale in between, so
  // deselecting has to set the size back to 1.
  if (auto* o = CarImageObject()) o->GetTransform().SetLocalScale({1, 1});
  if (auto* g = glowGO.Get()) g->SetActive(false);
}

engine::Routine SkinItem::SelectEffect() {
  // One scale a frame, from the frame times, until the pulse's end; the last scale stays.
  float t = 0;
  while (true) {
    const float s = PulseScale(t);
    if (auto* o = CarImageObject()) o->GetTransform().SetLocalScale({s, s});
    // Tested after the scale is set, and t is capped at kPulseSeconds, so a long frame still ends
    // on the exact final scale.
    if (t >= kPulseSeconds) break;
    co_await engine::NextFrame{};
    t = std::min(t + engine::Time::DeltaTime(), kPulseSeconds);
  }
  // Clears the handle so that SetSelectState does not try to stop a routine that has already
  // ended.
  pulse_ = {};
}

// ---------------------------------------------------------------- the list

const WidgetTable Skins::kWidgets{
    "Menu::Workspace::Skins",
    {
        {"scrollRect", &Skins::scrollRect, "List"},
        {"skinsRoot", &Skins::skinsRoot, "List/Viewport/Content"},
        {"lockedNote", &Skins::lockedNote, "LockedNote"},
        {"lockedNoteTxt", &Skins::lockedNoteTxt, "LockedNote/Text"},
        {"equipButton", &Skins::equipButton, "EquipButton"},
        Menu::OnClick("equipButton", &Skins::OnEquipClick, "EquipButton", WidgetFlags::IfPresent),
    }};

void Skins::Configure(const engine::Json& v) {
  engine::json::Reader(v, "Menu::Workspace::Skins").Read("itemTemplate", itemTemplate);
  widgets_.Read(v);
}

// Takes the equipped skin from the car's own data (0 without a car) and drops any preview left
// from the car before. The stand gets its skin even while the list is closed.
void Skins::OnOpenStand(WorkspaceView* view, CarInfo* car, WorkspaceCarScene* stand) {
  workspaceView = view;
  carInfo = car;
  carScene = stand;
  selectedUnicSkin = equipedUnicSkinId = car ? car->unicSkinPuted : 0;
  if (auto* s = carScene.Get()) s->SetSkin(equipedUnicSkinId);
  if (!open_) return;
  // Another car on the stand while the list is shown (the workspace's arrows): every item, lock,
  // check mark, tutorial report and the equip button were built for the car before, so the list
  // is built again for this one, as opening it does. A tutorial step's scroll lock stays, at the
  // top, as the step asked.
  const bool scrollLocked = scrollRect.Get() && !scrollRect.Get()->Vertical();
  // The old items must go before OnOpen, which merely forgets its references to them. LockScroll
  // comes last because OnOpen scrolls to the selected item, which would undo the top position.
  DestroyItems();
  OnOpen();
  if (scrollLocked) LockScroll();
}

// Makes one item from the template, under skinsRoot or, without it, under this object. A template
// that lacks a SkinItem is logged and its object removed, so the other skins are still listed.
void Skins::AddItem(const std::string& picture, int skin, bool locked) {
  widgets_.ResolveOnce(*this);
  engine::GameObject* root = skinsRoot.Get() ? skinsRoot.Get() : GetGameObject();
  engine::GameObject* obj = engine::Templates::Instantiate(itemTemplate, &root->GetTransform());
  auto* item = obj ? obj->GetComponent<SkinItem>() : nullptr;
  if (!item) {
    Logger::LogError("Skins: the item template ", itemTemplate, " has no skin item; skin ", skin, " is not listed");
    if (obj) engine::GameObject::DestroyImmediate(obj);
    return;
  }
  obj->SetName("Skin" + std::to_string(skin));
  // The callbacks keep a Ref and look the list up at each tap, so a tap does nothing once the Ref
  // no longer resolves.
  engine::Ref<Skins> self(this);
  item->OnOpen(picture, skin, skin == equipedUnicSkinId, locked, [self](int n) {
    if (auto* s = self.Get()) s->OnSelect(n);
  });
  item->SetTutorialReport(SkinReport(carInfo ? carInfo->Id() : 0, skin, SkinAction::Selected));
  item->SetOnLockedTap([self](int n) {
    if (auto* s = self.Get()) s->OnLockedTap(n);
  });
  skinItems.emplace_back(item);
}

void Skins::OnOpen() {
  HideLockedNote();
  skinItems.clear();
  // Set before the check for a car: a list opened without one still counts as open, so a later
  // OnOpenStand builds it.
  open_ = true;
  selectedUnicSkin = equipedUnicSkinId;
  ShowEquipButton();
  if (!carInfo) {
    Logger::LogWarning("Skins: the list opens without a car on the stand; it stays empty");
    return;
  }
  // The default look has no row in the skins table. It is added by hand as skin 0 and is never
  // locked.
  AddItem(carInfo->DefaultIcon(), 0, false);
  auto* dm = DataManager::Instance();
  auto* money = dm ? dm->GetDataModel<DataMoney>() : nullptr;
  const Menu::Models::CarSkinsAvailable* owned = money ? money->GetCarSkinsAvailableAtCarId(carInfo->Id()) : nullptr;
  std::vector<const SkinData*> rows;
  if (dm && dm->skinsDatabase) rows = dm->skinsDatabase->GetSkinsAtCarId(carInfo->Id());
  std::stable_sort(rows.begin(), rows.end(), [](auto* a, auto* b) { return a->skinCarId < b->skinCarId; });
  for (const SkinData* row : rows) {
    std::string picture = carInfo->GetSkinById(row->skinCarId).value_or("");
    if (picture.empty())
      Logger::LogWarning("Skins: car ", carInfo->Id(), " has no picture of skin ", row->skinCarId,
                         "; its item shows none");
    // Two numbers are in play: ownership is recorded by skinUnicId, while the items, the stand and
    // the equip request use skinCarId, the number within the car.
    const bool ownedSkin = owned && std::find(owned->skinUnicIds.begin(), owned->skinUnicIds.end(), row->skinUnicId) !=
                                        owned->skinUnicIds.end();
    AddItem(picture, row->skinCarId, !ownedSkin);
  }
  // The sort must come before Skroll, which turns the selected item's index in skinItems into a
  // scroll position.
  SortOpened();
  OnSelect(selectedUnicSkin);
  Skroll();
}

// Puts unlocked items before locked ones and keeps the number order within each group: 0, 1
// (locked), 2 becomes 0, 2, 1. The sibling indices are then rewritten to match, so that the order
// on screen and the order in skinItems agree.
void Skins::SortOpened() {
  std::stable_partition(skinItems.begin(), skinItems.end(), [](const engine::Ref<SkinItem>& i) {
    auto* item = i.Get();
    return item && !item->IsLocked();
  });
  int index = 0;
  for (auto& i : skinItems)
    if (auto* item = i.Get()) item->GetTransform().SetSiblingIndex(index++);
}

// Only previews: the stand changes its look, but equipedUnicSkinId stays and nothing is sent. Each
// item is told its state, which also takes the glow off the one selected before.
void Skins::OnSelect(int skin) {
  HideLockedNote();
  selectedUnicSkin = skin;
  for (auto& i : skinItems)
    if (auto* item = i.Get()) item->SetSelectState(item->SkinId() == skin);
  if (auto* s = carScene.Get()) s->SetSkin(skin);
}

// Finds the skin's row to get its skinUnicId, then looks for the first main campaign reward that
// gives it. Heroic levels are stored above kHeroicBase, so a level of kHeroicBase + 3 is named to
// the player as heroic level 3. A skin without such a reward, or without a row, gets the general
// text.
std::string Skins::HowSkinIsGot(int carId, int skin) {
  auto* dm = DataManager::Instance();
  const SkinData* row = nullptr;
  if (dm && dm->skinsDatabase)
    for (const SkinData* r : dm->skinsDatabase->GetSkinsAtCarId(carId))
      if (r->skinCarId == skin) row = r;
  // The campaign's one-time rewards name the skins a level's first pass gives.
  if (row && dm->compainsLootOnceDatabase)
    for (const auto& once : dm->compainsLootOnceDatabase->listCompaignLoots)
      if (once.compId == DataCompain::kMainCampaign && once.resType == Menu::ResType::CarSkin &&
          once.subId == row->skinUnicId)
        return once.level > DataCompain::kHeroicBase
                   ? Menu::Localized("sk_locked_heroic", {once.level - DataCompain::kHeroicBase})
                   : Menu::Localized("sk_locked_level", {once.level});
  return Localizer::GetTextLocalize("sk_locked");
}

// The selection and the stand stay as they were. The note remains until a look is selected or the
// list is opened or closed.
void Skins::OnLockedTap(int skin) {
  widgets_.ResolveOnce(*this);
  const std::string how = HowSkinIsGot(carInfo ? carInfo->Id() : 0, skin);
  if (auto* t = lockedNoteTxt.Get()) t->SetText(how);
  if (auto* g = lockedNote.Get()) g->SetActive(true);
}

void Skins::HideLockedNote() {
  widgets_.ResolveOnce(*this);
  if (auto* g = lockedNote.Get()) g->SetActive(false);
}

std::string Skins::LockedNote() const {
  auto* g = lockedNote.Get();
  return g && g->ActiveSelf() && lockedNoteTxt ? lockedNoteTxt->GetText() : std::string();
}

// The scroll runs from 1 at the top to 0 at the bottom. With 5 items, index 1 gives 1 - 1/4 =
// 0.75; an index of 9 is clamped to 4 and gives 0.
float Skins::ScrollPosition(int index, int count) {
  // A single item has nowhere to scroll: it stands at the top.
  if (count <= 1) return 1.f;
  return 1.f - static_cast<float>(std::clamp(index, 0, count - 1)) / static_cast<float>(count - 1);
}

// When no item has the selected skin, the index stays 0 and the list stands at its top.
void Skins::Skroll() {
  int index = 0;
  for (size_t i = 0; i < skinItems.size(); ++i)
    if (auto* item = skinItems[i].Get(); item && item->SkinId() == selectedUnicSkin) index = static_cast<int>(i);
  lastScroll_ = ScrollPosition(index, static_cast<int>(skinItems.size()));
  if (auto* s = scrollRect.Get()) s->SetVerticalNormalizedPosition(lastScroll_);
}

// Holds the list at the top until AllowScroll, which both equipping and closing call, so the lock
// does not outlast the visit.
void Skins::LockScroll() {
  lastScroll_ = 1.f;
  if (auto* s = scrollRect.Get()) {
    s->SetVerticalNormalizedPosition(1.f);
    s->SetVertical(false);
  }
}

void Skins::AllowScroll() {
  if (auto* s = scrollRect.Get()) s->SetVertical(true);
}

// Answers from the built items, so while the list is empty or closed the answer is false for any
// skin.
bool Skins::CanEquip(int skin) const {
  // Only a look the list offers for its car: an item of that number that is not locked, on a
  // car the player owns (the server refuses a car not opened, and a skin not owned).
  if (!carInfo || carInfo->stars <= 0) return false;
  for (auto& i : skinItems)
    if (auto* item = i.Get(); item && item->SkinId() == skin) return !item->IsLocked();
  return false;
}

// Depends on the car alone, not on the selected look; OnEquipClick checks the look itself.
void Skins::ShowEquipButton() {
  widgets_.ResolveOnce(*this);
  if (auto* b = equipButton.Get()) b->SetActive(carInfo && carInfo->stars > 0);
}

void Skins::OnEquipClick() {
  if (!CanEquip(selectedUnicSkin)) {
    Logger::LogWarning("Skins: skin ", selectedUnicSkin, " of car ", carInfo ? carInfo->Id() : -1,
                       " is not the player's to equip; nothing is sent");
    return;
  }
  AllowScroll();
  // Stored before the workspace content opens: if that closes the list, OnClose puts
  // equipedUnicSkinId on the stand, and the old value would bring back the old look.
  equipedUnicSkinId = selectedUnicSkin;
  if (auto* view = workspaceView.Get()) view->OpenWorkspaceContent();
  TellTutorial(carInfo ? SkinReport(carInfo->Id(), selectedUnicSkin, SkinAction::Equipped) : std::string());
  if (!carInfo) return;
  auto* dm = DataManager::Instance();
  // The car's equipped skin changes when the answer comes; the list already shows the new one.
  if (auto* m = dm ? dm->GetDataModel<DataSetSkin>() : nullptr) m->LoadData({}, {carInfo->Id(), selectedUnicSkin});
  else Logger::LogError("Skins: no skin request; skin ", selectedUnicSkin, " stays on this device only");
}

// Undoes a preview that was not equipped: with 0 equipped and 2 tapped, the stand returns to 0.
// When no items were built, the stand is left alone.
void Skins::OnClose() {
  HideLockedNote();
  AllowScroll();
  open_ = false;
  if (skinItems.empty()) return;
  if (auto* s = carScene.Get()) s->SetSkin(equipedUnicSkinId);
  DestroyItems();
}

void Skins::DestroyItems() {
  for (auto it = skinItems.rbegin(); it != skinItems.rend(); ++it)
    if (auto* item = it->Get()) {
      // Hidden at once, so a list opened again this frame lays out only its own items.
      item->GetGameObject()->SetActive(false);
      engine::GameObject::Destroy(item->GetGameObject());
    }
  skinItems.clear();
}

// Reports the selected, equipped and stand skins separately, since they can differ. A missing car
// or stand gives -1, and "scroll" is the position last set by code, not where the player has
// dragged the list.
engine::Json Skins::StateJson() const {
  engine::Json items = engine::Json::array();
  for (auto& i : skinItems)
    if (auto* item = i.Get())
      items.push_back(engine::Json{{"skin", item->SkinId()},
                                   {"locked", item->IsLocked()},
                                   {"selected", item->IsSelected()},
                                   {"equipped", item->IsEquiped()},
                                   {"picture", item->Picture()}});
  auto* stand = carScene.Get();
  auto* standCar = stand ? stand->Controller() : nullptr;
  return engine::Json{{"car", carInfo ? carInfo->Id() : -1},
                      {"standCar", standCar ? standCar->GetGameObject()->Name() : std::string()},
                      {"equipButton", equipButton.Get() && equipButton.Get()->ActiveSelf()},
                      {"selected", selectedUnicSkin},
                      {"stand", carScene.Get() ? carScene.Get()->ShownSkin() : -1},
                      {"equipped", equipedUnicSkinId},
                      {"scroll", lastScroll_},
                      {"scrollLocked", scrollRect.Get() && !scrollRect.Get()->Vertical()},
                      {"lockedNote", LockedNote()},
                      {"items", items}};
}

}  // namespace Menu::Workspace
