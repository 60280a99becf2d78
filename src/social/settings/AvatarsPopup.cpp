/*
 * Lets the player pick an avatar tile and sends the confirmed choice to the server. Init must
 * supply the settings view and the registry before a choice can be sent; the first Open builds the
 * tiles and later ones re-sort them. A tap runs from the tile through its callback to
 * SelectAvatarItem, which clears the borders, and back to the tile, which shows its own.
 * Confirming locks the settings buttons until OnAvatarChanged reports the player's avatar, closes
 * the chooser and unlocks them.
 */
#include "social/settings/AvatarsPopup.h"

#include <algorithm>

#include "core/Logger.h"
#include "data/AvatarImagesDatabase.h"
#include "data/DataManager.h"
#include "data/DataUserData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/io/JsonAccess.h"
#include "engine/ui/Graphic.h"
#include "garage/CarDatabase.h"
#include "social/DataProfile.h"
#include "social/settings/SettingsView.h"
#include "social/widgets/WidgetParts.h"

namespace Menu::Settings {

const Menu::WidgetTable AvatarItem::kWidgets{"Menu::Settings::AvatarItem",
                                             {
                                                 {"lockGO", &AvatarItem::lockGO, "Lock"},
                                                 {"avatarImage", &AvatarItem::avatarImage, "Avatar"},
                                                 {"selectedBorderGO", &AvatarItem::selectedBorderGO, "Border"},
                                                 Menu::OnClick("button", &AvatarItem::OnClick, "."),
                                             }};

void AvatarItem::Configure(const engine::Json& v) { widgets_.Read(v); }

void AvatarItem::Set(int32_t id, const std::string& sprite, bool locked, std::function<void(AvatarItem*)> onSelect) {
  // The tile has no Awake, so Set, SetLocked and ShowBorder each resolve the bindings before
  // touching a part.
  widgets_.ResolveOnce(*this);
  carId = id;
  GetGameObject()->SetName("Avatar" + std::to_string(id));
  // An empty avatar table gives no picture: the tile keeps its authored look.
  if (auto* img = avatarImage.Get(); img && !sprite.empty()) img->SetSprite(sprite);
  setAvatarCallback = std::move(onSelect);
  SetLocked(locked);
}

void AvatarItem::SetLocked(bool locked) {
  widgets_.ResolveOnce(*this);
  isLocked = locked;
  Menu::Social::Show(lockGO, locked);
}

void AvatarItem::ShowBorder(bool shown) {
  widgets_.ResolveOnce(*this);
  Menu::Social::Show(selectedBorderGO, shown);
}

// Does not resolve the bindings itself, so it answers false until one of the other calls has done
// so.
bool AvatarItem::IsBorderShown() const { return selectedBorderGO && selectedBorderGO->ActiveSelf(); }

void AvatarItem::OnClick() {
  if (isLocked) return;
  // The callback runs foreign code that may destroy this tile; the reference tells whether it
  // still exists before its border is touched.
  engine::Ref<AvatarItem> self(this);
  // Must come before ShowBorder: on taking the selection the chooser clears the borders of all
  // tiles, this one included.
  if (setAvatarCallback) setAvatarCallback(this);
  if (self) ShowBorder(true);
}

}  // namespace Menu::Settings

using Menu::Settings::AvatarItem;

const Menu::WidgetTable AvatarsPopup::kWidgets{
    "AvatarsPopup",
    {
        {"root", &AvatarsPopup::root, "Items/Viewport/Content"},
        {"contentRoot", &AvatarsPopup::contentRoot, "Content", Menu::WidgetFlags::Relative},
        Menu::OnClick("choseButton", &AvatarsPopup::OnChoseBtnClick, "ChoseButton"),
        Menu::OnClick("closeButton", &AvatarsPopup::Close, "CloseButton"),
    }};

void AvatarsPopup::Configure(const engine::Json& v) {
  engine::json::Reader(v, "AvatarsPopup").Read("avatarItemPrefab", avatarItemPrefab);
  widgets_.Read(v);
}

void AvatarsPopup::Awake() { widgets_.ResolveOnce(*this); }

void AvatarsPopup::Init(SettingsView* owner, DataManager* data) {
  widgets_.ResolveOnce(*this);
  settingsView = owner;
  dataManager = data;
}

// Without player data nothing counts as available, so the tiles come out locked.
bool AvatarsPopup::IsAvailable(int32_t carId) {
  auto* me = Menu::Social::Myself();
  return me && std::find(me->availableAvatars.begin(), me->availableAvatars.end(), carId) != me->availableAvatars.end();
}

