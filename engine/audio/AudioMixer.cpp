/*
 * Keeps a list of voices and sums them into a stereo buffer. Play adds a voice and returns an id
 * for later control calls; Mix and Skip both go through Run, which moves the voices on and removes
 * the finished ones. Public methods take the mutex, while Find, MakeRoom and Run expect it to be
 * held already, since it is not recursive. Ids count up from 1, so 0 can mean no voice, and an id
 * whose voice has gone is ignored.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"

namespace engine {

AudioMixer::VoiceId AudioMixer::Play(std::shared_ptr<const AudioClip> clip, float volume, float pitch, bool loop,
                                     const void* oneShotOwner) {
  // Empty clips are refused because Run reads a first frame and wraps loops by the frame count,
  // which must not be zero.
  if (!clip || clip->Frames() == 0) return 0;
  std::lock_guard lock(mutex_);
  // This may cut off an older one-shot, so it comes after the check that there is something to
  // play.
  if (!MakeRoom(oneShotOwner)) return 0;
  Voice v;
  v.id = next_++;
  v.clip = std::move(clip);
  v.owner = oneShotOwner;
  v.volume = std::max(0.f, volume);
  v.pitch = pitch > 0.f ? pitch : 1.f;
  v.loop = loop;
  voices_.push_back(std::move(v));
  return voices_.back().id;
}

// At the limit a one-shot of the same owner goes first, then one of any owner. A voice without an
// owner can push out a one-shot but is never pushed out itself.
bool AudioMixer::MakeRoom(const void* owner) {
  // Stopped voices leave at once, so the list stays short even when nothing mixes.
  std::erase_if(voices_, [](const Voice& v) { return v.done; });
  if (static_cast<int>(voices_.size()) < kMaxVoices) return true;
  // Voices are kept in starting order: the first one-shot found is the oldest.
  auto oldest = voices_.end();
  if (owner)
    oldest = std::find_if(voices_.begin(), voices_.end(), [owner](const Voice& v) { return v.owner == owner; });
  if (oldest == voices_.end())
    oldest = std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.owner != nullptr; });
  if (oldest == voices_.end()) return false;
  voices_.erase(oldest);
  return true;
}

// The pointer leads into voices_, so it holds only under the lock and until the list changes.
AudioMixer::Voice* AudioMixer::Find(VoiceId id) {
  for (auto& v : voices_)
    if (v.id == id && !v.done) return &v;
  return nullptr;
}
const AudioMixer::Voice* AudioMixer::Find(VoiceId id) const {
  for (auto& v : voices_)
    if (v.id == id && !v.done) return &v;
  return nullptr;
}

void AudioMixer::Stop(VoiceId id) {
  std::lock_guard lock(mutex_);
  std::erase_if(voices_, [id](const Voice& v) { return v.id == id; });
}
void AudioMixer::StopAll() {
  std::lock_guard lock(mutex_);
  voices_.clear();
}
bool AudioMixer::IsPlaying(VoiceId id) const {
  std::lock_guard lock(mutex_);
  const Voice* v = Find(id);
  // Pausing the whole mixer does not count here; only the voice's own pause does.
  return v && !v->paused;
}
void AudioMixer::SetVolume(VoiceId id, float volume) {
  std::lock_guard lock(mutex_);
  if (Voice* v = Find(id)) v->volume = std::max(0.f, volume);
}
void AudioMixer::SetPitch(VoiceId id, float pitch) {
  std::lock_guard lock(mutex_);
  // An unusable pitch keeps the present one, whereas Play falls back to 1.
  if (Voice* v = Find(id)) v->pitch = pitch > 0.f ? pitch : v->pitch;
}
void AudioMixer::SetLoop(VoiceId id, bool loop) {
  std::lock_guard lock(mutex_);
  if (Voice* v = Find(id)) v->loop = loop;
}
void AudioMixer::SetPaused(VoiceId id, bool paused) {
  std::lock_guard lock(mutex_);
  if (Voice* v = Find(id)) v->paused = paused;
}
double AudioMixer::Position(VoiceId id) const {
  std::lock_guard lock(mutex_);
  const Voice* v = Find(id);
  // Counted in the clip's own time, whatever the pitch: frame 22050 is 0.5 seconds.
  return v ? v->pos / AudioClip::kRate : 0.0;
}
void AudioMixer::SetPosition(VoiceId id, double seconds) {
  std::lock_guard lock(mutex_);
  if (Voice* v = Find(id)) v->pos = std::clamp(seconds * AudioClip::kRate, 0.0, static_cast<double>(v->clip->Frames()));
}
float AudioMixer::MasterVolume() const {
  std::lock_guard lock(mutex_);
  return master_;
}
void AudioMixer::SetMasterVolume(float v) {
  std::lock_guard lock(mutex_);
  master_ = std::clamp(v, 0.f, 1.f);
}
void AudioMixer::SetPausedAll(bool p) {
  std::lock_guard lock(mutex_);
  // Kept apart from each voice's own flag, so voices paused one by one stay paused when this is
  // lifted.
  pausedAll_ = p;
}
int AudioMixer::VoiceCount() const {
  std::lock_guard lock(mutex_);
  int n = 0;
  for (auto& v : voices_) n += v.done ? 0 : 1;
  return n;
}

void AudioMixer::Mix(float* out, int frames) {
  std::lock_guard lock(mutex_);
  Run(out, frames);
}

void AudioMixer::Skip(int frames) {
  std::lock_guard lock(mutex_);
  Run(nullptr, frames);
}

// A null out means that only time passes. Otherwise out must have room for two floats per frame.
void AudioMixer::Run(float* out, int frames) {
  if (frames <= 0) return;
  // Voices add to the buffer, so it must start at zero. Doing this before the pause check gives
  // silence while everything is paused.
  if (out) std::fill(out, out + static_cast<size_t>(frames) * 2, 0.f);
  if (pausedAll_) return;
  for (auto& v : voices_) {
    if (v.done || v.paused) continue;
    const std::vector<float>& s = v.clip->Samples();
    const double n = v.clip->Frames();
    const float gain = v.volume * master_;
    if (!out) {  // only time passes
      v.pos += v.pitch * frames;
      if (v.pos >= n) {
        // A loop may pass its end in one jump: frame 44000 of 44100 plus 512 gives 44512, which
        // wraps to 412.
        if (v.loop) v.pos = std::fmod(v.pos, n);
        else v.done = true;
      }
      continue;
    }
    for (int f = 0; f < frames; ++f) {
      // Linear interpolation between neighbouring frames; the last frame blends into the
      // first for a loop and into silence otherwise.
      size_t i = static_cast<size_t>(v.pos);
      float t = static_cast<float>(v.pos - static_cast<double>(i));
      size_t j = i + 1;
      bool hasNext = j < static_cast<size_t>(n) || v.loop;
      if (j >= static_cast<size_t>(n)) j = 0;
      float l = s[2 * i] * (1 - t) + (hasNext ? s[2 * j] : 0.f) * t;
      float r = s[2 * i + 1] * (1 - t) + (hasNext ? s[2 * j + 1] : 0.f) * t;
      out[2 * f] += l * gain;
      out[2 * f + 1] += r * gain;
      v.pos += v.pitch;
      if (v.pos >= n) {
        if (!v.loop) {
          v.done = true;
          break;
        }
        // The remainder keeps the fraction past the end, so the loop does not drift or jump at the
        // seam.
        v.pos = std::fmod(v.pos, n);
      }
    }
  }
  if (out)
    for (size_t k = 0; k < static_cast<size_t>(frames) * 2; ++k) out[k] = std::clamp(out[k], -1.f, 1.f);
  // Removal waits until here because erasing inside the loop would invalidate its iterators.
  std::erase_if(voices_, [](const Voice& v) { return v.done; });
}

}  // namespace engine
