#pragma once
// The audio output: the mixer on SDL's audio device, or on a silent device that only keeps time
// when the game runs headless (or no device opens).
#include <cstdint>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Runtime.h"

namespace engine {

class AudioSystem : public Subsystem {
 public:
  AudioSystem();
  ~AudioSystem() override;

  /// The audio of the current runtime, created on first use; null without a runtime.
  static AudioSystem* Get();

  AudioMixer& Mixer() { return mixer_; }
  /// True when sound reaches a real device.
  bool HasDevice() const { return device_ != 0; }

  void FrameBegin() override;

 private:
  static void Callback(void* self, uint8_t* stream, int len);
  AudioMixer mixer_;
  uint32_t device_ = 0;
  bool sdlAudio_ = false;
  double pendingFrames_ = 0;
};

/// Global volume and pause of everything that plays.
class AudioListener {
 public:
  /// 0..1.
  static float Volume();
  static void SetVolume(float v);
  static bool Pause();
  static void SetPause(bool p);
};

}  // namespace engine