void AvatarsPopup::Open(std::function<void(int32_t)> callback) {
  widgets_.ResolveOnce(*this);
  if (isFirstOpen) {
    onChangedAvatarCallback = std::move(callback);
    auto* dm = DataManager::Instance();
    const auto* pictures = dm ? dm->avatarImagesDatabase.get() : nullptr;
    if (auto* cars = CarDatabase::Current())
      for (const auto& car : cars->carInfos) {
        auto* g = engine::Templates::Instantiate(avatarItemPrefab, root ? &root->GetTransform() : nullptr);
        auto* item = g ? g->GetComponent<AvatarItem>() : nullptr;
        if (!item) {
          Logger::LogError("The avatar item template ", avatarItemPrefab, " has no avatar item; the chooser is empty");
          break;
        }
        // The callback holds a reference, not a bare pointer, so a tile that outlives the popup
        // does nothing when tapped.
        item->Set(car.Id(), pictures ? pictures->GetAvatarByCarID(car.Id()) : std::string(), !IsAvailable(car.Id()),
                  [self = engine::Ref<AvatarsPopup>(this)](AvatarItem* it) {
                    if (auto* p = self.Get()) p->SelectAvatarItem(it);
                  });
        avatarItems.emplace_back(item);
      }
    isFirstOpen = false;
  }
  // Keeps the relative order inside both groups: cars 1, 2, 3, 4 with 2 and 4 unlocked become 2,
  // 4, 1, 3. References to destroyed tiles go to the back with the locked ones.
  std::stable_partition(avatarItems.begin(), avatarItems.end(),
                        [](const engine::Ref<AvatarItem>& i) { return i && !i->IsLocked(); });
  for (size_t i = 0; i < avatarItems.size(); ++i)
    if (auto* item = avatarItems[i].Get()) {
      item->GetTransform().SetSiblingIndex(static_cast<int>(i));
      item->ShowBorder(false);
    }
  auto* me = Menu::Social::Myself();
  myAvatarID = me ? me->AvatarID() : -1;
  for (auto& i : avatarItems)
    if (auto* item = i.Get(); item && item->CarId() == myAvatarID) {
      // Goes through the same path as a tap, so the selected id and the border are set together; a
      // locked tile ignores it.
      item->OnClick();
      break;
    }
  GetGameObject()->SetActive(true);
  Menu::Social::Show(contentRoot, false);
}

void AvatarsPopup::SelectAvatarItem(AvatarItem* item) {
  // While the settings view is locked, as during a pending avatar change, the selected id stays as
  // it is.
  if (auto* s = settingsView.Get(); s && s->IsViewLock()) return;
  selectedCarId = item->CarId();
  for (auto& i : avatarItems)
    if (auto* it = i.Get()) it->ShowBorder(false);
}

void AvatarsPopup::OnChoseBtnClick() {
  auto* owner = settingsView.Get();
  if (owner && owner->IsViewLock()) return;
  // No request is needed when the choice equals the current avatar or nothing is selected (-1).
  // With avatar 7 in use, confirming 7 just closes, while 9 goes on to the server.
  if (selectedCarId == myAvatarID || selectedCarId < 0) {
    Close();
    return;
  }
  auto* dm = dataManager.Get();
  auto* change = dm ? dm->GetDataModel<DataAvatarChange>() : nullptr;
  if (!change) {
    Logger::LogError("No avatar change model; the avatar stays");
    Close();
    return;
  }
  // Locked before the request, so that even an immediate answer finds the lock in place and
  // releases it afterwards.
  if (owner) owner->LockButtons();
  change->LoadData(DataCallback::Bind(this, &AvatarsPopup::OnAvatarChanged), DataArgs{selectedCarId});
}

void AvatarsPopup::OnAvatarChanged(IData*) {
  engine::Ref<AvatarsPopup> self(this);
  // Reports the avatar from the player's data, not selectedCarId, so the listener shows what the
  // data holds. The listener may destroy this popup, hence the check that follows.
  if (auto* me = Menu::Social::Myself(); me && onChangedAvatarCallback) onChangedAvatarCallback(me->AvatarID());
  if (!self) return;
  Close();
  if (auto* owner = settingsView.Get()) owner->UnlockButtons();
}

void AvatarsPopup::OnMainDataUpdated(IData*) {
  if (isFirstOpen) return;
  // Counts the unlocked tiles met so far; each moves to the next front slot. For 5 locked, 6 and 7
  // unlocked, 6 gets slot 0, 7 gets slot 1 and 5 ends up behind them. The list itself keeps its
  // order until the next Open.
  int top = 0;
  for (auto& i : avatarItems) {
    auto* item = i.Get();
    if (!item) continue;
    item->SetLocked(!IsAvailable(item->CarId()));
    if (!item->IsLocked()) item->GetTransform().SetSiblingIndex(top++);
  }
}

bool AvatarsPopup::IsOpen() const { return GetGameObject()->ActiveSelf(); }

void AvatarsPopup::Close() {
  GetGameObject()->SetActive(false);
  Menu::Social::Show(contentRoot, true);
}
