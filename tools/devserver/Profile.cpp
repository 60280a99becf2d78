// The player's profile services: the nickname and avatar change ("/auth/change", one or the
// other field) and gift codes ("/giftcode"). player.json's "GiftCodes" maps a code to its answer:
// {"Loot": [...]} pays that reward once per player (a second use is refused with error 2), and
// {"Restart": true} answers {"Loot": null, "Error": 0}, after which the game reloads; an unknown
// code is refused with {"Loot": null, "Error": 1}.
#include <cstdio>

#include "GameServer.h"

namespace devserver {

namespace {

// The name a player chooses, before the stand-in's suffix; with it the stored name fits the
// game's 24-character fields.
constexpr size_t kMaxChosenNickname = 20;

size_t CodePoints(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

}  // namespace

std::string NickSuffix(int64_t aid) {
  char digits[8];
  std::snprintf(digits, sizeof digits, "_%03d", static_cast<int>(aid % 1000));
  return digits;
}

void GameServer::InstallProfile() {
  db.Exec(R"sql(
CREATE TABLE IF NOT EXISTS gift_codes_used(aid INTEGER NOT NULL REFERENCES players(aid), code TEXT NOT NULL,
  PRIMARY KEY(aid, code));
)sql");
  routes["/auth/change"] = {true, [this](Call& c) { return ProfileChange(c); }};
  routes["/giftcode"] = {true, [this](Call& c) { return GiftCode(c); }};
}

Answer GameServer::ProfileChange(Call& c) {
  if (const std::string* nick = c.form.Find("Nickname")) {
    // The game's field shows the stored name with its suffix: a name sent back with the
    // player's own suffix keeps it once, any other name gets it.
    const std::string suffix = NickSuffix(c.aid);
    std::string chosen = *nick;
    if (chosen.size() > suffix.size() && chosen.ends_with(suffix)) chosen.resize(chosen.size() - suffix.size());
    const size_t length = CodePoints(chosen);
    if (length == 0 || length > kMaxChosenNickname) return Error(417, refusal::kNicknameLength);
    const std::string stored = chosen + suffix;
    db.Prepare("UPDATE players SET nickname=? WHERE aid=?").Bind(1, stored).Bind(2, c.aid).Run();
    LogLine("player " + std::to_string(c.aid) + " is now called " + stored);
    Answer a;
    a.body["User"] = Json{{"n", stored}};
    return a;
  }
  long long avatar = 0;
  if (c.form.GetInt("AvatarID", avatar)) {
    bool available = false;
    for (const Json& id : settings["NewPlayer"].value("AvailableAvatars", Json::array()))
      available = available || (id.is_number_integer() && id.get<long long>() == avatar);
    if (!available) return Error(417, refusal::kAvatarLocked);
    db.Prepare("UPDATE players SET avatar=? WHERE aid=?").Bind(1, avatar).Bind(2, c.aid).Run();
    Answer a;
    a.body["User"] = Json{{"avid", avatar}};
    return a;
  }
  return Error(417, "Nickname or AvatarID required");
}

Answer GameServer::GiftCode(Call& c) {
  const std::string* code = c.form.Find("Code");
  if (!code) return Error(417, "Code required");
  const Json codes = settings.value("GiftCodes", Json::object());
  Answer a;
  a.body["Loot"] = nullptr;
  auto it = codes.is_object() ? codes.find(*code) : codes.end();
  if (it == codes.end() || !it->is_object()) {
    a.body["Error"] = 1;
    return a;
  }
  if (it->value("Restart", false)) {
    a.body["Error"] = 0;
    return a;
  }
  auto used = db.Prepare("SELECT 1 FROM gift_codes_used WHERE aid=? AND code=?");
  used.Bind(1, c.aid).Bind(2, *code);
  if (used.Step()) {
    a.body["Error"] = 2;
    return a;
  }
  const Json loot = it->value("Loot", Json::array());
  db.Prepare("INSERT INTO gift_codes_used(aid, code) VALUES(?, ?)").Bind(1, c.aid).Bind(2, *code).Run();
  ApplyLoot(c.aid, loot, 1);
  a.body["Loot"] = loot;
  a.body["Error"] = 0;
  return a;
}

}  // namespace devserver
