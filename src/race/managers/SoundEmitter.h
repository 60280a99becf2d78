#pragma once
// The race scene's sound player, on the race manager's object: the race music through its start,
// go and finish, the countdown and event effects, and the player's engine, whose pitch and
// volume follow the tachometer. The settings record's music and sound switches mute it.
#include <random>
#include <string>
#include <vector>

#include "core/RaceSound.h"
#include "core/SoundClipList.h"
#include "core/WidgetBinding.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/io/Curve.h"

class CarController;
namespace engine {
class AudioSource;
}
namespace Menu {
struct SoundCar;
}

namespace Gameplay {

class GameplayManagerBase;
class RaceUiEvents;

/// One entry of the race's sound list.
using SoundClip = Sound::SoundClipEntry<SoundType>;

class SoundEmitter : public engine::Component, public ISoundEmitter {
 public:
  enum class StateEngineSoundEmit { Idle = 0, Pitch = 1, High = 2 };

  /// Highest rise of the engine's pitch at the top of the tachometer (1 + p x pichMax).
  float pichMax = 0.3f;
  /// Highest volume of the idle hum and of the engine, 0..1.
  float engineEngimeIdleVolumeMax = 0.3f;
  float engineEngineVolumeMax = 0.3f;
  /// Tachometer position (0..1) to a share of the highest volume.
  engine::AnimationCurve acLowEngineVolume = engine::AnimationCurve::Linear(0, 0.4f, 1, 1);
  engine::AnimationCurve acIdleEngineVolume = engine::AnimationCurve::Linear(0, 1, 1, 0.2f);

  /// Authored values: "audioSourceEngineIdle", "audioSourceEngine", "audioSourceService",
  /// "audioSourceMusic" (paths, "." for this object), "soundClips" (the sound list),
  /// "clipMusicStart", "clipMusicGame", "clipMusicFinish" (clip names), "acLowEngineVolume",
  /// "acIdleEngineVolume" (curves), "pichMax", "engineEngimeIdleVolumeMax",
  /// "engineEngineVolumeMax".
  void Configure(const engine::Json& values) override;

  /// Wires the emitter to the player's car once it exists: the start music plays, the race's
  /// go and finish, the skill button and the car's wheel events are followed, and the settings
  /// record's switches mute the sources.
  void Init(CarController& car);
  /// The engine clips of the car's sound block (those it has).
  void AddSound(const Menu::SoundCar& soundCar);
  /// Appends an entry of one clip.
  void AddSound(SoundType type, Sound::ClipPtr clip);
  /// The first entry of the type plays one of its clips: the engine clips on the engine and idle
  /// sources, every other type as a one-shot effect.
  void PlaySound(SoundType type) override;
  /// The countdown began: the engine starts, and its idle follows half a second later.
  void OnTimerStart() override;
  /// The pause window's switches.
  void SetMusicMute(bool mute) override;
  /// The engine, idle and effect sources together.
  void SetSoundMute(bool mute) override;

  /// The engine source's pitch at a tachometer position.
  float EnginePitch(float tachometer) const { return 1.f + tachometer * pichMax; }
  /// The engine and idle sources' volumes at a tachometer position.
  float EngineVolume(float tachometer) const { return acLowEngineVolume.Evaluate(tachometer) * engineEngineVolumeMax; }
  float IdleVolume(float tachometer) const { return acIdleEngineVolume.Evaluate(tachometer) * engineEngimeIdleVolumeMax; }

  bool IsStop() const { return isStop; }
  StateEngineSoundEmit State() const { return stateEngineSoundEmit; }
  const std::vector<SoundClip>& SoundClips() const { return soundClips; }
  engine::AudioSource* AudioSourceEngineIdle() const { return audioSourceEngineIdle.Get(); }
  engine::AudioSource* AudioSourceEngine() const { return audioSourceEngine.Get(); }
  engine::AudioSource* AudioSourceService() const { return audioSourceService.Get(); }
  engine::AudioSource* AudioSourceMusic() const { return audioSourceMusic.Get(); }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void OnGo();
  void OnFinish();
  void OnSkill();
  void OnLanding();
  void OnBreak();
  void Unsubscribe();
  /// Restarts the music source with a clip once (looping when asked) at a volume.
  void PlayMusic(const Sound::ClipPtr& clip, float volume, bool loop);
  engine::Routine EngineRoutine();
  engine::Routine IdleAfterStart();
  engine::Routine FadeIdle();

  engine::Ref<engine::AudioSource> audioSourceEngineIdle, audioSourceEngine, audioSourceService, audioSourceMusic;
  std::vector<SoundClip> soundClips;
  Sound::ClipPtr clipMusicStart, clipMusicGame, clipMusicFinish;
  engine::Ref<CarController> carController;
  engine::Ref<GameplayManagerBase> manager_;
  RaceUiEvents* ui_ = nullptr;
  engine::Ref<engine::Component> uiOwner_;
  bool isStop = false;
  StateEngineSoundEmit stateEngineSoundEmit = StateEngineSoundEmit::Idle;
  engine::RoutineHandle engineRoutine_;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
  std::mt19937 random_ = Sound::NewRandom();
};

}  // namespace Gameplay
