#pragma once
// TEMPORARY stand-in until the device store lands: same interface, memory only.
#include <cstdint>
#include <filesystem>
#include <string>

namespace engine {
class Prefs {
 public:
  static bool Open(const std::filesystem::path& dir);
  static void Close();
  static int32_t GetInt(const std::string& key, int32_t def = 0);
  static void SetInt(const std::string& key, int32_t value);
  static float GetFloat(const std::string& key, float def = 0);
  static void SetFloat(const std::string& key, float value);
  static std::string GetString(const std::string& key, const std::string& def = "");
  static void SetString(const std::string& key, const std::string& value);
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  static void Save();
};
}  // namespace engine
