#pragma once
// Sums playing voices into an interleaved stereo float buffer. Pure code with its own lock, so
// that the audio device's thread can pull from it and tests can run it without a device.
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace engine {

class AudioClip;

class AudioMixer {
 public:
  using VoiceId = uint64_t;

  /// Voices that sound at once. A voice beyond them takes the place of the oldest one-shot (the
  /// oldest of the same owner first), so a burst of one-shots costs the same as a few.
  static constexpr int kMaxVoices = 32;

  /// Starts a voice; volume 0..1 (more amplifies), pitch above 0 (2 plays twice as fast and an
  /// octave up). A voice with an owner is a one-shot of that owner and may give way to a later
  /// voice when kMaxVoices sound; one without (a source's main voice, a loop) never does. Returns
  /// 0 when there is nothing to play, or when every voice is taken by voices that do not give way.
  VoiceId Play(std::shared_ptr<const AudioClip> clip, float volume = 1.f, float pitch = 1.f, bool loop = false,
               const void* oneShotOwner = nullptr);
  void Stop(VoiceId id);
  void StopAll();
  bool IsPlaying(VoiceId id) const;
  void SetVolume(VoiceId id, float volume);
  void SetPitch(VoiceId id, float pitch);
  void SetLoop(VoiceId id, bool loop);
  void SetPaused(VoiceId id, bool paused);
  /// Play position in seconds of the clip.
  double Position(VoiceId id) const;
  void SetPosition(VoiceId id, double seconds);

  /// Scales every voice; 0..1.
  float MasterVolume() const;
  void SetMasterVolume(float v);
  /// While paused nothing plays and no voice advances.
  void SetPausedAll(bool paused);

  /// Writes frames of interleaved stereo (2 × frames floats), the sum of the voices clipped to
  /// -1..1; finished voices are dropped.
  void Mix(float* out, int frames);
  /// Advances every voice as if frames had been mixed (a device that plays nothing).
  void Skip(int frames);
  int VoiceCount() const;

 private:
  struct Voice {
    VoiceId id;
    std::shared_ptr<const AudioClip> clip;
    /// The one-shot's owner; null for a voice that never gives way.
    const void* owner = nullptr;
    double pos = 0;  // frames
    float volume = 1, pitch = 1;
    bool loop = false, paused = false, done = false;
  };
  Voice* Find(VoiceId id);
  const Voice* Find(VoiceId id) const;
  void Run(float* out, int frames);
  /// Makes room for one more voice; false when every voice is one that does not give way.
  bool MakeRoom(const void* owner);

  mutable std::mutex mutex_;
  std::vector<Voice> voices_;
  VoiceId next_ = 1;
  float master_ = 1.f;
  bool pausedAll_ = false;
};

}  // namespace engine
