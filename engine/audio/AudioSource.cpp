/*
 * Plays a clip for a game object through the shared mixer. The source holds the settings and two
 * kinds of voice ids: one main voice, driven by Play, Pause and Stop, and a list of one-shots that
 * overlap it. Setters store their value first and then pass it to live voices, so they also work
 * with no audio system, and the next Play uses what was stored. The mixer drops finished voices by
 * itself, so a stored id may be stale.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/io/JsonAccess.h"

namespace engine {

AudioSource::~AudioSource() = default;

void AudioSource::Configure(const Json& v) {
  const json::Reader r(v, "AudioSource");
  std::string clip = r.String("clip", "");
  // An absent name keeps the present clip. A name that fails to load sets it to null, and Play
  // then starts nothing.
  if (!clip.empty()) clip_ = AudioClip::Load(clip);
  SetVolume(r.Float("volume", volume_));
  SetPitch(r.Float("pitch", pitch_));
  loop_ = r.Bool("loop", loop_);
  mute_ = r.Bool("mute", mute_);
  playOnAwake_ = r.Bool("playOnAwake", playOnAwake_);
}

AudioMixer* AudioSource::MixerOrNull() const {
  auto* a = AudioSystem::Get();
  return a ? &a->Mixer() : nullptr;
}

// Waits for Start, so that a clip and values given after the component was added count.
void AudioSource::Start() {
  if (playOnAwake_) Play();
}

void AudioSource::OnDisable() { StopAllVoices(); }
void AudioSource::OnDestroy() { StopAllVoices(); }

// The mixer holds the clips itself, so a loop would sound on after its source was disabled. The
// ids are reset even without a mixer.
void AudioSource::StopAllVoices() {
  if (AudioMixer* m = MixerOrNull()) {
    m->Stop(main_);
    for (auto& o : oneShots_) m->Stop(o.id);
  }
  main_ = 0;
  oneShots_.clear();
  paused_ = false;
}

// A voice already sounding keeps its old clip; the new one is heard from the next Play.
void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) { clip_ = std::move(clip); }

void AudioSource::SetVolume(float v) {
  volume_ = std::clamp(v, 0.f, 1.f);
  if (AudioMixer* m = MixerOrNull()) {
    m->SetVolume(main_, Effective(1.f));
    // Each one-shot keeps the scale it was started with, so a new source volume preserves their
    // balance.
    for (auto& o : oneShots_) m->SetVolume(o.id, Effective(o.scale));
  }
}

void AudioSource::SetPitch(float p) {
  // Written this way round, the test also rejects NaN.
  if (!(p > 0.f)) return;
  pitch_ = p;
  // Only the main voice follows; one-shots keep the pitch they started with.
  if (AudioMixer* m = MixerOrNull()) m->SetPitch(main_, pitch_);
}

void AudioSource::SetLoop(bool l) {
  loop_ = l;
  if (AudioMixer* m = MixerOrNull()) m->SetLoop(main_, l);
}

void AudioSource::SetMute(bool mute) {
  mute_ = mute;
  // Leaves volume_ as it is but sends a fresh gain to the main voice and the one-shots.
  SetVolume(volume_);
}

void AudioSource::Play() {
  AudioMixer* m = MixerOrNull();
  if (!m) return;
  // Stopping the old voice first makes Play a restart and keeps the source to one main voice. If
  // the mixer refuses the new one, main_ becomes 0.
  m->Stop(main_);
  main_ = m->Play(clip_, Effective(1.f), pitch_, loop_);
  paused_ = false;
}

// One-shots ring on; StopAllVoices ends those as well.
void AudioSource::Stop() {
  if (AudioMixer* m = MixerOrNull()) m->Stop(main_);
  main_ = 0;
  paused_ = false;
}

void AudioSource::Pause() {
  if (AudioMixer* m = MixerOrNull(); m && main_) {
    m->SetPaused(main_, true);
    paused_ = true;
  }
}

void AudioSource::UnPause() {
  if (AudioMixer* m = MixerOrNull(); m && main_) {
    m->SetPaused(main_, false);
    paused_ = false;
  }
}

bool AudioSource::IsPlaying() const {
  AudioMixer* m = MixerOrNull();
  return m && main_ && m->IsPlaying(main_);
}

float AudioSource::Time() const {
  AudioMixer* m = MixerOrNull();
  return m && main_ ? static_cast<float>(m->Position(main_)) : 0.f;
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale) {
  if (!clip || !IsActiveAndEnabled()) return;
  AudioMixer* m = MixerOrNull();
  if (!m) return;
  // Finished one-shots are cleared before a new one is added, so the list does not grow with every
  // sound ever played.
  std::erase_if(oneShots_, [m](const OneShot& o) { return !m->IsPlaying(o.id); });
  volumeScale = std::max(0.f, volumeScale);
  // Passing this as owner marks the voice as a one-shot that may give way, this source's oldest
  // first. An id of 0 means it was refused and is not stored.
  if (auto id = m->Play(clip, Effective(volumeScale), pitch_, false, this)) oneShots_.push_back({id, volumeScale});
}

int AudioSource::ActiveVoiceCount() const {
  AudioMixer* m = MixerOrNull();
  if (!m) return 0;
  // The list is pruned even in this const method, so that the count leaves out one-shots that
  // ended or were displaced.
  std::erase_if(oneShots_, [m](const OneShot& o) { return !m->IsPlaying(o.id); });
  return static_cast<int>(oneShots_.size()) + (IsPlaying() ? 1 : 0);
}

}  // namespace engine
