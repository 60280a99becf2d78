#include "race/hud/RaceText.h"

#include <charconv>
#include <cmath>

namespace Gameplay::RaceText {

namespace {
constexpr size_t kMaxNameLength = 17;
}

std::string TruncateUserName(const std::string& name) {
  const std::string nick = name.substr(0, name.find('_'));
  size_t points = 0;
  for (size_t i = 0; i < nick.size(); ++i) {
    // A byte that does not continue a UTF-8 sequence starts a new character.
    if ((static_cast<unsigned char>(nick[i]) & 0xC0) == 0x80) continue;
    if (points++ == kMaxNameLength) return nick.substr(0, i);
  }
  return nick;
}

std::string General(float value) {
  if (!std::isfinite(value)) return "0";
  if (value == 0) return "0";  // also for -0
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
  if (ec != std::errc()) return "0";
  return std::string(buf, end);
}

}  // namespace Gameplay::RaceText
