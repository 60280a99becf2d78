#include "core/SoundController.h"

#include <array>

#include "core/Logger.h"

namespace Menu {

namespace {
std::shared_ptr<ISoundPlayer>& Player() {
  static std::shared_ptr<ISoundPlayer> p;
  return p;
}
}  // namespace

std::string_view ToString(SoundClipType type) {
  static constexpr std::array<std::string_view, 27> names = {
      "GoldGet",    "GoldSpend",   "SilverGet",   "SilverSpend", "CurrencySpend", "EnergyGet",  "OpenNewCar",
      "WinRace",    "LooseRace",   "ClickButton", "UpLevelUser", "UpLevelCar",    "PopupStatsUp", "OpenBanner",
      "TextPrint",  "OpenChest1",  "OpenChest2",  "CarPunch",    "UpStarsCar",    "UpCarSet",   "UpCarDetail",
      "StartRace",  "BuildZoom",   "GiftProgressReward", "Slize", "CarStars",     "AdsTimerReady"};
  auto i = static_cast<size_t>(type);
  return i < names.size() ? names[i] : std::string_view("Unknown");
}

void SoundController::PlaySingle(SoundClipType type) {
  if (auto& p = Player()) {
    p->PlaySingle(type);
    return;
  }
  Logger::Log("Sound ", ToString(type), " (no sound controller in this build)");
}

void SoundController::SetPlayer(std::shared_ptr<ISoundPlayer> player) { Player() = std::move(player); }

}  // namespace Menu
