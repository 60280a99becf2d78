#pragma once
// The workspace's skins list: the car's default look and every skin the skin table defines for
// it, the skins the player owns first and the others greyed and locked. Tapping an owned skin
// shows it on the stand at once; the equip button makes it the car's skin on the server; leaving
// without equipping puts the equipped skin back on the stand. The list follows the car on the
// stand: another car put there while it is shown gets a list of its own.
#include <functional>
#include <string>
#include <vector>

#include "core/WidgetBinding.h"
#include "engine/core/Component.h"
#include "engine/core/Json.h"
#include "engine/core/Ref.h"

class CarInfo;
class WorkspaceCarScene;
class WorkspaceView;
namespace engine {
class GameObject;
class Image;
class ScrollRect;
class Text;
}  // namespace engine

namespace Menu::Workspace {

/// One skin of the list.
class SkinItem : public engine::Component {
 public:
  /// Authored values: "carImage", "glowGO", "checkmarkGO", "lockGO", "button" (paths);
  /// "grayscaleMaterial" (the grey look of a locked skin: the suffix of its picture's grey
  /// variant).
  void Configure(const engine::Json& values) override;
  /// picture: the skin's picture (empty: none, the picture is hidden); skinId: its number on the car.
  void OnOpen(const std::string& picture, int skinId, bool isEquiped, bool isLocked, std::function<void(int)> onSelect);
  /// The tap: the tutorial hears of it first, also for a locked skin; an owned skin is selected,
  /// a locked one is told to onLockedTap (which selects nothing).
  void OnSelectBtn();
  void SetOnLockedTap(std::function<void(int)> callback) { onLockedTap = std::move(callback); }
  /// The name of the tutorial's report when this skin is selected (see Skins::SkinReport).
  void SetTutorialReport(std::string name) { tutorialReport_ = std::move(name); }
  const std::string& TutorialReport() const { return tutorialReport_; }
  /// Selected: the glow shows and the picture pulses once; otherwise the picture is back at scale
  /// 1 and the glow hides.
  void SetSelectState(bool isSelected);
  /// The selection pulse's scale t seconds into it: a dip to 0.8 at 0.1 s and a rise to 1.2 at
  /// 0.2 s, where it stays.
  static float PulseScale(float t);
  static constexpr float kPulseSeconds = 0.2f;

  int SkinId() const { return skinId; }
  bool IsLocked() const { return isLocked; }
  bool IsSelected() const { return isSelected_; }
  bool IsEquiped() const;
  /// The picture the item shows ("" when none).
  std::string Picture() const;
  engine::GameObject* CarImageObject() const;

 private:
  engine::Routine SelectEffect();
  engine::Ref<engine::Image> carImage;
  engine::Ref<engine::GameObject> glowGO, checkmarkGO, lockGO;
  std::string grayscaleMaterial = "_grey";
  int skinId = 0;
  bool isLocked = false;
  bool isSelected_ = false;
  std::function<void(int)> onSelect, onLockedTap;
  std::string tutorialReport_;
  engine::RoutineHandle pulse_;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
};

class Skins : public engine::Component {
 public:
  /// What the player did with a skin, as the tutorial hears of it.
  enum class SkinAction { Selected, Equipped };
  /// The name of the tutorial's report of a skin of a car selected or equipped
  /// ("car1Skin1Selected"): the tutorial's steps wait for these names (its template's
  /// "reportedBy", written by tools/content/author_tutorial.py; a test checks that they agree).
  static std::string SkinReport(int carId, int skin, SkinAction what);
  /// Authored values: "scrollRect", "skinsRoot", "equipButton", "lockedNote", "lockedNoteTxt"
  /// (paths), "itemTemplate" (the item's template).
  void Configure(const engine::Json& values) override;
  /// Each time the workspace puts a car on the stand: the equipped skin shows on it, and a list
  /// that is shown is built again for that car, as OnOpen builds it.
  void OnOpenStand(WorkspaceView* view, CarInfo* car, WorkspaceCarScene* stand);
  void OnOpen();
  void OnClose();
  void OnSelect(int skin);
  /// A locked skin was tapped: the note says how it is got; the selection stays.
  void OnLockedTap(int skin);
  /// The note's text for a skin of the car: the campaign level whose first pass gives it, or
  /// that skins are won as rewards.
  static std::string HowSkinIsGot(int carId, int skin);
  /// The note shown (empty while hidden).
  std::string LockedNote() const;
  /// Equips the selected skin, only when CanEquip allows it (else nothing is sent).
  void OnEquipClick();
  /// Whether that skin of the list's car can be equipped: an owned look of a car the player
  /// owns, as the list offers it. The equip button shows only on a car the player owns.
  bool CanEquip(int skin) const;
  /// Owned skins first, then locked ones, each group in its order.
  void SortOpened();
  /// Scrolls to the selected item (the top for a single item).
  void Skroll();
  /// Scrolls to the top and forbids scrolling until the next equip or close.
  void LockScroll();

  /// The list's vertical position for the selected item at index of count items (1 is the top).
  static float ScrollPosition(int index, int count);

  const std::vector<engine::Ref<SkinItem>>& Items() const { return skinItems; }
  /// The car the list is built for (null before a car stands on the stand).
  CarInfo* Car() const { return carInfo; }
  /// Whether the list is shown (between OnOpen and OnClose).
  bool IsOpen() const { return open_; }
  int SelectedSkin() const { return selectedUnicSkin; }
  int EquipedSkin() const { return equipedUnicSkinId; }
  /// The vertical position the list was last scrolled to.
  float LastScroll() const { return lastScroll_; }
  engine::ScrollRect* ScrollView() const { return scrollRect.Get(); }
  engine::Json StateJson() const;

 private:
  void AddItem(const std::string& picture, int skin, bool locked);
  /// Destroys every item, the last first, and empties the list.
  void DestroyItems();
  void ShowEquipButton();
  void HideLockedNote();
  void AllowScroll();
  engine::Ref<engine::ScrollRect> scrollRect;
  engine::Ref<engine::GameObject> skinsRoot, lockedNote, equipButton;
  engine::Ref<engine::Text> lockedNoteTxt;
  std::string itemTemplate = "menu/garage/SkinItem";
  std::vector<engine::Ref<SkinItem>> skinItems;
  engine::Ref<WorkspaceCarScene> carScene;
  engine::Ref<WorkspaceView> workspaceView;
  CarInfo* carInfo = nullptr;
  int selectedUnicSkin = 0;
  int equipedUnicSkinId = 0;
  bool open_ = false;
  float lastScroll_ = 1.f;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
};

}  // namespace Menu::Workspace
