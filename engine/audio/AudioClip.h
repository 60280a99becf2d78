#pragma once
// A sound held in memory as 32-bit float stereo at the mixer's rate, ready to mix.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioClip {
 public:
  /// Sample rate of every clip and of the mixer, frames per second.
  static constexpr int kRate = 44100;
  static constexpr int kChannels = 2;

  /// A clip from interleaved stereo samples (left, right, left, ...), each -1..1.
  static std::shared_ptr<AudioClip> FromSamples(std::string name, std::vector<float> interleaved);
  /// Reads a WAV file and converts it; null and a log line when it is missing or unreadable.
  static std::shared_ptr<AudioClip> LoadFile(const std::filesystem::path& path, std::string name = "");
  /// assets/sounds/<name>.wav, loaded once and cached; null and a log line when missing (the
  /// caller then stays silent). Unsafe names are refused.
  static std::shared_ptr<AudioClip> Load(std::string_view name);
  static void ClearCache();

  const std::string& Name() const { return name_; }
  /// Length in frames (one frame is a left and a right sample).
  int Frames() const { return static_cast<int>(samples_.size() / kChannels); }
  /// Length in seconds.
  float Length() const { return static_cast<float>(Frames()) / kRate; }
  const std::vector<float>& Samples() const { return samples_; }

 private:
  std::string name_;
  std::vector<float> samples_;
};

}  // namespace engine
