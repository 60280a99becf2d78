// TEMPORARY stand-in until the device store lands.
#include "engine/io/Prefs.h"

#include <map>
#include <variant>

namespace engine {
namespace {
std::map<std::string, std::variant<int32_t, float, std::string>>& M() {
  static std::map<std::string, std::variant<int32_t, float, std::string>> m;
  return m;
}
template <class T>
T Get(const std::string& k, const T& def) {
  auto it = M().find(k);
  if (it == M().end()) return def;
  if (auto* v = std::get_if<T>(&it->second)) return *v;
  return def;
}
}  // namespace
bool Prefs::Open(const std::filesystem::path&) { return true; }
void Prefs::Close() {}
int32_t Prefs::GetInt(const std::string& k, int32_t d) { return Get<int32_t>(k, d); }
void Prefs::SetInt(const std::string& k, int32_t v) { M()[k] = v; }
float Prefs::GetFloat(const std::string& k, float d) { return Get<float>(k, d); }
void Prefs::SetFloat(const std::string& k, float v) { M()[k] = v; }
std::string Prefs::GetString(const std::string& k, const std::string& d) { return Get<std::string>(k, d); }
void Prefs::SetString(const std::string& k, const std::string& v) { M()[k] = v; }
bool Prefs::HasKey(const std::string& k) { return M().count(k) > 0; }
void Prefs::DeleteKey(const std::string& k) { M().erase(k); }
void Prefs::DeleteAll() { M().clear(); }
void Prefs::Save() {}
}  // namespace engine
