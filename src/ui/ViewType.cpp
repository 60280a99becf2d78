/*
 * Turns view types into text and back by walking one table of value and name pairs. Writing falls
 * back to the number when the value has no row. Reading tries the names first, then a number,
 * which must again belong to a row, so the text written for an unlisted value does not read back.
 */
#include "ui/ViewType.h"

#include <array>
#include <charconv>
#include <utility>

namespace Menu {

namespace {
// The length is written by hand and must equal the number of rows. A larger one still compiles and
// leaves pairs of value 0 with a null name, which the text comparison below cannot take.
constexpr std::array<std::pair<ViewType, const char*>, 44> kNames{{
    {ViewType::Lobby, "Lobby"},
    {ViewType::Garage, "Garage"},
    {ViewType::Workspace, "Workspace"},
    {ViewType::Compaingns, "Compaingns"},
    {ViewType::SearchLoot, "SearchLoot"},
    {ViewType::Events, "Events"},
    {ViewType::TextQuest, "TextQuest"},
    {ViewType::Shop, "Shop"},
    {ViewType::Friends, "Friends"},
    {ViewType::PopupAdsReward, "PopupAdsReward"},
    {ViewType::PopupNewcarOpen, "PopupNewcarOpen"},
    {ViewType::PopupLevelUp, "PopupLevelUp"},
    {ViewType::PopupWorkspaceStatsUp, "PopupWorkspaceStatsUp"},
    {ViewType::WinReward, "WinReward"},
    {ViewType::LooseReward, "LooseReward"},
    {ViewType::Settings, "Settings"},
    {ViewType::Marathon, "Marathon"},
    {ViewType::SelectCar, "SelectCar"},
    {ViewType::AutoRace, "AutoRace"},
    {ViewType::Mail, "Mail"},
    {ViewType::PopupFuelEmpty, "PopupFuelEmpty"},
    {ViewType::PopupShopBigBunner, "PopupShopBigBunner"},
    {ViewType::PopupShopSmallBunner, "PopupShopSmallBunner"},
    {ViewType::PopupMissionHeroTryReset, "PopupMissionHeroTryReset"},
    {ViewType::PopupRateGame, "PopupRateGame"},
    {ViewType::PopupChestOpen, "PopupChestOpen"},
    {ViewType::PopupEmptyCurrency, "PopupEmptyCurrency"},
    {ViewType::PopupChangeName, "PopupChangeName"},
    {ViewType::PopupInviteFriend, "PopupInviteFriend"},
    {ViewType::PopupShareReward, "PopupShareReward"},
    {ViewType::PopupFuelChestReward, "PopupFuelChestReward"},
    {ViewType::PopupSoftDownloadNewVersion, "PopupSoftDownloadNewVersion"},
    {ViewType::PopupInstantlyRace, "PopupInstantlyRace"},
    {ViewType::PopupPossibleReward, "PopupPossibleReward"},
    {ViewType::PopupOpenNewContent, "PopupOpenNewContent"},
    {ViewType::PopupEventReward, "PopupEventReward"},
    {ViewType::PopupEventCarsRequire, "PopupEventCarsRequire"},
    {ViewType::Tournament, "Tournament"},
    {ViewType::PopupGiftCode, "PopupGiftCode"},
    {ViewType::PopupInfo, "PopupInfo"},
    {ViewType::PopupConfirmation, "PopupConfirmation"},
    {ViewType::Achievement, "Achievement"},
    {ViewType::PopupReward, "PopupReward"},
    {ViewType::HalloweenPopup, "HalloweenPopup"},
}};
}  // namespace

// Garage gives "Garage", while a cast 8 matches no row and gives "8".
std::string ToString(ViewType type) {
  for (auto& [v, n] : kNames)
    if (v == type) return n;
  return std::to_string(static_cast<int>(type));
}

// Names match exactly, case included: "Garage" and "1" both give Garage, "garage" gives none.
std::optional<ViewType> ViewTypeFromString(std::string_view text) {
  for (auto& [v, n] : kNames)
    if (text == n) return v;
  int number = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
  // The whole text must be the number: "7x" parses as 7 but stops before the end, and a number too
  // large for int sets an error.
  if (ec == std::errc() && end == text.data() + text.size() && !text.empty())
    for (auto& [v, n] : kNames)
      if (static_cast<int>(v) == number) return v;
  // A well-formed number without a row, such as "14", also ends here.
  return std::nullopt;
}

}  // namespace Menu
