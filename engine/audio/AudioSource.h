#pragma once
// Plays a clip on the mixer: one main voice (Play, Stop, looping) plus one-shots; when the mixer's
// voices are all taken, a new one-shot takes the place of the source's oldest.
// Volume, pitch and mute reach the voices that already play.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Component.h"

namespace engine {

class AudioClip;

class AudioSource : public Component {
 public:
  ~AudioSource() override;
  /// {"clip": "name under assets/sounds", "volume", "pitch", "loop", "mute", "playOnAwake"}
  void Configure(const Json& values) override;

  const std::shared_ptr<AudioClip>& Clip() const { return clip_; }
  void SetClip(std::shared_ptr<AudioClip> clip);
  /// 0..1.
  float Volume() const { return volume_; }
  void SetVolume(float v);
  /// Playback speed, above 0; 1 is normal.
  float Pitch() const { return pitch_; }
  void SetPitch(float p);
  bool Loop() const { return loop_; }
  void SetLoop(bool l);
  bool Mute() const { return mute_; }
  void SetMute(bool m);
  bool PlayOnAwake() const { return playOnAwake_; }

  /// Restarts the main voice with the current clip (nothing without a clip).
  void Play();
  void Stop();
  void Pause();
  void UnPause();
  /// True while the main voice plays (a paused one counts as not playing).
  bool IsPlaying() const;
  /// Position of the main voice in seconds.
  float Time() const;
  /// Plays a clip once over whatever plays; volumeScale multiplies the source's volume. At the
  /// mixer's voice limit the source's oldest one-shot (or else the oldest of any) gives way.
  void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1.f);
  /// Voices of this source that are still sounding (main and one-shots).
  int ActiveVoiceCount() const;

 protected:
  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  struct OneShot {
    AudioMixer::VoiceId id;
    float scale;
  };
  AudioMixer* MixerOrNull() const;
  float Effective(float scale) const { return mute_ ? 0.f : volume_ * scale; }
  void StopAllVoices();

  std::shared_ptr<AudioClip> clip_;
  float volume_ = 1.f;
  float pitch_ = 1.f;
  bool loop_ = false;
  bool mute_ = false;
  bool playOnAwake_ = false;
  bool paused_ = false;
  AudioMixer::VoiceId main_ = 0;
  mutable std::vector<OneShot> oneShots_;
};

}  // namespace engine
