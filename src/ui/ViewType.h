#pragma once
// The menu's views and popups, one value per view of the menu scene (8, 13's view and 14 do
// not exist).
#include <optional>
#include <string>
#include <string_view>

namespace Menu {

enum class ViewType : int {
  Lobby = 0,
  Garage = 1,
  Workspace = 2,
  Compaingns = 3,
  SearchLoot = 4,
  Events = 5,
  TextQuest = 6,
  Shop = 7,
  Friends = 9,
  PopupAdsReward = 10,
  PopupNewcarOpen = 11,
  PopupLevelUp = 12,
  PopupWorkspaceStatsUp = 13,
  WinReward = 15,
  LooseReward = 16,
  Settings = 17,
  Marathon = 18,
  SelectCar = 19,
  AutoRace = 20,
  Mail = 21,
  PopupFuelEmpty = 22,
  PopupShopBigBunner = 23,
  PopupShopSmallBunner = 24,
  PopupMissionHeroTryReset = 25,
  PopupRateGame = 26,
  PopupChestOpen = 27,
  PopupEmptyCurrency = 28,
  PopupChangeName = 29,
  PopupInviteFriend = 30,
  PopupShareReward = 31,
  PopupFuelChestReward = 32,
  PopupSoftDownloadNewVersion = 33,
  PopupInstantlyRace = 34,
  PopupPossibleReward = 35,
  PopupOpenNewContent = 36,
  PopupEventReward = 37,
  PopupEventCarsRequire = 38,
  Tournament = 39,
  PopupGiftCode = 40,
  PopupInfo = 41,
  PopupConfirmation = 42,
  Achievement = 43,
  PopupReward = 44,
  HalloweenPopup = 45,
};

/// The value's name as log lines print it ("Lobby"); a value outside the list prints its number.
std::string ToString(ViewType type);
/// The value of a name ("Garage") or of a number written as text ("1"); none when neither.
std::optional<ViewType> ViewTypeFromString(std::string_view text);

}  // namespace Menu
