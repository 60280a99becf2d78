#pragma once
// The race's sound effects by type, and the player that the track and the car ask to play one.
// The race scene's sound emitter implements it.
#include <cstdint>
#include <string_view>

namespace Gameplay {

enum class SoundType : int32_t {
  ButtonClick = 0,
  TrafficLightOne = 1,
  TrafficLightFinish = 2,
  LandingWheel = 3,
  BreakWheel = 4,
  ExplosionCar = 5,
  FinishedCar = 6,
  SliceWindow = 7,
  LowFuel = 8,
  PreStartMusic = 9,
  EngineStart = 10,
  EngineIdle = 11,
  EnginePitch = 12,
  EngineHigh = 13,
  MarathonTimeLow = 14,
  Coins = 15,
  BarrelsExplosion = 16,
  EngineNitro = 17
};
inline constexpr int kSoundTypeCount = 18;

std::string_view ToString(SoundType type);

class ISoundEmitter {
 public:
  virtual ~ISoundEmitter() = default;
  virtual void PlaySound(SoundType type) = 0;
  /// The engine starts up as the start light begins its count.
  virtual void OnTimerStart() {}
  /// The pause window's switches: mute the race music, or the engine and the effects together.
  virtual void SetMusicMute(bool mute) { (void)mute; }
  virtual void SetSoundMute(bool mute) { (void)mute; }
};

}  // namespace Gameplay
