/*
 * Fills numbers into a looked-up text: each "{0}" becomes the first argument, each "{1}" the
 * second, and an argument without a mark is ignored.
 */
#include "core/LocalizedFormat.h"

#include "core/Localizer.h"

namespace Menu {

std::string Localized(const std::string& key, std::initializer_list<int32_t> args) {
  std::string s = Localizer::GetTextLocalize(key);
  int i = 0;
  for (int32_t a : args) {
    const std::string mark = "{" + std::to_string(i++) + "}";
    for (auto at = s.find(mark); at != std::string::npos; at = s.find(mark, at))
      s.replace(at, mark.size(), std::to_string(a));
  }
  return s;
}

}  // namespace Menu
