#pragma once
// The menu's one-shot sound effects by clip type. Until the sound controller is in the game,
// a play request is only logged; the sound controller installs itself as the player.
#include <cstdint>
#include <memory>
#include <string_view>

namespace Menu {

enum class SoundClipType : int32_t {
  GoldGet = 0,
  GoldSpend = 1,
  SilverGet = 2,
  SilverSpend = 3,
  CurrencySpend = 4,
  EnergyGet = 5,
  OpenNewCar = 6,
  WinRace = 7,
  LooseRace = 8,
  ClickButton = 9,
  UpLevelUser = 10,
  UpLevelCar = 11,
  PopupStatsUp = 12,
  OpenBanner = 13,
  TextPrint = 14,
  OpenChest1 = 15,
  OpenChest2 = 16,
  CarPunch = 17,
  UpStarsCar = 18,
  UpCarSet = 19,
  UpCarDetail = 20,
  StartRace = 21,
  BuildZoom = 22,
  GiftProgressReward = 23,
  Slize = 24,
  CarStars = 25,
  AdsTimerReady = 26,
};

std::string_view ToString(SoundClipType type);

/// What actually plays a menu effect.
class ISoundPlayer {
 public:
  virtual ~ISoundPlayer() = default;
  virtual void PlaySingle(SoundClipType type) = 0;
};

class SoundController {
 public:
  /// Plays one effect of that type (logged only while no player is installed).
  static void PlaySingle(SoundClipType type);
  /// Installs the player (null: back to logging only).
  static void SetPlayer(std::shared_ptr<ISoundPlayer> player);
};

}  // namespace Menu
