/*
 * Feeds the mixer to SDL's audio device, or steps it by the clock when no device is open. The
 * constructor tries for a device and leaves device_ at 0 when it gets none; from then on either
 * Callback pulls samples or FrameBegin skips them, never both. AudioListener reaches the same
 * mixer through AudioSystem::Get.
 */
#include "engine/audio/AudioSystem.h"

#include <SDL.h>

#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"

namespace engine {

AudioSystem::AudioSystem() {
  if (Application::IsHeadless()) return;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warning("Audio: no audio system (", SDL_GetError(), "); playing silently");
    return;
  }
  sdlAudio_ = true;
  SDL_AudioSpec want{};
  want.freq = AudioClip::kRate;
  want.format = AUDIO_F32SYS;
  want.channels = AudioClip::kChannels;
  want.samples = 1024;
  want.callback = &AudioSystem::Callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts to the device's format, so the mixer always speaks one.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) {
    Log::Warning("Audio: no output device (", SDL_GetError(), "); playing silently");
    return;
  }
  SDL_PauseAudioDevice(device_, 0);
}

AudioSystem::~AudioSystem() {
  // Closing the device first ends the callbacks, which use mixer_, before the members are
  // destroyed.
  if (device_) SDL_CloseAudioDevice(device_);
  if (sdlAudio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

AudioSystem* AudioSystem::Get() {
  Runtime* rt = Runtime::Current();
  return rt ? &rt->EnsureSubsystem<AudioSystem>() : nullptr;
}

void AudioSystem::Callback(void* self, uint8_t* stream, int len) {
  auto* sys = static_cast<AudioSystem*>(self);
  // SDL gives len in bytes; a mixer frame is one float per channel, so with two channels 8192
  // bytes are 1024 frames.
  sys->mixer_.Mix(reinterpret_cast<float*>(stream), len / static_cast<int>(sizeof(float) * AudioClip::kChannels));
}

void AudioSystem::FrameBegin() {
  if (device_) return;
  // The silent device keeps time, so one-shots end and IsPlaying reads as it would with sound.
  pendingFrames_ += Time::UnscaledDeltaTime() * AudioClip::kRate;
  // Whole frames only: 735.6 skips 735 and carries 0.6 over, so no time is lost.
  int frames = static_cast<int>(std::floor(pendingFrames_));
  pendingFrames_ -= frames;
  mixer_.Skip(frames);
}

float AudioListener::Volume() {
  auto* a = AudioSystem::Get();
  return a ? a->Mixer().MasterVolume() : 1.f;
}
void AudioListener::SetVolume(float v) {
  if (auto* a = AudioSystem::Get()) a->Mixer().SetMasterVolume(v);
}
namespace {
bool gPaused = false;
}
bool AudioListener::Pause() { return gPaused; }
void AudioListener::SetPause(bool p) {
  gPaused = p;
  if (auto* a = AudioSystem::Get()) a->Mixer().SetPausedAll(p);
}

}  // namespace engine
