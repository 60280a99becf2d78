/*
 * Checks sound from clip to mixer to source with no sound device: the tests call Mix or Skip
 * themselves, or step a Runtime, so playback moves on by exact amounts. Clips of one constant
 * value turn the expected output into plain arithmetic. Buffers hold interleaved stereo, so n
 * frames need 2n floats. The AudioMixer tests each build their own mixer, while an AudioSource
 * plays through the shared one that AudioSystem::Get() gives, which is why those tests need a
 * Runtime first.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Templates.h"

using namespace engine;

namespace {
// Two floats a frame, left and right, both of the same value: 100 frames give 200 samples.
std::shared_ptr<AudioClip> Constant(float value, int frames) {
  return AudioClip::FromSamples("c", std::vector<float>(static_cast<size_t>(frames) * 2, value));
}

// A 16-bit mono WAV at 22050 Hz: the loader must convert both rate and channels.
void WriteWav(const std::filesystem::path& p, int frames, int16_t value) {
  // The header fields must agree with each other: the byte rate is 22050 x 2 = 44100, a frame is 2
  // bytes, and the RIFF size is the data plus the 36 header bytes that follow that field. The
  // lambdas write integers as they lie in memory, which matches WAV on a little-endian machine.
  std::ofstream f(p, std::ios::binary);
  auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
  uint32_t data = static_cast<uint32_t>(frames) * 2;
  f.write("RIFF", 4);
  u32(36 + data);
  f.write("WAVE", 4);
  f.write("fmt ", 4);
  u32(16);
  u16(1);
  u16(1);
  u32(22050);
  u32(44100);
  u16(2);
  u16(16);
  f.write("data", 4);
  u32(data);
  for (int i = 0; i < frames; ++i) u16(static_cast<uint16_t>(value));
}

// The folder may already exist from an earlier run; create_directories accepts that, and files
// written there again are truncated first.
std::filesystem::path TempDir() {
  const char* t = std::getenv("RACING_TEST_TMP");
  std::filesystem::path p = std::filesystem::path(t ? t : "/tmp") / "audio";
  std::filesystem::create_directories(p);
  return p;
}
}  // namespace

TEST(AudioMixer, SumsVoicesAndClipsTheResult) {
  AudioMixer m;
  m.Play(Constant(0.25f, 100));
  m.Play(Constant(0.5f, 100), 0.5f);  // at half volume: 0.25
  std::vector<float> out(20);
  m.Mix(out.data(), 10);
  for (float s : out) EXPECT_NEAR(s, 0.5f, 1e-6f);

  // Only 10 of the 100 frames are used up, so the first two voices still sound: 0.5 + 0.9 = 1.4,
  // cut to 1.
  m.Play(Constant(0.9f, 100));
  m.Mix(out.data(), 10);
  for (float s : out) EXPECT_FLOAT_EQ(s, 1.f) << "the sum is clipped";

  m.SetMasterVolume(0.5f);
  // Without this the older voices would add to the new one and hide the plain 0.8 x 0.5 = 0.4.
  m.StopAll();
  m.Play(Constant(0.8f, 100));
  m.Mix(out.data(), 10);
  EXPECT_NEAR(out[0], 0.4f, 1e-6f);
}

TEST(AudioMixer, PitchTwoHalvesAClipsLength) {
  AudioMixer m;
  auto clip = Constant(0.1f, 1000);
  auto normal = m.Play(clip, 1.f, 1.f);
  auto fast = m.Play(clip, 1.f, 2.f);
  std::vector<float> out(2 * 499);
  // At pitch 2 these 499 frames read 998 of the clip's 1000, which leaves the fast voice exactly
  // one output frame.
  m.Mix(out.data(), 499);
  EXPECT_TRUE(m.IsPlaying(fast));
  m.Mix(out.data(), 1);
  EXPECT_FALSE(m.IsPlaying(fast)) << "1000 frames at pitch 2 last 500";
  EXPECT_TRUE(m.IsPlaying(normal));
  out.resize(2 * 500);
  m.Mix(out.data(), 500);
  EXPECT_FALSE(m.IsPlaying(normal));
}

TEST(AudioMixer, LoopsPausesAndSkips) {
  AudioMixer m;
  auto loop = m.Play(Constant(0.2f, 100), 1.f, 1.f, true);
  // Ten full rounds of 100 frames and 50 more, so the position wraps to frame 50, given in
  // seconds.
  m.Skip(1050);
  EXPECT_TRUE(m.IsPlaying(loop));
  EXPECT_NEAR(m.Position(loop), 50.0 / AudioClip::kRate, 1e-9);
  m.SetPaused(loop, true);
  std::vector<float> out(20);
  m.Mix(out.data(), 10);
  EXPECT_FLOAT_EQ(out[0], 0.f);
  EXPECT_FALSE(m.IsPlaying(loop));
  m.SetPaused(loop, false);
  m.SetLoop(loop, false);
  // With the loop off, the 50 frames left from frame 50 run the voice to its end, and the mixer
  // drops it.
  m.Skip(50);
  EXPECT_EQ(m.VoiceCount(), 0);
  EXPECT_EQ(m.Play(nullptr), 0u) << "nothing to play";
}

TEST(AudioClip, LoadsAndConvertsWavAndMissingIsSilent) {
  auto dir = TempDir();
  WriteWav(dir / "beep.wav", 2205, 16384);  // 0.1 s at half scale
  auto clip = AudioClip::LoadFile(dir / "beep.wav");
  ASSERT_TRUE(clip);
  EXPECT_NEAR(clip->Length(), 0.1f, 0.002f);
  // 16384 / 32768 = 0.5. In interleaved stereo, samples 200 and 201 are the left and right of
  // frame 100.
  EXPECT_NEAR(clip->Samples()[200], 0.5f, 0.01f);
  EXPECT_NEAR(clip->Samples()[201], 0.5f, 0.01f) << "mono copied to both channels";

  std::ofstream(dir / "junk.wav") << "not a wave";
  EXPECT_FALSE(AudioClip::LoadFile(dir / "junk.wav"));

  int warnings = 0;
  Log::SetLevel(LogLevel::Warning);
  // The sink holds a reference to the local counter, so it must be taken out before the test
  // returns.
  Log::SetSink([&](LogLevel l, std::string_view) { warnings += l == LogLevel::Warning; });
  EXPECT_FALSE(AudioClip::Load("no_such_sound_here"));
  EXPECT_FALSE(AudioClip::Load("no_such_sound_here"));
  EXPECT_FALSE(AudioClip::Load("../escape"));
  Log::SetSink({});
  Log::SetLevel(LogLevel::Error);
  EXPECT_EQ(warnings, 2) << "a missing clip is reported once; an unsafe name is refused";
}

TEST(AudioSource, PlaysOneShotsMutesAndKeepsTimeHeadless) {
  Runtime rt;
  GameObject* g = GameObject::Create("speaker");
  auto* src = g->AddComponent<AudioSource>();
  src->SetClip(Constant(0.3f, AudioClip::kRate / 2));  // half a second
  src->Play();
  EXPECT_TRUE(src->IsPlaying());
  src->PlayOneShot(Constant(0.3f, AudioClip::kRate / 10));
  EXPECT_EQ(src->ActiveVoiceCount(), 2);

  AudioMixer& mix = AudioSystem::Get()->Mixer();
  EXPECT_FALSE(AudioSystem::Get()->HasDevice());
  std::vector<float> out(2);
  src->SetMute(true);
  mix.Mix(out.data(), 1);
  EXPECT_FLOAT_EQ(out[0], 0.f) << "mute reaches voices that already play";
  src->SetMute(false);
  src->SetVolume(0.5f);
  mix.Mix(out.data(), 1);
  EXPECT_NEAR(out[0], 0.3f, 1e-5f) << "0.3 x 0.5, twice";

  rt.RunFrames(12, 0.02);  // 0.24 s: the one-shot is over, the main voice is not
  EXPECT_EQ(src->ActiveVoiceCount(), 1);
  // 0.24 s + 0.3 s = 0.54 s, past the half second of the main clip.
  rt.RunFrames(15, 0.02);
  EXPECT_FALSE(src->IsPlaying());

  src->SetLoop(true);
  src->Play();
  g->SetActive(false);
  EXPECT_EQ(mix.VoiceCount(), 0) << "a disabled source falls silent";
  g->SetActive(true);
  src->SetClip(nullptr);
  src->Play();  // no clip: silent, no fault
  EXPECT_FALSE(src->IsPlaying());
}

TEST(AudioMixer, AtTheVoiceLimitTheOldestOneShotGivesWayAndMainVoicesStay) {
  AudioMixer m;
  auto clip = Constant(0.01f, 10000);
  // Play is given their addresses, which tell the owners apart.
  const int a = 1, b = 2;  // two owners of one-shots
  auto loop = m.Play(clip, 1.f, 1.f, true);
  auto firstOfA = m.Play(clip, 1.f, 1.f, false, &a);
  auto firstOfB = m.Play(clip, 1.f, 1.f, false, &b);
  // Counts from 3 because the loop and the first one-shot of each owner already hold three voices.
  for (int i = 3; i < AudioMixer::kMaxVoices; ++i) m.Play(clip, 1.f, 1.f, false, &b);
  ASSERT_EQ(m.VoiceCount(), AudioMixer::kMaxVoices);

  auto nextOfA = m.Play(clip, 1.f, 1.f, false, &a);
  EXPECT_NE(nextOfA, 0u);
  EXPECT_EQ(m.VoiceCount(), AudioMixer::kMaxVoices);
  EXPECT_FALSE(m.IsPlaying(firstOfA)) << "the owner's own oldest one-shot made room";
  EXPECT_TRUE(m.IsPlaying(firstOfB));
  m.Play(clip);  // a voice without an owner takes the oldest one-shot of anyone
  EXPECT_FALSE(m.IsPlaying(firstOfB));
  EXPECT_TRUE(m.IsPlaying(loop)) << "a voice that is not a one-shot never gives way";

  // A flood of one-shots (one for each silver grant of a huge reward) stays within the limit.
  for (int i = 0; i < 20000; ++i) m.Play(clip, 1.f, 1.f, false, &a);
  EXPECT_EQ(m.VoiceCount(), AudioMixer::kMaxVoices);
  EXPECT_TRUE(m.IsPlaying(loop));

  // Looping voices fill this mixer, so there is nothing to push out and Play returns 0, the same
  // handle value as for a null clip.
  AudioMixer full;
  for (int i = 0; i < AudioMixer::kMaxVoices; ++i) full.Play(clip, 1.f, 1.f, true);
  EXPECT_EQ(full.Play(clip, 1.f, 1.f, false, &a), 0u) << "no one-shot to give way: the new voice is not played";
}

TEST(AudioSource, OneShotsOfAFloodKeepTheSourcesVoicesWithinTheLimit) {
  Runtime rt;
  auto* src = GameObject::Create("speaker")->AddComponent<AudioSource>();
  auto clip = Constant(0.01f, AudioClip::kRate);
  // No frame runs between these calls, so no voice ends by itself. The source's own count must
  // also forget the voices that were pushed out, or it would read 5000.
  for (int i = 0; i < 5000; ++i) src->PlayOneShot(clip);
  EXPECT_EQ(src->ActiveVoiceCount(), AudioMixer::kMaxVoices);
  EXPECT_EQ(AudioSystem::Get()->Mixer().VoiceCount(), AudioMixer::kMaxVoices);
}
