/*
 * Plays a race's sounds through audio sources for the engine, the idle hum, one-shot effects and
 * music. Awake finds the sources; Init, called once the player's car exists, starts the start
 * music and subscribes to the race manager, its interface and the car, whose signals then drive
 * music and effects. The countdown starts EngineRoutine, which turns the tachometer position into
 * the engine's pitch and the two volumes frame by frame. isStop is the handover: once OnFinish
 * sets it, that loop leaves the sources alone and FadeIdle lowers the idle volume.
 */
#include "race/managers/SoundEmitter.h"

#include <algorithm>

#include "car/CarController.h"
#include "core/GameSettings.h"
#include "core/Logger.h"
#include "data/CarTables.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Time.h"
#include "engine/io/JsonAccess.h"
#include "race/managers/GameplayManagerBase.h"
#include "race/hud/UIGameplayManager.h"

namespace Gameplay {

namespace {
// A missing or empty name gives null, which PlayMusic takes as no music for that stage.
Sound::ClipPtr Clip(const engine::json::Reader& r, const char* key) {
  const std::string name = r.String(key, "");
  return name.empty() ? nullptr : engine::AudioClip::Load(name);
}
}  // namespace

void SoundEmitter::Configure(const engine::Json& v) {
  const engine::json::Reader r(v, "Gameplay::SoundEmitter");
  widgets_.Read(v);
  r.Read("pichMax", pichMax)
      .Read("engineEngimeIdleVolumeMax", engineEngimeIdleVolumeMax)
      .Read("engineEngineVolumeMax", engineEngineVolumeMax);
  soundClips = Sound::ReadSoundList<SoundType>(r.Find("soundClips"), "Gameplay::SoundEmitter", kSoundTypeCount, &ToString);
  clipMusicStart = Clip(r, "clipMusicStart");
  clipMusicGame = Clip(r, "clipMusicGame");
  clipMusicFinish = Clip(r, "clipMusicFinish");
  if (auto* c = r.Find("acLowEngineVolume")) acLowEngineVolume = engine::AnimationCurve::FromJson(*c, "acLowEngineVolume");
  if (auto* c = r.Find("acIdleEngineVolume")) acIdleEngineVolume = engine::AnimationCurve::FromJson(*c, "acIdleEngineVolume");
}

// Every source is the emitter's own unless the template names another (also beside it).
const Menu::WidgetTable SoundEmitter::kWidgets{
    "Gameplay::SoundEmitter",
    {
        {"audioSourceEngineIdle", &SoundEmitter::audioSourceEngineIdle, ".", Menu::WidgetFlags::Relative | Menu::WidgetFlags::Required},
        {"audioSourceEngine", &SoundEmitter::audioSourceEngine, ".", Menu::WidgetFlags::Relative | Menu::WidgetFlags::Required},
        {"audioSourceService", &SoundEmitter::audioSourceService, ".", Menu::WidgetFlags::Relative | Menu::WidgetFlags::Required},
        {"audioSourceMusic", &SoundEmitter::audioSourceMusic, ".", Menu::WidgetFlags::Relative | Menu::WidgetFlags::Required},
    }};

void SoundEmitter::Awake() { widgets_.Resolve(*this); }

void SoundEmitter::OnDestroy() { Unsubscribe(); }

void SoundEmitter::Init(CarController& car) {
  // Init may run again for another car: the old subscriptions go first, while carController still
  // points at the car they were made on.
  Unsubscribe();
  carController = &car;
  isStop = false;
  stateEngineSoundEmit = StateEngineSoundEmit::Idle;
  PlayMusic(clipMusicStart, 0.1f, true);

  manager_ = GetGameObject()->GetComponent<GameplayManagerBase>();
  if (auto* m = manager_.Get()) {
    m->actionGo.Add(engine::Action<>::Bind(this, &SoundEmitter::OnGo));
    m->actionFinishGame.Add(engine::Action<>::Bind(this, &SoundEmitter::OnFinish));
    if (auto* ui = m->UIManagerBase()) {
      // ui_ is a plain pointer to the same object, so uiOwner_ is kept beside it to tell whether
      // the interface still exists when Unsubscribe runs.
      uiOwner_ = ui;
      ui_ = ui;
      ui->onSkillClick.Add(engine::Action<>::Bind(this, &SoundEmitter::OnSkill));
    }
  } else {
    Logger::LogWarning("Race sound emitter without a race manager: the music does not follow the race");
  }
  car.actionLandingWheels.Add(engine::Action<>::Bind(this, &SoundEmitter::OnLanding));
  car.actionBreakWheels.Add(engine::Action<>::Bind(this, &SoundEmitter::OnBreak));

  // The start music is heard whenever the music is on, even with the sound off.
  SetMusicMute(!GameSettings::gameSettingSaves.IsMusicOn());
  SetSoundMute(!GameSettings::gameSettingSaves.IsSoundOn());
}

void SoundEmitter::Unsubscribe() {
  if (auto* m = manager_.Get()) {
    m->actionGo.Remove(engine::Action<>::Bind(this, &SoundEmitter::OnGo));
    m->actionFinishGame.Remove(engine::Action<>::Bind(this, &SoundEmitter::OnFinish));
  }
  if (uiOwner_ && ui_) ui_->onSkillClick.Remove(engine::Action<>::Bind(this, &SoundEmitter::OnSkill));
  if (auto* car = carController.Get()) {
    car->actionLandingWheels.Remove(engine::Action<>::Bind(this, &SoundEmitter::OnLanding));
    car->actionBreakWheels.Remove(engine::Action<>::Bind(this, &SoundEmitter::OnBreak));
  }
  manager_.Reset();
  uiOwner_.Reset();
  ui_ = nullptr;
}

void SoundEmitter::AddSound(const Menu::SoundCar& car) {
  // Pairs each sound type with its clip name in the car's block; empty names and clips that fail
  // to load add no entry.
  const std::pair<SoundType, const std::string*> clips[] = {
      {SoundType::EngineStart, &car.engineStartClip}, {SoundType::EngineIdle, &car.engineIdleClip},
      {SoundType::EnginePitch, &car.enginePitchClip}, {SoundType::EngineHigh, &car.engineHighClip},
      {SoundType::EngineNitro, &car.engineNitro}};
  for (auto& [type, name] : clips)
    if (!name->empty())
      if (auto clip = engine::AudioClip::Load(*name)) AddSound(type, std::move(clip));
}

void SoundEmitter::AddSound(SoundType type, Sound::ClipPtr clip) {
  SoundClip entry;
  entry.nameEditor = std::string(ToString(type));
  entry.clipType = type;
  if (clip) entry.clips.push_back(std::move(clip));
  // Goes to the end of the list, and PlaySound takes the first entry of a type, so an entry of the
  // same type that is already there remains the one heard.
  soundClips.push_back(std::move(entry));
}

void SoundEmitter::PlaySound(SoundType type) {
  auto it = std::find_if(soundClips.begin(), soundClips.end(), [type](const SoundClip& e) { return e.clipType == type; });
  if (it == soundClips.end()) return;
  Sound::ClipPtr clip = Sound::PickClip(it->clips, random_);
  if (!clip) return;
  engine::AudioSource* source = type == SoundType::EnginePitch || type == SoundType::EngineHigh ? audioSourceEngine.Get()
                                : type == SoundType::EngineIdle                                 ? audioSourceEngineIdle.Get()
                                                                                                : nullptr;
  // An engine or idle sound takes over its source's clip, so a new one replaces the one before,
  // while a one-shot plays over what the effect source is already playing. An engine type whose
  // source is missing falls through to the effect source.
  if (source) {
    source->SetClip(std::move(clip));
    source->Play();
  } else if (auto* service = audioSourceService.Get()) {
    service->PlayOneShot(clip);
  }
}

void SoundEmitter::OnTimerStart() {
  PlaySound(SoundType::EngineStart);
  // A second countdown replaces the running loop; otherwise two loops would set pitch and volume
  // each frame.
  if (engineRoutine_.Valid()) StopRoutine(engineRoutine_);
  engineRoutine_ = StartRoutine(EngineRoutine());
  StartRoutine(IdleAfterStart());
}

engine::Routine SoundEmitter::IdleAfterStart() {
  co_await engine::WaitSeconds{0.5};
  PlaySound(SoundType::EngineIdle);
}

engine::Routine SoundEmitter::EngineRoutine() {
  bool first = true;
  while (true) {
    auto* car = carController.Get();
    if (!isStop && car) {
      const float p = std::clamp(car->GetTahometerPosition(), 0.f, 1.f);
      if (first) {
        first = false;
        stateEngineSoundEmit = StateEngineSoundEmit::Pitch;
        PlaySound(SoundType::EnginePitch);
      }
      if (auto* engine = audioSourceEngine.Get()) {
        // With the default settings a half-way needle, p = 0.5, gives pitch 1 + 0.5 x 0.3 = 1.15,
        // engine volume 0.7 x 0.3 = 0.21 and idle volume 0.6 x 0.3 = 0.18, so the hum recedes as
        // the engine rises.
        engine->SetPitch(EnginePitch(p));
        engine->SetVolume(EngineVolume(p));
      }
      if (auto* idle = audioSourceEngineIdle.Get()) idle->SetVolume(IdleVolume(p));
    }
    // The loop has no end of its own: after the finish it keeps turning without touching the
    // sources, and Init clearing isStop lets it drive them again.
    co_await engine::NextFrame{};
  }
}

void SoundEmitter::OnGo() {
  // Stopped separately because PlayMusic returns early without a clip, and the start music would
  // otherwise run on into the race.
  if (auto* music = audioSourceMusic.Get()) music->Stop();
  PlayMusic(clipMusicGame, 0.2f, true);
}

void SoundEmitter::OnSkill() { PlaySound(SoundType::EngineNitro); }
void SoundEmitter::OnLanding() { PlaySound(SoundType::LandingWheel); }
void SoundEmitter::OnBreak() { PlaySound(SoundType::BreakWheel); }

void SoundEmitter::OnFinish() {
  // A repeated finish signal must not restart the jingle or start a second fade, which would halve
  // the fading time.
  if (isStop) return;
  isStop = true;
  if (auto* idle = audioSourceEngineIdle.Get()) idle->SetVolume(0.1f);
  if (auto* engine = audioSourceEngine.Get()) engine->Stop();
  if (auto* music = audioSourceMusic.Get()) music->Stop();
  // The finish jingle is heard once; the start and race music repeat for as long as they last.
  PlayMusic(clipMusicFinish, audioSourceMusic ? audioSourceMusic->Volume() : 1.f, false);
  StartRoutine(FadeIdle());
}

engine::Routine SoundEmitter::FadeIdle() {
  // The idle hum dies away over about ten seconds.
  while (auto* idle = audioSourceEngineIdle.Get()) {
    if (idle->Volume() <= 0.f) break;
    // Scaled by the frame time, so the length does not depend on the frame rate: from the 0.1 set
    // in OnFinish, losing 0.01 a second takes 10 s.
    idle->SetVolume(idle->Volume() - 0.01f * engine::Time::DeltaTime());
    co_await engine::NextFrame{};
  }
}

void SoundEmitter::PlayMusic(const Sound::ClipPtr& clip, float volume, bool loop) {
  auto* music = audioSourceMusic.Get();
  if (!music || !clip) return;
  music->SetClip(clip);
  music->SetVolume(volume);
  music->SetLoop(loop);
  music->Play();
}

void SoundEmitter::SetMusicMute(bool mute) {
  if (auto* s = audioSourceMusic.Get()) s->SetMute(mute);
}

void SoundEmitter::SetSoundMute(bool mute) {
  for (auto* s : {audioSourceEngine.Get(), audioSourceEngineIdle.Get(), audioSourceService.Get()})
    if (s) s->SetMute(mute);
}

}  // namespace Gameplay
