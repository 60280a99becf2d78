#pragma once
// The avatar chooser inside the settings screen: one avatar per car of the catalogue, locked
// unless the server lists it among the player's available avatars, unlocked ones first; the
// confirmed choice goes to the server.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/WidgetBinding.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class DataManager;
class IData;
class SettingsView;
namespace engine {
class GameObject;
class Image;
}  // namespace engine

namespace Menu::Settings {

class AvatarItem : public engine::Component {
 public:
  /// Authored values (paths): "lockGO", "avatarImage", "selectedBorderGO".
  void Configure(const engine::Json& values) override;
  void Set(int32_t carId, const std::string& sprite, bool locked, std::function<void(AvatarItem*)> onSelect);
  void SetLocked(bool locked);
  void ShowBorder(bool shown);
  /// Nothing for a locked avatar; else hands the item to the chooser and shows its border.
  void OnClick();

  int32_t CarId() const { return carId; }
  bool IsLocked() const { return isLocked; }
  bool IsBorderShown() const;

 private:
  engine::Ref<engine::GameObject> lockGO, selectedBorderGO;
  engine::Ref<engine::Image> avatarImage;
  int32_t carId = 0;
  bool isLocked = true;
  std::function<void(AvatarItem*)> setAvatarCallback;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
};

}  // namespace Menu::Settings

class AvatarsPopup : public engine::Component {
 public:
  /// Authored values: "avatarItemPrefab" (template), "root", "contentRoot", "choseButton",
  /// "closeButton" (paths; the X closes the chooser).
  void Configure(const engine::Json& values) override;
  void Init(SettingsView* settingsView, DataManager* dataManager);
  /// Builds the items on the first opening (keeping that opening's callback), orders them
  /// unlocked first, selects the player's avatar and shows the chooser over the screen.
  void Open(std::function<void(int32_t)> onChangedAvatarCallback);
  /// Hides the chooser and shows the settings screen's content again (its X, the back key).
  void Close();
  /// After the settings screen reloaded the player's main block: the locks follow the server's
  /// list, unlocked avatars first on screen.
  void OnMainDataUpdated(IData* model);
  /// Sends a new choice (nothing for the avatar the player has).
  void OnChoseBtnClick();

  const std::vector<engine::Ref<Menu::Settings::AvatarItem>>& Items() const { return avatarItems; }
  int32_t SelectedCarId() const { return selectedCarId; }
  bool IsOpen() const;

 protected:
  void Awake() override;

 private:
  void SelectAvatarItem(Menu::Settings::AvatarItem* item);
  void OnAvatarChanged(IData* model);
  static bool IsAvailable(int32_t carId);

  std::string avatarItemPrefab = "menu/social/AvatarItem";
  engine::Ref<engine::GameObject> root, contentRoot;
  std::vector<engine::Ref<Menu::Settings::AvatarItem>> avatarItems;
  engine::Ref<SettingsView> settingsView;
  engine::Ref<DataManager> dataManager;
  std::function<void(int32_t)> onChangedAvatarCallback;
  bool isFirstOpen = true;
  int32_t selectedCarId = -1, myAvatarID = -1;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
};
