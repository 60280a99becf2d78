/*
 * Helpers that spare callers the null and type checks: an empty widget reference is skipped, an
 * absent player has level 0, and a Json value that is missing or of another type gives the
 * caller's fallback.
 */
#include "shop/screens/ShopText.h"

#include "core/Localizer.h"
#include "core/Timer.h"
#include "data/DataManager.h"
#include "data/DataUserData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/ui/Text.h"

namespace Menu::Shop {

void Show(const engine::Ref<engine::GameObject>& obj, bool shown) {
  if (auto* g = obj.Get()) g->SetActive(shown);
}

void Write(const engine::Ref<engine::Text>& label, const std::string& text) {
  if (auto* t = label.Get()) t->SetText(text);
}

std::string Localized(const std::string& key, std::initializer_list<int32_t> args) {
  std::string s = Localizer::GetTextLocalize(key);
  int i = 0;
  for (int32_t a : args) {
    const std::string mark = "{" + std::to_string(i++) + "}";
    // "{0} to {1}" with 8 and 20 becomes "8 to 20". The search resumes at the inserted number,
    // which holds no brace and so cannot match again; a mark without an argument stays in the
    // text.
    for (auto at = s.find(mark); at != std::string::npos; at = s.find(mark, at))
      s.replace(at, mark.size(), std::to_string(a));
  }
  return s;
}

int32_t PlayerLevel() {
  auto* dm = DataManager::Instance();
  auto* user = dm ? dm->GetDataModel<DataUserData>() : nullptr;
  return user && user->Myself() ? user->Myself()->Level() : 0;
}

std::string ReadString(const engine::Json& v, const char* key, const std::string& fallback) {
  auto it = v.find(key);
  return it != v.end() && it->is_string() ? it->get<std::string>() : fallback;
}

// A fractional number or a quoted "8" is not an integer here and gives the fallback.
int32_t ReadInt(const engine::Json& v, const char* key, int32_t fallback) {
  auto it = v.find(key);
  return it != v.end() && it->is_number_integer() ? it->get<int32_t>() : fallback;
}

bool ReadBool(const engine::Json& v, const char* key, bool fallback) {
  auto it = v.find(key);
  return it != v.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

}  // namespace Menu::Shop
