#pragma once
// The menu scene's sound player: one-shot effects by clip type on its effects source and the
// menu music on its music source, each muted by the player's settings record. Code all over the
// menu asks for an effect through the static PlaySingle, which goes to the menu's controller
// (and is only logged while there is none, outside the menu scene).
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "core/SoundClipList.h"
#include "core/WidgetBinding.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioSource;
}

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
inline constexpr int kSoundClipTypeCount = 27;

std::string_view ToString(SoundClipType type);

/// One entry of the menu's sound list.
using SoundClip = Sound::SoundClipEntry<SoundClipType>;

/// Something that takes the menu's play requests in place of the controller (tests record them).
class ISoundPlayer {
 public:
  virtual ~ISoundPlayer() = default;
  virtual void PlaySingle(SoundClipType type) = 0;
};

class SoundController : public engine::Component {
 public:
  /// Authored values: "audioSourceMusic", "audioSourceSounds" (paths of the objects with the two
  /// sources, "." for this one) and "soundClips" (the sound list, see Sound::ReadSoundList).
  void Configure(const engine::Json& values) override;

  /// The controller of the current menu scene, or null.
  static SoundController* getInstance() { return instance.Get(); }

  /// Plays every entry of that type: one random clip of each as a one-shot on the effects
  /// source, up to the first entry of the type that has no clip. Without a controller (or with
  /// a player installed) the request goes to the player, or only to the log.
  static void PlaySingle(SoundClipType type);
  /// Installs a player that takes every request instead (null: back to the controller).
  static void SetPlayer(std::shared_ptr<ISoundPlayer> player);

  /// Mutes the effects source while the settings record has the sound off.
  void SetSoundFromSaves();
  /// Mutes the music source while the settings record has the music off.
  void SetMusicFromSaves();
  static bool IsMusicOn();
  static bool IsSoundOn();

  engine::AudioSource* AudioSourceMusic() const { return audioSourceMusic.Get(); }
  engine::AudioSource* AudioSourceSounds() const { return audioSourceSounds.Get(); }
  const std::vector<SoundClip>& SoundClips() const { return soundClips; }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void Play(SoundClipType type);

  static engine::Ref<SoundController> instance;
  engine::Ref<engine::AudioSource> audioSourceMusic, audioSourceSounds;
  std::vector<SoundClip> soundClips;
  static const WidgetTable kWidgets;
  WidgetBinding widgets_{kWidgets};
  std::mt19937 random_ = Sound::NewRandom();
};

}  // namespace Menu
