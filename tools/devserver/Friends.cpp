// The stand-in's friends: a few seeded players of data/friends.json that every player can find,
// invite and be invited by; a new player starts with the invitations and friends that file names.
// The gift day ends at the server's midnight: each friend can be sent one gift a day, and a gift
// a friend sent waits until "/friends/sendopenall" opens it and grants data/friends.json's
// "GiftLoot". Seeded players never answer invitations; a control call has one invite a player.
#include <cctype>
#include <fstream>
#include <sstream>

#include "GameServer.h"

namespace devserver {

namespace {

// The cast to unsigned char is needed because std::tolower is undefined for negative values, which
// a signed char holds for bytes above 127. In the C locale the bytes of multi-byte UTF-8 letters
// pass unchanged, so only ASCII letters match without regard to case.
std::string Lower(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The seeded players' file; an empty object (logged) when it is missing or not JSON.
Json ReadSeed(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  // The false argument turns parse exceptions off: broken text yields a discarded value, which
  // fails the is_object test below just as an array would.
  Json j = Json::parse(s.str(), nullptr, false);
  if (!in || !j.is_object()) {
    LogLine("friends: " + path + " is missing or not a JSON object; there are no seeded players", true);
    return Json::object();
  }
  return j;
}

}  // namespace

// Routes calls this once before serving. Afterwards friendsSeed is an object with a "Players"
// array, which the loops here and in MissionRating rely on without a check of their own.
void GameServer::InstallFriends() {
  friendsSeed = ReadSeed(config.dataDir + "/friends.json");
  // SeededPlayer reads "Players" through the const operator[], which must not be used on a missing
  // key, so an empty array is put in place when the file has none.
  if (!friendsSeed.contains("Players") || !friendsSeed["Players"].is_array()) friendsSeed["Players"] = Json::array();
  // A friend_links row belongs to the list of its aid alone; nothing here writes a mirrored row.
  // The default sent_day of -1 equals no real day, so a new friend can still be sent today's gift.
  // The received column is 0 for no gift, 1 for a waiting one and 2 for an opened one.
  db.Exec(R"sql(
CREATE TABLE IF NOT EXISTS friend_seeded(aid INTEGER PRIMARY KEY);
CREATE TABLE IF NOT EXISTS friend_invites(from_aid INTEGER NOT NULL, to_aid INTEGER NOT NULL,
  seen INTEGER NOT NULL DEFAULT 0, PRIMARY KEY(from_aid, to_aid));
CREATE TABLE IF NOT EXISTS friend_links(aid INTEGER NOT NULL, friend INTEGER NOT NULL,
  sent_day INTEGER NOT NULL DEFAULT -1, received INTEGER NOT NULL DEFAULT 0, PRIMARY KEY(aid, friend));
)sql");
  routes["/friends/propose"] = {true, [this](Call& c) { return FriendsPropose(c); }};
  routes["/friends/list"] = {true, [this](Call& c) { return Answer{200, FriendList(c.aid)}; }};
  routes["/friends/find"] = {true, [this](Call& c) { return FriendsFind(c); }};
  routes["/friends/sendinvite"] = {true, [this](Call& c) { return FriendAction(c, "sendinvite"); }};
  routes["/friends/acceptinvite"] = {true, [this](Call& c) { return FriendAction(c, "acceptinvite"); }};
  routes["/friends/declineinvite"] = {true, [this](Call& c) { return FriendAction(c, "declineinvite"); }};
  // FriendAction compares the three invitation names and treats whatever remains as a deletion, so
  // a new action needs its own branch there before it gets a route here.
  routes["/friends/delete"] = {true, [this](Call& c) { return FriendAction(c, "delete"); }};
  routes["/friends/sendopenall"] = {true, [this](Call& c) { return FriendsSendOpenAll(c); }};
}

// The pointer leads into friendsSeed and holds only while that document is unchanged; null means
// the id is no seeded player.
const Json* GameServer::SeededPlayer(int64_t aid) const {
  for (auto& p : friendsSeed["Players"])
    if (IntOf(p, "Aid") == aid) return &p;
  return nullptr;
}

// An id without a seeded entry gets a made-up profile such as "Player 12" instead of a failure, so
// a list can still be built from its stored links. A seeded player's activity is an age: with
// LastActiveAgo 3600 the profile shows one hour ago at whatever time the server's clock stands.
Json GameServer::FriendProfile(int64_t aid) const {
  const Json* p = SeededPlayer(aid);
  if (!p) return Json{{"Aid", aid}, {"Nickname", "Player " + std::to_string(aid)}, {"LastActive", Now()}};
  return Json{{"Aid", aid},
              {"Nickname", p->value("Nickname", "")},
              {"Power", IntOf(*p, "Power")},
              {"AvatarID", IntOf(*p, "AvatarID", 1)},
              {"Country", p->value("Country", "")},
              {"LastActive", Now() - IntOf(*p, "LastActiveAgo")}};
}

// May run on each request: the friend_seeded row records that the starting set was given, so a
// starting friend the player has deleted does not come back.
void GameServer::SeedFriends(int64_t aid) {
  auto q = db.Prepare("INSERT OR IGNORE INTO friend_seeded(aid) VALUES(?)");
  q.Bind(1, aid).Run();
  // An ignored insert changes no row, so zero means the marker was already there.
  if (db.Changes() == 0) return;
  const Json start = friendsSeed.value("NewPlayer", Json::object());
  for (auto& from : start.value("Invites", Json::array()))
    if (from.is_number_integer())
      db.Prepare("INSERT OR IGNORE INTO friend_invites(from_aid, to_aid) VALUES(?,?)")
          .Bind(1, from.get<int64_t>())
          .Bind(2, aid)
          .Run();
  // With "GiftWaiting" true the link starts at received 1, and the player's first
  // "/friends/sendopenall" pays for it.
  for (auto& f : start.value("Friends", Json::array()))
    db.Prepare("INSERT OR IGNORE INTO friend_links(aid, friend, received) VALUES(?,?,?)")
        .Bind(1, aid)
        .Bind(2, IntOf(f, "Aid"))
        .Bind(3, f.value("GiftWaiting", false) ? 1 : 0)
        .Run();
}

// Days are counted from the Unix epoch on the shifted clock: 86399 is day 0 and 86400 is day 1.
// Moving the control clock offset past midnight therefore starts a new gift day.
int64_t GameServer::FriendDay() const { return Now() / 86400; }

int64_t GameServer::FriendCount(int64_t aid) {
  auto q = db.Prepare("SELECT COUNT(*) FROM friend_links WHERE aid=?");
  q.Bind(1, aid);
  return q.Step() ? q.Int(0) : 0;
}

bool GameServer::IsFriend(int64_t aid, int64_t other) {
  auto q = db.Prepare("SELECT 1 FROM friend_links WHERE aid=? AND friend=?");
  q.Bind(1, aid).Bind(2, other);
  return q.Step();
}

// The direction matters: an invitation from A to B says nothing about one from B to A, so callers
// that care about both ask twice.
bool GameServer::HasInvite(int64_t from, int64_t to) {
  auto q = db.Prepare("SELECT 1 FROM friend_invites WHERE from_aid=? AND to_aid=?");
  q.Bind(1, from).Bind(2, to);
  return q.Step();
}

Json GameServer::FriendsAwakeSection(int64_t aid) {
  SeedFriends(aid);
  auto invites = db.Prepare("SELECT 1 FROM friend_invites WHERE to_aid=? AND seen=0");
  invites.Bind(1, aid);
  // A gift is news in two ways: one waits to be opened, or some friend has not been sent today's.
  // A player without friends gets false for both.
  auto gifts = db.Prepare("SELECT 1 FROM friend_links WHERE aid=? AND (received=1 OR sent_day<>?)");
  gifts.Bind(1, aid).Bind(2, FriendDay());
  return Json{{"NewGift", gifts.Step()}, {"NewInvite", invites.Step()}};
}

Json GameServer::FriendList(int64_t aid) {
  SeedFriends(aid);
  Json list = Json::array();
  // The rowid order is the order in which the links were inserted.
  auto q = db.Prepare("SELECT friend, sent_day, received FROM friend_links WHERE aid=? ORDER BY rowid");
  q.Bind(1, aid);
  while (q.Step())
    list.push_back(Json{{"Friend", FriendProfile(q.Int(0))},
                        {"Gifts", Json{{"S", q.Int(1) == FriendDay() ? 1 : 0}, {"W", q.Int(2)}}}});
  // "ValidTill" is the coming midnight: at 100000 the day is 1, so the value is 2 * 86400 =
  // 172800.
  return Json{{"Friends", list}, {"Options", Json{{"ValidTill", (FriendDay() + 1) * 86400}}}};
}

Answer GameServer::FriendsPropose(Call& c) {
  SeedFriends(c.aid);
  // The news are read before the invitations count as seen, so the answer still tells of them.
  const Json awake = FriendsAwakeSection(c.aid);
  Json invites = Json::array();
  auto q = db.Prepare("SELECT from_aid FROM friend_invites WHERE to_aid=? ORDER BY rowid");
  q.Bind(1, c.aid);
  while (q.Step()) invites.push_back(FriendProfile(q.Int(0)));
  // Only the news flag changes. The invitations stay listed until they are accepted or declined.
  db.Prepare("UPDATE friend_invites SET seen=1 WHERE to_aid=?").Bind(1, c.aid).Run();
  // Recommended: seeded players who are neither friends nor invited either way.
  Json recommended = Json::array();
  const int64_t wanted = IntOf(friendsSeed, "Recommended", 4);
  for (auto& p : friendsSeed["Players"]) {
    if (static_cast<int64_t>(recommended.size()) >= wanted) break;
    const int64_t other = IntOf(p, "Aid");
    if (other == c.aid || IsFriend(c.aid, other) || HasInvite(c.aid, other) || HasInvite(other, c.aid)) continue;
    recommended.push_back(FriendProfile(other));
  }
  return Answer{
      200, Json{{"Recommended", recommended}, {"Invites", invites}, {"C", FriendCount(c.aid)}, {"FriendAwake", awake}}};
}

Answer GameServer::FriendsFind(Call& c) {
  const std::string* name = c.form.Find("Nickname");
  if (!name) return Error(417, "Nickname required");
  const std::string wanted = Lower(*name);
  Json found = Json::array();
  // std::string::find reports an empty text at position 0 of any name, so without this test an
  // empty search would list every seeded player.
  if (!wanted.empty())
    for (auto& p : friendsSeed["Players"]) {
      const int64_t other = IntOf(p, "Aid");
      if (other == c.aid || Lower(p.value("Nickname", "")).find(wanted) == std::string::npos) continue;
      found.push_back(Json{
          {"Friend", FriendProfile(other)},
          {"Invites", Json{{"Send", HasInvite(c.aid, other) ? 1 : 0}, {"Inbox", HasInvite(other, c.aid) ? 1 : 0}}}});
    }
  return Answer{200, Json{{"Data", found}}};
}

// A refusal is an ordinary answer, and HandlePost commits after it. The checks of each branch
// therefore come before its first write.
Answer GameServer::FriendAction(Call& c, const std::string& action) {
  long long other = 0;
  if (!c.form.GetInt("FriendAid", other)) return Error(417, "FriendAid required");
  SeedFriends(c.aid);
  const int64_t maxFriends = IntOf(settings["Options"], "MaxFriends", 50);
  if (action == "sendinvite") {
    if (!SeededPlayer(other) || other == c.aid) return Error(417, refusal::kNoSuchPlayer);
    if (IsFriend(c.aid, other)) return Error(412, refusal::kAlreadyFriends);
    if (FriendCount(c.aid) >= maxFriends) return Error(412, refusal::kFriendListFull);
    // The row is stored as seen, and a repeated invitation is ignored, so sending twice succeeds
    // and changes nothing.
    db.Prepare("INSERT OR IGNORE INTO friend_invites(from_aid, to_aid, seen) VALUES(?,?,1)")
        .Bind(1, c.aid)
        .Bind(2, other)
        .Run();
  } else if (action == "acceptinvite") {
    if (!HasInvite(other, c.aid)) return Error(417, refusal::kNoSuchInvitation);
    if (FriendCount(c.aid) >= maxFriends) return Error(412, refusal::kFriendListFull);
    // Both directions go, since the two may have invited each other; a row left behind would still
    // show as a sent or received invitation in FriendsFind.
    db.Prepare("DELETE FROM friend_invites WHERE (from_aid=? AND to_aid=?) OR (from_aid=? AND to_aid=?)")
        .Bind(1, other)
        .Bind(2, c.aid)
        .Bind(3, c.aid)
        .Bind(4, other)
        .Run();
    db.Prepare("INSERT OR IGNORE INTO friend_links(aid, friend) VALUES(?,?)").Bind(1, c.aid).Bind(2, other).Run();
  } else if (action == "declineinvite") {
    if (!HasInvite(other, c.aid)) return Error(417, refusal::kNoSuchInvitation);
    db.Prepare("DELETE FROM friend_invites WHERE from_aid=? AND to_aid=?").Bind(1, other).Bind(2, c.aid).Run();
  } else {
    if (!IsFriend(c.aid, other)) return Error(417, refusal::kNotAFriend);
    db.Prepare("DELETE FROM friend_links WHERE aid=? AND friend=?").Bind(1, c.aid).Bind(2, other).Run();
  }
  LogLine("friends: " + action + " " + std::to_string(other) + " for player " + std::to_string(c.aid));
  return Answer{};
}

Answer GameServer::FriendsSendOpenAll(Call& c) {
  SeedFriends(c.aid);
  // The waiting gifts are counted before the update below turns their 1 into 2, after which they
  // could not be told from gifts opened earlier.
  auto opened = db.Prepare("SELECT COUNT(*) FROM friend_links WHERE aid=? AND received=1");
  opened.Bind(1, c.aid);
  const int64_t gifts = opened.Step() ? opened.Int(0) : 0;
  db.Prepare("UPDATE friend_links SET sent_day=? WHERE aid=?").Bind(1, FriendDay()).Bind(2, c.aid).Run();
  db.Prepare("UPDATE friend_links SET received=2 WHERE aid=? AND received=1").Bind(1, c.aid).Run();
  // Built after both updates, so the list already shows today's gifts as sent and the waiting ones
  // as opened.
  Json answer = FriendList(c.aid);
  // Each opened gift grants the gift's contents once; none opened, no loot.
  Json loot = Json(nullptr);
  const Json gift = friendsSeed.value("GiftLoot", Json::array());
  if (gifts > 0 && gift.is_array()) {
    loot = Json::array();
    // The answer carries multiplied counts while ApplyLoot gets the single gift and the factor:
    // with Count 5 and 3 gifts both come to 15.
    for (auto& e : gift) {
      Json one = e;
      one["Count"] = IntOf(e, "Count") * gifts;
      loot.push_back(one);
    }
    ApplyLoot(c.aid, gift, static_cast<int>(gifts));
  }
  answer["Loot"] = loot;
  return Answer{200, answer};
}

std::string GameServer::AddFriendInvite(const Json& invite) {
  if (!invite.is_object() || !invite.contains("aid") || !invite["aid"].is_number_integer() ||
      !invite.contains("from") || !invite["from"].is_number_integer())
    return "friendInvite must name the integers \"aid\" (the player) and \"from\" (a seeded player)";
  const int64_t aid = invite["aid"].get<int64_t>(), from = invite["from"].get<int64_t>();
  if (!SeededPlayer(from)) return "friendInvite \"from\" is not a seeded player of data/friends.json";
  std::lock_guard lock(dbMutex);
  SeedFriends(aid);
  // Replacing resets seen to 0, so an invitation the player has already looked at becomes news
  // again. The control path arrives without dbMutex, hence the lock above.
  db.Prepare("INSERT OR REPLACE INTO friend_invites(from_aid, to_aid, seen) VALUES(?,?,0)")
      .Bind(1, from)
      .Bind(2, aid)
      .Run();
  LogLine("control: player " + std::to_string(from) + " invites player " + std::to_string(aid));
  return {};
}

}  // namespace devserver
