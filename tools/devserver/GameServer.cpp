/*
 * Runs a loopback HTTP game server whose player state lives in an SQL database and whose tables
 * and settings come from JSON files read at start. The constructor loads the files, brings the
 * database up to date and fills the route table; Bind has to succeed before Serve is called. A
 * game request goes through HandlePost, which may apply a fault, checks the token, repeats the
 * stored answer of a known RequestID, or runs the handler in one transaction under dbMutex.
 * Handlers compose answers from section methods and change holdings through helpers such as
 * ApplyLoot and RaiseCar. HandleControl reaches the same state through setters that take dbMutex
 * themselves, while counts and reports have their own statsMutex.
 */
#include "GameServer.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

namespace devserver {

namespace {

// 8u << 20 is 8388608 bytes for the whole request. It has to stay above kMaxTrack with room to
// spare, because a form that is not multipart percent-encodes some Base64 characters and grows on
// the way.
constexpr size_t kMaxBody = 8u << 20;    // a form with a long track stays well below this
constexpr size_t kMaxTrack = 4u << 20;   // Base64 text of one recorded run
constexpr size_t kMaxExtra = 16u << 10;  // the settings record is a few dozen bytes
constexpr size_t kMaxKeptEvents = 5000;  // analytics event ids kept for /__control
constexpr size_t kMaxKeptReports = 200;  // error and rating reports kept for /__control
// cpp-httplib keeps a worker on a connection for as long as the connection is kept alive, so this
// bounds the connections served at one time; further ones wait in the queue.
constexpr size_t kWorkers = 128;
constexpr time_t kKeepAliveSeconds = 2;
constexpr int64_t kMarathonId = 30;  // the marathon's mission id in the race requests
constexpr size_t kRatingRows = 50;   // times a mission rating lists, fastest first

// Throws on a missing or broken file. LoadData calls it from the constructor, so a server without
// its data does not come into being.
Json ReadJsonFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::stringstream s;
  s << in.rdbuf();
  Json j = Json::parse(s.str(), nullptr, false);
  if (j.is_discarded()) throw std::runtime_error(path + " is not valid JSON");
  return j;
}

// A missing key, a value of another type and a document that is no object all give the fallback,
// so callers need no checks before reading optional settings.
std::string StrOf(const Json& j, const char* key, std::string fallback = "") {
  if (!j.is_object()) return fallback;
  auto it = j.find(key);
  if (it == j.end() || !it->is_string()) return fallback;
  return it->get<std::string>();
}

// The mark may stand anywhere in the path. It decides whether HandlePost compresses the answer,
// and LoadData demands it of each table path.
bool IsGzipPath(const std::string& path) { return path.find("_gzip") != std::string::npos; }

// Closes the connection after the headers, before any body byte: the client sees a transfer error.
void Drop(httplib::Response& res) {
  res.status = 200;
  // A length above zero is announced so that the library has to ask the provider for data; its
  // false then ends the connection with the promised bytes missing.
  res.set_content_provider(1024, "application/octet-stream", [](size_t, size_t, httplib::DataSink&) { return false; });
}

// For example {"a":1} has 7 characters, so the first 3 are kept and the result is {"a{".
std::string Malform(const std::string& text) {
  // Half a document with a stray brace: never valid JSON, whatever the original was.
  return text.substr(0, text.size() / 2) + "{\"";
}

// The same object with every member's value null: each key the reader takes is there, and none
// holds anything. An answer that is no object is left as it is.
std::string NullEveryValue(const std::string& text) {
  Json j = Json::parse(text, nullptr, false);
  if (!j.is_object()) return text;
  // Nested objects go as a whole: {"a":1,"b":{"c":2}} becomes {"a":null,"b":null}.
  for (auto& [key, value] : j.items()) value = nullptr;
  return j.dump();
}

// A well-formed object with a login-token key whose other member nests this many arrays deep.
std::string Deep(int levels) {
  // Three levels give {"t":"deep-token","d":[[[]]]}. Opening and closing brackets are equal in
  // number, so the depth alone is what the reader has to cope with.
  std::string text = "{\"t\":\"deep-token\",\"d\":";
  text.append(static_cast<size_t>(levels), '[');
  text.append(static_cast<size_t>(levels), ']');
  return text + "}";
}

// A well-formed object of about this many bytes.
std::string Huge(int bytes) {
  // For 100 bytes, 89 characters go into a frame of 10, which makes 99. A size below 11 gives an
  // empty text, since a negative number cast to size_t would ask for an enormous string.
  std::string text = "{\"pad\":\"";
  text.append(static_cast<size_t>(std::max(0, bytes - 11)), 'x');
  return text + "\"}";
}

}  // namespace

// A number written with a fraction, even 5.0, is not an integer here and gives the fallback, as do
// a missing key and a text.
int64_t IntOf(const Json& j, const char* key, int64_t fallback) {
  if (!j.is_object()) return fallback;
  auto it = j.find(key);
  if (it == j.end() || !it->is_number_integer()) return fallback;
  return it->get<int64_t>();
}

// An IPv6 address contains colons and needs brackets in a URL: "::1" becomes "[::1]". The host
// must come without a port, whose colon would be taken for an address's.
std::string UrlHost(const std::string& host) { return host.find(':') != std::string::npos ? "[" + host + "]" : host; }

bool IsLoopbackHost(const std::string& host) {
  if (host == "localhost" || host == "::1") return true;
  in_addr a{};
  if (inet_pton(AF_INET, host.c_str(), &a) == 1) return (ntohl(a.s_addr) >> 24) == 127;
  return false;
}

// LoadData comes before Routes, which makes a route of each entry in tablePaths. On a new database
// HashStoredClientIds finds no players table and does nothing, and CreateSchema then makes the
// table with the hashed column.
GameServer::GameServer(Config c) : config(std::move(c)), http(std::make_unique<httplib::Server>()), db(config.dbPath) {
  SetVerbose(config.verbose);
  LoadData();
  HashStoredClientIds();
  CreateSchema();
  for (auto& f : config.faults) faults.Add(f);
  Routes();
}

// Defined here, where httplib.h is included, because the unique_ptr can delete an httplib::Server
// only where that type is complete.
GameServer::~GameServer() = default;

void GameServer::LoadData() {
  const std::string dir = config.dataDir;
  settings = ReadJsonFile(dir + "/player.json");
  if (!settings.is_object() || !settings.contains("NewPlayer") || !settings.contains("HostLabels"))
    throw std::runtime_error(dir + "/player.json lacks NewPlayer or HostLabels");
  // UserInit sends these four labels to the client, so a bad one stops the start instead of
  // surfacing as a failed connection later.
  for (const char* label : {"s", "ms", "ds", "es"}) {
    std::string v = StrOf(settings["HostLabels"], label);
    // A DNS label has 1 to 63 characters and no hyphen at either end. The empty test comes first
    // because front and back may not be called on an empty string.
    bool ok = !v.empty() && v.size() <= 63 && v.front() != '-' && v.back() != '-';
    for (char ch : v) ok = ok && ((ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '-');
    if (!ok) throw std::runtime_error(std::string("host label '") + label + "' is not a DNS label");
  }
  minApk = static_cast<int>(IntOf(settings, "MinApk", 0));
  showUpdate = static_cast<int>(IntOf(settings["Options"], "ShowUpdate", 0));
  showInviteFriend = static_cast<int>(IntOf(settings["Options"], "ShowInviteFriend", 0));
  Json manifest = ReadJsonFile(dir + "/tables.json");
  if (!manifest.is_array()) throw std::runtime_error(dir + "/tables.json is not an array");
  for (auto& t : manifest) {
    std::string key = StrOf(t, "Key"), path = StrOf(t, "Path"), asset = StrOf(t, "Asset");
    // StaticTable's answers are compressed by the mark in the path, hence the demand for it here.
    // The asset name is checked because it becomes part of a file path.
    if (key.empty() || path.rfind("/stat/", 0) != 0 || !IsGzipPath(path) || !IsSafeName(asset))
      throw std::runtime_error("bad entry in tables.json: " + t.dump());
    Json doc = ReadJsonFile(dir + "/tables/" + asset + ".json");
    // UserData lists each table's version for the client, so a table without one cannot be served.
    if (!doc.is_object() || !doc.contains("Version") || !doc["Version"].is_number_integer())
      throw std::runtime_error("table " + asset + " has no integer Version");
    // The documents are kept by key and the paths apart from them, so ReplaceTable can swap a
    // document without touching any route.
    tables[key] = std::move(doc);
    tablePaths.emplace_back(path, key);
  }
}

// IF NOT EXISTS lets this run at each start, but it also means that a column added here does not
// reach a database that already has the table. A cars row with stars 0 is a car not opened yet
// that only collects shards. A benz_tick of 0 means the fuel clock stands still. The primary key
// of answers allows one stored answer for a player's request id.
void GameServer::CreateSchema() {
  db.Exec(R"sql(
CREATE TABLE IF NOT EXISTS players(
  aid INTEGER PRIMARY KEY AUTOINCREMENT, gaid_hash TEXT UNIQUE NOT NULL, nickname TEXT NOT NULL,
  country TEXT NOT NULL, level INTEGER NOT NULL, xp INTEGER NOT NULL, avatar INTEGER NOT NULL,
  silver INTEGER NOT NULL, gold INTEGER NOT NULL, powder INTEGER NOT NULL, marathon INTEGER NOT NULL,
  benz_cur INTEGER NOT NULL, benz_max INTEGER NOT NULL, benz_tick INTEGER NOT NULL,
  extra TEXT NOT NULL DEFAULT '', created INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS tokens(token_hash TEXT PRIMARY KEY, aid INTEGER NOT NULL REFERENCES players(aid));
CREATE TABLE IF NOT EXISTS cars(
  aid INTEGER NOT NULL REFERENCES players(aid), car_id INTEGER NOT NULL, shards INTEGER NOT NULL,
  level INTEGER NOT NULL, stars INTEGER NOT NULL, power INTEGER NOT NULL, starts INTEGER NOT NULL,
  skin INTEGER NOT NULL, set_level INTEGER NOT NULL, slot_mask INTEGER NOT NULL, bonus TEXT NOT NULL DEFAULT '[]',
  PRIMARY KEY(aid, car_id));
CREATE TABLE IF NOT EXISTS ingredients(aid INTEGER NOT NULL REFERENCES players(aid), id INTEGER NOT NULL,
  count INTEGER NOT NULL, PRIMARY KEY(aid, id));
CREATE TABLE IF NOT EXISTS campaign_levels(aid INTEGER NOT NULL REFERENCES players(aid), comp INTEGER NOT NULL,
  level INTEGER NOT NULL, stars INTEGER NOT NULL, tries_left INTEGER NOT NULL, buys_today INTEGER NOT NULL,
  reset_time INTEGER NOT NULL, PRIMARY KEY(aid, comp, level));
CREATE TABLE IF NOT EXISTS tournament_results(aid INTEGER NOT NULL REFERENCES players(aid), tournament INTEGER NOT NULL,
  time_ms INTEGER NOT NULL, car_id INTEGER NOT NULL, car_power INTEGER NOT NULL, PRIMARY KEY(aid, tournament));
CREATE TABLE IF NOT EXISTS marathon(aid INTEGER PRIMARY KEY REFERENCES players(aid), completed INTEGER NOT NULL,
  next_reset INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS missions(id INTEGER PRIMARY KEY AUTOINCREMENT, aid INTEGER NOT NULL,
  source INTEGER NOT NULL, level INTEGER NOT NULL, map_id INTEGER NOT NULL, started INTEGER NOT NULL,
  finished INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS tracks(id INTEGER PRIMARY KEY AUTOINCREMENT, aid INTEGER NOT NULL, map_id INTEGER NOT NULL,
  car_id INTEGER NOT NULL, car_level INTEGER NOT NULL, car_set INTEGER NOT NULL, car_stars INTEGER NOT NULL,
  car_power INTEGER NOT NULL, time_ms INTEGER NOT NULL, place INTEGER NOT NULL, nickname TEXT NOT NULL,
  country TEXT NOT NULL, track TEXT NOT NULL, created INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS tracks_by_map ON tracks(map_id, id);
CREATE TABLE IF NOT EXISTS answers(aid INTEGER NOT NULL, request_id TEXT NOT NULL, path TEXT NOT NULL,
  status INTEGER NOT NULL, body BLOB NOT NULL, PRIMARY KEY(aid, request_id));
CREATE TABLE IF NOT EXISTS rewards(id INTEGER PRIMARY KEY AUTOINCREMENT, aid INTEGER NOT NULL, type TEXT NOT NULL,
  loot TEXT NOT NULL, info TEXT NOT NULL, confirmed INTEGER NOT NULL DEFAULT 0);
)sql");
}

// Unix seconds plus the control offset. Times that are stored or compared have to come from here,
// or they would disagree with the rest once a test has moved the clock.
int64_t GameServer::Now() const { return static_cast<int64_t>(std::time(nullptr)) + clockOffset.load(); }

// The pointer leads into tables, and ReplaceTable can change that document from a control request,
// so it is used while dbMutex is held.
const Json* GameServer::Table(const std::string& key) const {
  auto it = tables.find(key);
  return it == tables.end() ? nullptr : &it->second;
}

// Gives 30 when the table, the level or the column is missing, so a player never gets an undefined
// tank size.
int GameServer::UserLevelBenzMax(int level) const {
  if (const Json* t = Table("stat_user_level"); t && (*t)["Data"].is_array())
    for (auto& row : (*t)["Data"])
      if (IntOf(row, "Level") == level) return static_cast<int>(IntOf(row, "BenzinMax", 30));
  return 30;
}

// The map a mission races on: a campaign level's race row, an event level, a marathon stage or a
// tournament of the settings' list.
int GameServer::MapOf(int64_t source, int64_t level, int& botCount, RaceKind& kind) const {
  // The kinds are tried in a fixed order: campaign, event, marathon, tournament. The first match
  // sets the kind and the map. When nothing matches, the result is 0 with RaceKind::Unknown, and
  // botCount keeps the settings' default.
  botCount = static_cast<int>(IntOf(settings, "DefaultBotCount", 3));
  kind = RaceKind::Unknown;
  // The race table is keyed by text: source 3 and level 12 look up "3:12".
  std::string key = std::to_string(source) + ":" + std::to_string(level);
  if (const Json* t = Table("stat_races_v2"); t && (*t)["Data"].is_object() && (*t)["Data"].contains(key)) {
    const Json& row = (*t)["Data"][key];
    botCount = static_cast<int>(IntOf(row, "Botcount", botCount));
    kind = RaceKind::Campaign;
    return static_cast<int>(IntOf(row, "Mapid", 0));
  }
  if (const Json* t = Table("stat_loot_events"); t && (*t)["Data"].is_array())
    for (auto& ev : (*t)["Data"])
      if (IntOf(ev, "ID", -1) == source && ev.contains("Levels") && ev["Levels"].is_array())
        for (auto& lv : ev["Levels"])
          if (IntOf(lv, "ID", -1) == level) {
            // An event race has one opponent whatever the default is.
            botCount = 1;
            kind = RaceKind::Event;
            return static_cast<int>(IntOf(lv, "MapID", 0));
          }
  // A marathon request ends in this block even when its stage is not in the table; it must not go
  // on to the tournament list with the same numbers.
  if (source == kMarathonId) {
    botCount = 0;
    if (const Json* t = Table("stat_loot_maraton"); t && (*t)["Data"].is_object()) {
      std::string k = std::to_string(level);
      if ((*t)["Data"].contains(k)) {
        kind = RaceKind::Marathon;
        return static_cast<int>(IntOf((*t)["Data"][k], "MapID", 0));
      }
    }
    return 0;
  }
  // Tournaments are compared by the id that TournamentOf makes of the source and level, not by the
  // source alone. Their bot count is the default set at the top.
  if (settings.contains("Tournaments") && settings["Tournaments"].is_array())
    for (auto& tour : settings["Tournaments"])
      if (IntOf(tour, "Id", -1) == TournamentOf(source, level)) {
        kind = RaceKind::Tournament;
        return static_cast<int>(IntOf(tour, "MapId", 0));
      }
  return 0;
}

Json GameServer::TournamentGlobal() const {
  // Each listed tournament runs for its days from the start of the current week, the next one
  // right after it.
  Json global = Json::array();
  // Integer division cuts time into whole weeks: 1000000 gives 604800. The Unix epoch fell on a
  // Thursday, so a week starts on Thursday at 00:00 UTC.
  const int64_t weekStart = Now() / 604800 * 604800;
  int64_t start = weekStart;
  bool first = true;
  if (settings.contains("Tournaments") && settings["Tournaments"].is_array())
    for (auto& tour : settings["Tournaments"]) {
      // With lengths of 7 and 3 days the first runs from the week's start for 7 days, and the
      // second from day 7 to day 10.
      const int64_t length = IntOf(tour, "DurationDays", 7) * 86400;
      // A test may have the first one end at a moment it chose.
      if (first && tournamentEnd > 0) start = tournamentEnd - length;
      first = false;
      const int64_t end = start + length;
      global.push_back(Json{{"Id", IntOf(tour, "Id")},
                            {"Startunixtime", start},
                            {"Endunixtime", end},
                            {"MapId", IntOf(tour, "MapId")},
                            {"BonusLoot", tour.value("BonusLoot", Json::object())}});
      // The next tournament starts at this one's end, so ends are exclusive; RaceStart compares
      // them the same way.
      start = end;
    }
  return global;
}

// ---------------------------------------------------------------- routes

void GameServer::Routes() {
  // The flag says whether HandlePost demands a valid token first. This route goes without, because
  // it is the one that hands tokens out.
  routes["/user/init"] = {false, [this](Call& c) { return UserInit(c); }};
  routes["/userdata/all_gzip"] = {true, [this](Call& c) { return UserData(c); }};
  routes["/userdata/main"] = {true, [this](Call& c) { return Answer{200, Json{{"Main", MainSection(c.aid)}}}; }};
  routes["/userdata/resources"] = {true, [this](Call& c) {
                                     return Answer{200, Json{{"Resources", ResourcesSection(c.aid)}}};
                                   }};
  routes["/userdata/energy"] = {true, [this](Call& c) { return Answer{200, Json{{"Energy", EnergySection(c.aid)}}}; }};
  routes["/userdata/ingredients"] = {true, [this](Call& c) {
                                       return Answer{200, Json{{"Ingredients", IngredientsSection(c.aid)}}};
                                     }};
  routes["/auth/setextra"] = {true, [this](Call& c) { return SetExtra(c); }};
  routes["/mission/init"] = {true, [this](Call& c) { return RaceStart(c); }};
  routes["/mission/finish"] = {true, [this](Call& c) { return RaceFinish(c); }};
  routes["/auth/missionrating"] = {true, [this](Call& c) { return MissionRating(c); }};
  routes["/userdata/redalert"] = {true, [this](Call& c) { return Ping(c); }};
  routes["/userdata/rewardsconfirm"] = {true, [this](Call& c) { return RewardConfirm(c); }};
  routes["/user/car/starsup"] = {true, [this](Call& c) { return StarsUp(c); }};
  routes["/user/car/levelup"] = {true, [this](Call& c) { return LevelUp(c); }};
  routes["/user/car/setfullup"] = {true, [this](Call& c) { return SetFullUp(c); }};
  routes["/user/car/slotfill"] = {true, [this](Call& c) { return SlotFill(c); }};
  routes["/user/car/setskin"] = {true, [this](Call& c) { return SetSkin(c); }};
  routes["/market/buy"] = {true, [this](Call& c) { return MarketBuy(c); }};
  routes["/api/ev"] = {true, [this](Call& c) { return AnalyticEvents(c); }};
  routes["/test/setcar"] = {true, [this](Call& c) { return DebugSetCar(c); }};
  // Each installer adds its own tables and routes. HandlePost looks a path up before it takes any
  // lock, so the route table has to be complete before serving starts and must not change
  // afterwards.
  InstallQuests();
  InstallWeekQuest();
  InstallEvents();
  InstallMarket();
  InstallSocial();
  InstallTournament();
  InstallFreeChests();
  InstallMarathon();
  InstallSkins();
  InstallAutoRace();
  InstallFriends();
  InstallChests();
  InstallSearchLoot();
  InstallSeasonal();
  InstallProfile();
  for (auto& [path, key] : tablePaths) {
    // Before C++20 a lambda cannot capture a structured binding, so the key gets a variable of its
    // own, and the lambda then keeps a copy.
    std::string k = key;
    routes[path] = {true, [this, k](Call& c) { return StaticTable(c, k); }};
  }

  http->set_payload_max_length(kMaxBody);
  http->set_keep_alive_max_count(100);
  // Under load (a hundred clients, tests in parallel): answers leave at once instead of waiting
  // for the peer's delayed acknowledgement, an idle kept-alive connection gives its worker back
  // soon, and there are enough workers for every client at once.
  http->set_tcp_nodelay(true);
  http->set_keep_alive_timeout(kKeepAliveSeconds);
  // The library takes ownership of the pool and deletes it when it stops listening.
  http->new_task_queue = [] { return new httplib::ThreadPool(kWorkers); };

  // Registered among the reading handlers, ahead of the catch-all, which would take it otherwise.
  http->Post("/__control",
             [this](const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& reader) {
               std::string body;
               // Returning false stops the reading once 1 MiB has come in. A document cut short
               // there no longer parses, and HandleControl answers it with 400.
               reader([&](const char* data, size_t len) {
                 body.append(data, len);
                 return body.size() < (1u << 20);
               });
               HandleControl(req, res, body);
             });
  http->Get("/__control", [this](const httplib::Request& req, httplib::Response& res) { HandleControl(req, res, ""); });

  // Every other POST is a game-server request; its form is read field by field, in sending order.
  http->Post(R"(/.*)",
             [this](const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& reader) {
               Form form;
               if (req.is_multipart_form_data()) {
                 std::string name, value;
                 // The library announces a field first and then delivers its content in one or
                 // more pieces. A field is thus complete only when the next is announced or the
                 // body ends; this flag tells whether one is being collected.
                 bool open = false;
                 reader(
                     [&](const httplib::MultipartFormData& field) {
                       // Adds the field before this one. Name and value have been moved from at
                       // that point, and both are set anew just below.
                       if (open) form.Add(std::move(name), std::move(value));
                       name = field.name;
                       value.clear();
                       open = true;
                       return true;
                     },
                     [&](const char* data, size_t len) {
                       value.append(data, len);
                       return true;
                     });
                 // No further announcement follows the last field, so it is added here. A body
                 // without fields leaves the form empty.
                 if (open) form.Add(std::move(name), std::move(value));
               } else {
                 std::string body;
                 reader([&](const char* data, size_t len) {
                   body.append(data, len);
                   return true;
                 });
                 form = ParseUrlEncoded(body);
               }
               HandlePost(req, res, form);
             });

  http->Get(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) { HandleContent(req, res); });
}

// Called before the fault is taken, so dropped requests and paths that are not served count too. A
// test can thus see that a client really tried again.
void GameServer::Count(const std::string& path) {
  std::lock_guard lock(statsMutex);
  ++requestCounts[path];
}

// The stages run in a fixed order: count, early fault, report, route, token, stored answer,
// handler, late fault. A request that ends at one stage has not touched those after it.
void GameServer::HandlePost(const httplib::Request& req, httplib::Response& res, const Form& form) {
  const std::string& path = req.path;
  Count(path);
  const bool gz = IsGzipPath(path);
  // Taken once and kept for the whole request, so that the early and the late checks speak of the
  // same fault.
  std::optional<Fault> fault = faults.Take(path);
  // The sleep comes before dbMutex is taken, so a delayed request does not hold up the others.
  if (fault && fault->kind == FaultKind::Delay) std::this_thread::sleep_for(std::chrono::milliseconds(fault->ms));
  // Compression comes before truncation, so on a compressed path the client receives half of a
  // gzip stream, not a whole stream of half a document.
  auto send = [&](int status, std::string text) {
    res.status = status;
    std::string bytes = gz && !(fault && fault->plain) ? Gzip(text) : std::move(text);
    if (fault && fault->kind == FaultKind::Truncate) bytes.resize(bytes.size() / 2);
    res.set_content(bytes, gz ? "application/octet-stream" : "application/json");
  };
  // Without "after" the request fails before its handler runs and the player's state is unchanged.
  // With it the handler runs and commits first, so the client sees a failure for something that
  // did happen, which is the case the stored answers exist for.
  if (fault && !fault->after) {
    if (fault->kind == FaultKind::Drop) {
      LogLine("fault: dropped " + path);
      return Drop(res);
    }
    if (fault->kind == FaultKind::Status) {
      LogLine("fault: status " + std::to_string(fault->status) + " for " + path);
      return send(fault->status, Json{{"error", "Fault switch: status " + std::to_string(fault->status)}}.dump());
    }
    if (fault->kind == FaultKind::Body) {
      LogLine("fault: answer of " + path + " replaced");
      return send(fault->status, fault->body);
    }
  }

  // Reports carry no player token, so they are answered ahead of the route table and without
  // dbMutex.
  if (path == "/report") {
    Answer a = Report(req, form);
    LogLine("POST /report -> " + std::to_string(a.status));
    return send(fault && fault->after && fault->kind == FaultKind::Status ? fault->status : a.status, a.body.dump());
  }

  auto route = routes.find(path);
  if (route == routes.end()) {
    LogLine("no answer for POST " + path + " (not served yet)", true);
    return send(404, Json{{"error", "Path not served: " + path}}.dump());
  }

  int status = 200;
  std::string text;
  {
    // Held from the token check through the handler. Two copies of one request arriving together
    // therefore run one after the other, and the second finds the answer the first has stored.
    std::lock_guard lock(dbMutex);
    Call call{form, path};
    bool handled = false;
    if (route->second.auth) {
      std::string why;
      call.aid = FindAid(form, why);
      if (call.aid == 0) {
        LogLine("refused " + path + ": " + why);
        status = 412;
        text = Json{{"error", why}}.dump();
        handled = true;
      }
    }
    const std::string* rid = form.Find("RequestID");
    if (!handled && rid && call.aid != 0) {
      // The lookup includes the player, so two players may use the same request id without meeting
      // each other's answers.
      auto q = db.Prepare("SELECT path, status, body FROM answers WHERE aid=? AND request_id=?");
      q.Bind(1, call.aid).Bind(2, *rid);
      if (q.Step()) {
        // A repeat on the same path gets the old status and body, refusals included, and the
        // handler does not run. The same id on another path is a different request and is refused
        // with 417.
        if (q.Text(0) == path) {
          status = static_cast<int>(q.Int(1));
          text = q.Text(2);
          LogLine("repeated RequestID on " + path + ": same answer, nothing changed");
        } else {
          status = 417;
          text = Json{{"error", "RequestID was used by another request"}}.dump();
        }
        handled = true;
      }
    }
    if (!handled) {
      try {
        // The handler's changes and the stored answer are committed together. Were they apart, a
        // stop between the two would leave a purchase made but unknown, and a repeat would make it
        // again.
        db.Begin();
        Answer a = route->second.handler(call);
        status = a.status;
        text = a.body.dump();
        // An empty id or one above 64 characters is not stored, so such a request runs anew each
        // time it is sent. A login has no player in the call and is not stored either.
        if (rid && call.aid != 0 && !rid->empty() && rid->size() <= 64)
          db.Prepare("INSERT INTO answers(aid, request_id, path, status, body) VALUES(?,?,?,?,?)")
              .Bind(1, call.aid)
              .Bind(2, *rid)
              .Bind(3, path)
              .Bind(4, status)
              .BindBlob(5, text)
              .Run();
        db.Commit();
      } catch (const std::exception& e) {
        // Only an exception undoes the handler's writes; an answer made with Error is committed
        // like a success. Since nothing is stored for the failed request, sending it again gives
        // it a fresh try.
        db.Rollback();
        LogLine("error handling " + path + ": " + e.what(), true);
        status = 500;
        text = Json{{"error", "Internal error"}}.dump();
      }
    }
  }
  LogLine("POST " + path + " -> " + std::to_string(status) + " (Host " + req.get_header_value("Host") + ")");

  // By now the changes are committed and the answer is stored, so a repeat with the same RequestID
  // gets the answer this client never saw.
  if (fault && fault->after && fault->kind == FaultKind::Drop) {
    LogLine("fault: dropped the answer of " + path);
    return Drop(res);
  }
  if (fault && fault->after && fault->kind == FaultKind::Status) status = fault->status;
  if (fault && fault->after && fault->kind == FaultKind::Body) {
    status = fault->status;
    text = fault->body;
  }
  // These four change the text whether or not "after" is set, and they do so before send
  // compresses it. The gzip stream itself stays intact, and the failure shows up in the client's
  // JSON reader.
  if (fault && fault->kind == FaultKind::Malformed) text = Malform(text);
  if (fault && fault->kind == FaultKind::Nulls) text = NullEveryValue(text);
  if (fault && fault->kind == FaultKind::Deep) text = Deep(fault->size);
  if (fault && fault->kind == FaultKind::Huge) text = Huge(fault->size);
  send(status, std::move(text));
}

// Serves recorded runs by GET. The path is turned into a track id, and the row of that id into a
// small compressed document; RaceStart hands out the matching names.
void GameServer::HandleContent(const httplib::Request& req, httplib::Response& res) {
  const std::string& path = req.path;
  Count(path);
  std::optional<Fault> fault = faults.Take(path);
  if (fault && fault->kind == FaultKind::Delay) std::this_thread::sleep_for(std::chrono::milliseconds(fault->ms));
  if (fault && fault->kind == FaultKind::Drop) return Drop(res);
  // A GET changes no state, so "after" has another effect here: the real content is sent further
  // down, but with the fault's status.
  if (fault && fault->kind == FaultKind::Status && !fault->after) {
    res.status = fault->status;
    res.set_content("fault", "text/plain");
    return;
  }
  if (fault && fault->kind == FaultKind::Body) {
    // Gzip data like a file, unless asked to be plain (an empty plain body is an empty answer).
    res.status = fault->status;
    res.set_content(fault->plain ? fault->body : Gzip(fault->body), "application/octet-stream");
    return;
  }
  // Content files are "/<name>.gzip"; the names are ours ("t" + track id), so nothing else is a file.
  const std::string suffix = ".gzip";
  std::string name;
  // "/t12.gzip" has 9 characters; without the slash and the 5 of the suffix, "t12" remains. The
  // length test demands at least one character of name.
  if (path.size() > suffix.size() + 1 && path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0)
    name = path.substr(1, path.size() - suffix.size() - 1);
  int64_t id = 0;
  // Fewer than 19 characters means at most 17 digits after the "t". That fits in 64 bits, so
  // std::stoll cannot throw for being out of range.
  if (IsSafeName(name) && name.size() > 1 && name[0] == 't' && name.size() < 19 &&
      name.find_first_not_of("0123456789", 1) == std::string::npos)
    id = std::stoll(name.substr(1));
  std::string text;
  if (id > 0) {
    // The lock ends with this block, before the track is compressed, so a long track does not hold
    // up the players.
    std::lock_guard lock(dbMutex);
    auto q = db.Prepare("SELECT map_id, track FROM tracks WHERE id=?");
    q.Bind(1, id);
    if (q.Step()) text = Json{{"ID", id}, {"MapID", q.Int(0)}, {"Track", q.Text(1)}}.dump();
  }
  // A malformed name, the id 0 and an id without a row all end here with the same 404.
  if (text.empty()) {
    LogLine("no content file for GET " + path, true);
    res.status = 404;
    res.set_content("not found", "text/plain");
    return;
  }
  if (fault && fault->kind == FaultKind::Malformed) text = Malform(text);
  if (fault && fault->kind == FaultKind::Nulls) text = NullEveryValue(text);
  std::string bytes = Gzip(text);
  // Cut after compression, as in HandlePost, so the client meets a broken gzip stream.
  if (fault && fault->kind == FaultKind::Truncate) bytes.resize(bytes.size() / 2);
  res.status = fault && fault->kind == FaultKind::Status ? fault->status : 200;
  res.set_content(bytes, "application/octet-stream");
}

// A POST applies its members in the order of the code, not of the document, and stops with 400 at
// the first that is refused; what was applied before that stays. A GET skips the changes, and both
// methods answer with the current state.
void GameServer::HandleControl(const httplib::Request& req, httplib::Response& res, const std::string& body) {
  // Only a test or a tool on this machine switches faults: a web page would send an Origin (and
  // could only send a form or plain text without asking first), so neither is taken.
  if (!IsLoopbackHost(req.remote_addr) || req.has_header("Origin")) {
    res.status = 403;
    res.set_content(Json{{"error", "control is for loopback peers only, without an Origin"}}.dump(),
                    "application/json");
    return;
  }
  if (req.method == "POST") {
    const std::string type = req.get_header_value("Content-Type");
    // Parameters after a semicolon are cut off, so "application/json; charset=utf-8" passes.
    // Without a semicolon find gives npos, and substr keeps the whole text.
    if (type.substr(0, type.find(';')) != "application/json") {
      res.status = 415;
      res.set_content(Json{{"error", "control takes application/json only"}}.dump(), "application/json");
      return;
    }
  }
  // ApplyPreset fills this in; 0 means that no preset was asked for, and the answer then leaves
  // the member out.
  int64_t presetAid = 0;
  if (req.method == "POST") {
    Json j = Json::parse(body, nullptr, false);
    if (!j.is_object()) {
      res.status = 400;
      res.set_content(Json{{"error", "control body must be a JSON object"}}.dump(), "application/json");
      return;
    }
    // The new faults are first collected here, so a bad element is reported while the old faults
    // are still in place.
    std::vector<Fault> add;
    if (j.contains("faults")) {
      if (!j["faults"].is_array()) {
        res.status = 400;
        res.set_content(Json{{"error", "faults must be an array"}}.dump(), "application/json");
        return;
      }
      for (auto& f : j["faults"]) {
        std::string error;
        // Json and nlohmann::json meet by way of text here: the element is written out and read
        // again as the type that FromJson takes.
        auto parsed = Faults::FromJson(nlohmann::json::parse(f.dump()), error);
        if (!parsed) {
          res.status = 400;
          res.set_content(Json{{"error", error}}.dump(), "application/json");
          return;
        }
        add.push_back(*parsed);
      }
    }
    // A "faults" array replaces the old list and does not add to it; an empty array therefore
    // clears it, as "clearFaults" does.
    if ((j.contains("clearFaults") && j["clearFaults"] == true) || j.contains("faults")) faults.Clear();
    for (auto& f : add) faults.Add(f);
    if (j.contains("minApk") && j["minApk"].is_number_integer()) minApk = j["minApk"].get<int>();
    if (j.contains("options") && j["options"].is_object()) {
      const Json& o = j["options"];
      if (o.contains("ShowUpdate") && o["ShowUpdate"].is_number_integer()) showUpdate = o["ShowUpdate"].get<int>();
      if (o.contains("ShowInviteFriend") && o["ShowInviteFriend"].is_number_integer())
        showInviteFriend = o["ShowInviteFriend"].get<int>();
      // A negative showI means "not set by control", and MainSection then keeps the settings'
      // value. Raising the number to at least 0 keeps a request from setting that mark. The same
      // holds for interP.
      if (o.contains("ShowI") && o["ShowI"].is_number_integer()) showI = std::max(0, o["ShowI"].get<int>());
      if (o.contains("InterP") && o["InterP"].is_number_integer()) interP = std::max(0, o["InterP"].get<int>());
    }
    // From here on each setter returns an empty text for success or the reason for a refusal. They
    // take dbMutex themselves, so it is not held at this point.
    if (j.contains("table")) {
      std::string error = ReplaceTable(j["table"]);
      if (!error.empty()) {
        res.status = 400;
        res.set_content(Json{{"error", error}}.dump(), "application/json");
        return;
      }
    }
    if (j.contains("market")) {
      std::string error = SetMarket(j["market"]);
      if (!error.empty()) {
        res.status = 400;
        res.set_content(Json{{"error", error}}.dump(), "application/json");
        return;
      }
    }
    if (j.contains("reward")) {
      std::string error = AddReward(j["reward"]);
      if (!error.empty()) {
        res.status = 400;
        res.set_content(Json{{"error", error}}.dump(), "application/json");
        return;
      }
    }
    if (j.contains("mail")) {
      std::string error = AddMail(j["mail"]);
      if (!error.empty()) {
        res.status = 400;
        res.set_content(Json{{"error", error}}.dump(), "application/json");
        return;
      }
    }
    if (j.contains("friendInvite")) {
      std::string error = AddFriendInvite(j["friendInvite"]);
      if (!error.empty()) {
        res.status = 400;
        res.set_content(Json{{"error", error}}.dump(), "application/json");
        return;
      }
    }
    if (j.contains("car")) {
      std::string error = SetCar(j["car"]);
      if (!error.empty()) {
        res.status = 400;
        res.set_content(Json{{"error", error}}.dump(), "application/json");
        return;
      }
    }
    if (j.contains("player")) {
      std::string error = SetPlayer(j["player"]);
      if (!error.empty()) {
        res.status = 400;
        res.set_content(Json{{"error", error}}.dump(), "application/json");
        return;
      }
    }
    if (j.contains("skins")) {
      std::string error = GrantSkins(j["skins"]);
      if (!error.empty()) {
        res.status = 400;
        res.set_content(Json{{"error", error}}.dump(), "application/json");
        return;
      }
    }
    if (j.contains("autoRace")) {
      std::string error = SetAutoRace(j["autoRace"]);
      if (!error.empty()) {
        res.status = 400;
        res.set_content(Json{{"error", error}}.dump(), "application/json");
        return;
      }
    }
    if (j.contains("freeChests")) {
      std::string error = SetFreeChests(j["freeChests"]);
      if (!error.empty()) {
        res.status = 400;
        res.set_content(Json{{"error", error}}.dump(), "application/json");
        return;
      }
    }
    if (j.contains("seasonalWeek")) {
      std::string error = SetSeasonalWeek(j["seasonalWeek"]);
      if (!error.empty()) {
        res.status = 400;
        res.set_content(Json{{"error", error}}.dump(), "application/json");
        return;
      }
    }
    if (j.contains("preset")) {
      std::string error = ApplyPreset(j["preset"], presetAid);
      if (!error.empty()) {
        res.status = 400;
        res.set_content(Json{{"error", error}}.dump(), "application/json");
        return;
      }
    }
    if (j.contains("abTestId")) {
      const Json& ab = j["abTestId"];
      if (!ab.is_string() || ab.get<std::string>().empty() || ab.get<std::string>().size() > 32) {
        res.status = 400;
        res.set_content(Json{{"error", "abTestId must be a text of 1 to 32 characters"}}.dump(), "application/json");
        return;
      }
      // UserInit reads the settings while HandlePost holds dbMutex, so they are changed under the
      // same lock.
      std::lock_guard lock(dbMutex);
      settings["ABTestId"] = ab;
    }
    // The offset is set before the tournament's end is worked out below. When both come in one
    // request, the end counts from the shifted clock.
    if (j.contains("clockOffset") && j["clockOffset"].is_number_integer())
      clockOffset = j["clockOffset"].get<int64_t>();
    // At a clock of 1000 a value of 60 gives the end 1060. Zero or less puts 0 back, and
    // TournamentGlobal then returns to its weekly plan.
    if (j.contains("tournamentEndsIn") && j["tournamentEndsIn"].is_number_integer())
      tournamentEnd = j["tournamentEndsIn"].get<int64_t>() > 0 ? Now() + j["tournamentEndsIn"].get<int64_t>() : 0;
    if (j.contains("resetCounts") && j["resetCounts"] == true) {
      std::lock_guard lock(statsMutex);
      requestCounts.clear();
      analyticEvents.clear();
      reports.clear();
    }
  }
  Json out;
  out["faults"] = Json::parse(faults.List().dump());
  {
    // AnalyticEvents takes statsMutex while dbMutex is already held. Asking for dbMutex inside
    // this block would be the opposite order and could deadlock, so the two locks are taken one
    // after the other.
    std::lock_guard lock(statsMutex);
    out["requests"] = Json::object();
    for (auto& [p, n] : requestCounts) out["requests"][p] = n;
    out["analytics"] = analyticEvents;
    out["reports"] = reports;
  }
  out["minApk"] = minApk.load();
  out["options"] = Json{{"ShowUpdate", showUpdate.load()}, {"ShowInviteFriend", showInviteFriend.load()}};
  // Reported only when control has set it; a missing member tells the caller that the settings'
  // value is in force.
  if (showI >= 0) out["options"]["ShowI"] = showI.load();
  if (interP >= 0) out["options"]["InterP"] = interP.load();
  out["clockOffset"] = clockOffset.load();
  {
    std::lock_guard lock(dbMutex);
    out["abTestId"] = StrOf(settings, "ABTestId", "07_01");
  }
  if (presetAid != 0) out["preset"] = Json{{"aid", presetAid}};
  res.set_content(out.dump(), "application/json");
}

// Swaps the document of a table that was loaded at start. The new version number shows up in the
// "GlobalVersions" of the next UserData answer, and StaticTable serves the new document from then
// on.
std::string GameServer::ReplaceTable(const Json& t) {
  if (!t.is_object() || !t.contains("key") || !t["key"].is_string() || !t.contains("doc") || !t["doc"].is_object())
    return "table must be {\"key\": server key, \"doc\": table document}";
  const std::string key = t["key"].get<std::string>();
  const Json& doc = t["doc"];
  if (!doc.contains("Version") || !doc["Version"].is_number_integer())
    return "the table document needs an integer Version";
  std::lock_guard lock(dbMutex);
  // An unknown key is refused because no route leads to it: the table routes are made once, from
  // the manifest.
  if (!tables.count(key)) return "no table under the key " + key;
  tables[key] = doc;
  LogLine("control: table " + key + " is now version " + std::to_string(doc["Version"].get<int64_t>()));
  return {};
}

// The reward is only put in the queue. Ping lists it to the player, and RewardConfirm pays it out.
std::string GameServer::AddReward(const Json& r) {
  if (!r.is_object() || !r.contains("aid") || !r["aid"].is_number_integer() || !r.contains("Type") ||
      !r["Type"].is_string())
    return "reward must name an integer \"aid\" and a \"Type\"";
  const Json loot = r.value("Loot", Json::array());
  if (!loot.is_array()) return "reward \"Loot\" must be an array";
  std::lock_guard lock(dbMutex);
  // Loot and info are kept as JSON text. An absent "Info" is stored as the text null, which Ping
  // parses back to a null value.
  db.Prepare("INSERT INTO rewards(aid, type, loot, info) VALUES(?, ?, ?, ?)")
      .Bind(1, r["aid"].get<int64_t>())
      .Bind(2, r["Type"].get<std::string>())
      .Bind(3, loot.dump())
      .Bind(4, r.value("Info", Json(nullptr)).dump())
      .Run();
  LogLine("control: a " + r["Type"].get<std::string>() + " reward waits for player " +
          std::to_string(r["aid"].get<int64_t>()));
  return {};
}

// Unlike SetCar, this is a player's request that comes through HandlePost. The lock and the
// transaction are already there, and the car belongs to the player of the token.
Answer GameServer::DebugSetCar(Call& c) {
  // A player's cars change only through races and purchases, unless the server was started for
  // developer builds.
  if (!config.developer) {
    LogLine("refused /test/setcar: the stand-in was not started with --developer", true);
    return Answer{403, Json{{"error", "developer requests are off"}}};
  }
  // Numbers are read as floating point, so "3.0" and "1e2" pass and 2.9 becomes 2. The end pointer
  // catches empty text and trailing characters; negative values and those above a million are
  // refused.
  auto number = [&](const char* key, long long& out) {
    const std::string* v = c.form.Find(key);
    if (!v) return false;
    char* end = nullptr;
    const double d = std::strtod(v->c_str(), &end);
    if (end == v->c_str() || *end != '\0' || d < 0 || d > 1e6) return false;
    out = static_cast<long long>(d);
    return true;
  };
  long long id = 0, level = 0, stars = 0, set = 0, mask = 0;
  if (!number("CarID", id) || !number("CarLevel", level) || !number("CarStars", stars) || !number("CarSetLevel", set) ||
      !number("LootMask", mask))
    return Answer{200, Json{{"error", "CarID, CarLevel, CarStars, CarSetLevel and LootMask must be numbers"}}};
  // Makes a row of zeros when the player lacks the car. An existing row is left alone, so its
  // shards, power and skin survive the update below, which sets four columns.
  db.Prepare(
        "INSERT OR IGNORE INTO cars(aid, car_id, shards, level, stars, power, starts, skin, set_level, slot_mask)"
        " VALUES(?,?,0,0,0,0,0,0,0,0)")
      .Bind(1, c.aid)
      .Bind(2, static_cast<int64_t>(id))
      .Run();
  db.Prepare("UPDATE cars SET level=?, stars=?, set_level=?, slot_mask=? WHERE aid=? AND car_id=?")
      .Bind(1, static_cast<int64_t>(level))
      .Bind(2, static_cast<int64_t>(stars))
      .Bind(3, static_cast<int64_t>(set))
      .Bind(4, static_cast<int64_t>(mask))
      .Bind(5, c.aid)
      .Bind(6, static_cast<int64_t>(id))
      .Run();
  // Read back from the database, so the answer also holds the stored bonuses, which the request
  // did not name.
  for (const Json& car : CarsSection(c.aid))
    if (car["ID"] == id)
      return Answer{200, Json{{"Car",
                               {{"ID", car["ID"]},
                                {"SlotMask", car["SlotMask"]},
                                {"Bonus", car["Bonus"]},
                                {"Level", car["Level"]},
                                {"Stars", car["Stars"]},
                                {"Set", car["Set"]}}}}};
  return Answer{200, Json::object()};
}

// The field types are checked before the lock is taken and before anything is written, so a
// refused request leaves the car as it was.
std::string GameServer::SetCar(const Json& c) {
  if (!c.is_object() || !c.contains("aid") || !c["aid"].is_number_integer() || !c.contains("ID") ||
      !c["ID"].is_number_integer())
    return "car must name an integer \"aid\" and \"ID\"";
  for (const char* k : {"Shards", "Level", "Stars", "Power", "Set", "SlotMask"})
    if (c.contains(k) && !c[k].is_number_integer()) return std::string("car \"") + k + "\" must be an integer";
  if (c.contains("Bonus") && !c["Bonus"].is_array()) return "car \"Bonus\" must be an array of integers";
  std::lock_guard lock(dbMutex);
  const int64_t aid = c["aid"].get<int64_t>(), id = c["ID"].get<int64_t>();
  // The check gives a readable refusal for an unknown player before StoreCar makes a row.
  auto p = db.Prepare("SELECT aid FROM players WHERE aid=?");
  p.Bind(1, aid);
  if (!p.Step()) return "no player " + std::to_string(aid);
  StoreCar(aid, c);
  LogLine("control: car " + std::to_string(id) + " of player " + std::to_string(aid) + " set");
  return {};
}

// Expects a checked object with an integer "ID" and the lock already held. Members that are absent
// keep their stored values, and a car the player lacks is first made with zeros.
void GameServer::StoreCar(int64_t aid, const Json& c) {
  const int64_t id = c["ID"].get<int64_t>();
  db.Prepare(
        "INSERT OR IGNORE INTO cars(aid, car_id, shards, level, stars, power, starts, skin, set_level, slot_mask)"
        " VALUES(?,?,0,0,0,0,0,0,0,0)")
      .Bind(1, aid)
      .Bind(2, id)
      .Run();
  // A column name cannot be a bound parameter, so it is joined into the statement. The names come
  // from this fixed list, not from the request.
  for (auto [key, column] :
       {std::pair{"Shards", "shards"}, std::pair{"Level", "level"}, std::pair{"Stars", "stars"},
        std::pair{"Power", "power"}, std::pair{"Set", "set_level"}, std::pair{"SlotMask", "slot_mask"}})
    if (c.contains(key))
      db.Prepare(std::string("UPDATE cars SET ") + column + "=? WHERE aid=? AND car_id=?")
          .Bind(1, c[key].get<int64_t>())
          .Bind(2, aid)
          .Bind(3, id)
          .Run();
  // The array is kept as JSON text, which CarsSection parses again when it reads the row.
  if (c.contains("Bonus"))
    db.Prepare("UPDATE cars SET bonus=? WHERE aid=? AND car_id=?")
        .Bind(1, c["Bonus"].dump())
        .Bind(2, aid)
        .Bind(3, id)
        .Run();
}

// A player's level, silver and ingredient holdings, for tests of what they allow.
std::string GameServer::SetPlayer(const Json& c) {
  // The same pattern as SetCar: the types of the simple members are checked first, then the player
  // is looked up under the lock.
  if (!c.is_object() || !c.contains("aid") || !c["aid"].is_number_integer())
    return "player must name an integer \"aid\"";
  for (const char* k : {"Level", "Silver", "Gold"})
    if (c.contains(k) && !c[k].is_number_integer()) return std::string("player \"") + k + "\" must be an integer";
  if (c.contains("Ingredients") && !c["Ingredients"].is_array()) return "player \"Ingredients\" must be an array";
  std::lock_guard lock(dbMutex);
  const int64_t aid = c["aid"].get<int64_t>();
  auto p = db.Prepare("SELECT aid FROM players WHERE aid=?");
  p.Bind(1, aid);
  if (!p.Step()) return "no player " + std::to_string(aid);
  for (auto [key, column] : {std::pair{"Level", "level"}, std::pair{"Silver", "silver"}, std::pair{"Gold", "gold"}})
    if (c.contains(key))
      db.Prepare(std::string("UPDATE players SET ") + column + "=? WHERE aid=?")
          .Bind(1, c[key].get<int64_t>())
          .Bind(2, aid)
          .Run();
  if (c.contains("Ingredients"))
    for (auto& el : c["Ingredients"]) {
      // The elements are checked one by one as they are written, so those before a bad element
      // have already been stored when the refusal is returned.
      if (!el.is_object() || !el.contains("ID") || !el["ID"].is_number_integer() || !el.contains("Count") ||
          !el["Count"].is_number_integer())
        return "an ingredient needs integer \"ID\" and \"Count\"";
      // The given count replaces the holding: 5 over a stored 20 leaves 5. ApplyLoot adds instead.
      db.Prepare(
            "INSERT INTO ingredients(aid, id, count) VALUES(?,?,?) ON CONFLICT(aid, id) DO UPDATE SET "
            "count=excluded.count")
          .Bind(1, aid)
          .Bind(2, el["ID"].get<int64_t>())
          .Bind(3, el["Count"].get<int64_t>())
          .Run();
    }
  LogLine("control: player " + std::to_string(aid) + " set");
  return {};
}

// Has to return true before Serve is called. Afterwards port holds the real port, also when the
// configuration left the choice to the system.
bool GameServer::Bind() {
  if (!IsLoopbackHost(config.host)) {
    LogLine("refusing to listen on " + config.host + ": only loopback addresses are served", true);
    return false;
  }
  // The library listens with a backlog of its own build; the socket it makes is kept here (with
  // the address reuse the library sets by default) and listened on again with ours.
  http->set_socket_options([this](int sock) {
    int yes = 1;
    // Installing a callback replaces the library's own socket options, so address reuse has to be
    // set again here. Without it a restart can fail while old connections linger on the port.
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    listenSocket = sock;
  });
  // Port 0 asks the system for any free port. The library returns the number it got, or a negative
  // one on failure.
  if (config.port == 0) {
    port = http->bind_to_any_port(config.host);
    if (port <= 0) return false;
  } else {
    if (!http->bind_to_port(config.host, config.port)) return false;
    port = config.port;
  }
  // A negative socket means that the callback never ran. On a socket that listens already, the
  // second call changes only the length of its queue.
  if (listenSocket < 0 || ::listen(listenSocket, kListenBacklog) != 0) {
    LogLine("cannot set the listen backlog to " + std::to_string(kListenBacklog), true);
    return false;
  }
  return true;
}

// Blocks the calling thread until Stop is called from another one.
void GameServer::Serve() { http->listen_after_bind(); }
void GameServer::Stop() { http->stop(); }

// ---------------------------------------------------------------- player state

int64_t GameServer::FindAid(const Form& form, std::string& error) {
  // The token and the Aid must both be there and belong together. On failure the result is 0,
  // which is no player's id, and the error text becomes the refusal that HandlePost sends.
  const std::string* token = form.Find("Token");
  long long aid = 0;
  if (!token || token->empty()) {
    error = "Not logged in";
    return 0;
  }
  if (!form.GetInt("Aid", aid)) {
    error = "Aid missing";
    return 0;
  }
  auto q = db.Prepare("SELECT aid FROM tokens WHERE token_hash=?");
  // Tokens are stored as SHA-256 hashes, so the given one is hashed before it is compared.
  q.Bind(1, Sha256Hex(*token));
  if (!q.Step()) {
    error = "Unknown token";
    return 0;
  }
  // A token opens the account it was issued for and no other; naming another Aid next to it is
  // refused.
  if (q.Int(0) != aid) {
    error = "Token does not belong to this Aid";
    return 0;
  }
  return aid;
}

// Returns 0 for an unknown client id, which cannot be mistaken for a player because AUTOINCREMENT
// ids start at 1.
int64_t GameServer::FindPlayer(const std::string& gaid) {
  auto q = db.Prepare("SELECT aid FROM players WHERE gaid_hash=?");
  q.Bind(1, Sha256Hex(gaid));
  return q.Step() ? q.Int(0) : 0;
}

// Converts a database whose client ids are still in clear. The column name is the mark: "gaid"
// means clear text and "gaid_hash" means done, so a second start finds nothing to do.
void GameServer::HashStoredClientIds() {
  auto columns = db.Prepare("SELECT name FROM pragma_table_info('players')");
  bool clear = false;
  while (columns.Step()) clear = clear || columns.Text(0) == "gaid";
  if (!clear) return;
  // The client id alone logs a player in, so it is kept like the tokens: as a hash.
  db.Begin();
  // The rename and the new values share one transaction. If the rename could stand alone after a
  // stop, the next start would take the clear ids for hashes.
  db.Exec("ALTER TABLE players RENAME COLUMN gaid TO gaid_hash");
  // The rows are collected before any is changed, so the table is not updated while a query is
  // still walking through it.
  std::vector<std::pair<int64_t, std::string>> rows;
  auto q = db.Prepare("SELECT aid, gaid_hash FROM players");
  while (q.Step()) rows.emplace_back(q.Int(0), q.Text(1));
  for (auto& [aid, gaid] : rows)
    db.Prepare("UPDATE players SET gaid_hash=? WHERE aid=?").Bind(1, Sha256Hex(gaid)).Bind(2, aid).Run();
  db.Commit();
  LogLine("database: " + std::to_string(rows.size()) + " client id(s) kept in clear are hashed now");
}

// Runs inside the transaction of the login, so a failure halfway leaves no player without cars.
// The level is fixed at 1; the other starting values come from "NewPlayer" in the settings.
int64_t GameServer::CreatePlayer(const std::string& gaid) {
  const Json& np = settings["NewPlayer"];
  db.Prepare(
        "INSERT INTO players(gaid_hash, nickname, country, level, xp, avatar, silver, gold, powder, marathon,"
        " benz_cur, benz_max, benz_tick, created) VALUES(?,?,?,1,?,?,?,?,?,?,?,?,0,?)")
      .Bind(1, Sha256Hex(gaid))
      .Bind(2, StrOf(np, "Nickname", "Racer"))
      .Bind(3, StrOf(np, "Country", "GB"))
      .Bind(4, IntOf(np, "XPCurrent"))
      .Bind(5, IntOf(np, "AvatarID", 1))
      .Bind(6, IntOf(np, "Silver"))
      .Bind(7, IntOf(np, "Gold"))
      .Bind(8, IntOf(np, "Powder"))
      .Bind(9, IntOf(np, "MarathonPoints"))
      .Bind(10, IntOf(np, "BenzCur", UserLevelBenzMax(1)))
      .Bind(11, UserLevelBenzMax(1))
      .Bind(12, Now())
      .Run();
  // Read directly after the insert, because the inserts of cars and ingredients below would change
  // the value.
  int64_t aid = db.LastInsertId();
  // The suffix depends on the id, which is known only once the row exists, so the name is
  // completed in a second step.
  db.Prepare("UPDATE players SET nickname = nickname || ? WHERE aid=?").Bind(1, NickSuffix(aid)).Bind(2, aid).Run();
  if (np.contains("Cars") && np["Cars"].is_array())
    for (auto& car : np["Cars"])
      db.Prepare(
            "INSERT OR IGNORE INTO cars(aid, car_id, shards, level, stars, power, starts, skin, set_level, slot_mask)"
            " VALUES(?,?,?,?,?,?,0,0,?,?)")
          .Bind(1, aid)
          .Bind(2, IntOf(car, "ID"))
          .Bind(3, IntOf(car, "Shards"))
          .Bind(4, IntOf(car, "Level"))
          .Bind(5, IntOf(car, "Stars"))
          .Bind(6, IntOf(car, "Power"))
          .Bind(7, IntOf(car, "Set"))
          .Bind(8, IntOf(car, "SlotMask"))
          .Run();
  // When the settings name an ingredient twice, the last count stands; for cars above it is the
  // first entry that stands, as a second one is ignored.
  if (np.contains("Ingredients") && np["Ingredients"].is_array())
    for (auto& ing : np["Ingredients"])
      db.Prepare("INSERT OR REPLACE INTO ingredients(aid, id, count) VALUES(?,?,?)")
          .Bind(1, aid)
          .Bind(2, IntOf(ing, "ID"))
          .Bind(3, IntOf(ing, "Count"))
          .Run();
  // Skins owned from the start (car 1's first, which the first-run tutorial's skin stage shows).
  if (np.contains("Skins") && np["Skins"].is_array())
    for (auto& skin : np["Skins"])
      if (skin.is_number_integer() && SkinCar(skin.get<int64_t>(), nullptr) >= 0) GrantSkin(aid, skin.get<int64_t>());
  return aid;
}

// Fuel is worked out when someone asks for it; there is no timer. benz_tick is the moment the next
// unit is due. With a step of 300, a tick of 1000 and the time 1700, units fell due at 1000, 1300
// and 1600, so 700 / 300 + 1 = 3 are added and the next tick is 1900.
void GameServer::RecoverFuel(int64_t aid) {
  auto q = db.Prepare("SELECT benz_cur, benz_max, benz_tick FROM players WHERE aid=?");
  q.Bind(1, aid);
  if (!q.Step()) return;
  int64_t cur = q.Int(0), max = q.Int(1), tick = q.Int(2);
  // At least 1, because the step is a divisor below and the settings might say 0.
  const int64_t step = std::max<int64_t>(1, IntOf(settings["Options"], "BenzinRestoreSeconds", 300));
  const int64_t now = Now();
  // Loot can push the fuel above the maximum. It is not cut back then, and the clock stands still
  // until the tank falls below its limit again.
  if (cur >= max) {
    tick = 0;
  } else {
    // The clock starts now and the first unit comes a full step later, so spending fuel gives
    // nothing back at once.
    if (tick == 0) tick = now + step;
    if (tick <= now) {
      int64_t units = (now - tick) / step + 1;
      cur = std::min(max, cur + units);
      tick += units * step;
    }
    // The tank has just filled up, so the clock is stopped; a tick left standing would later pay
    // for time in which the tank was full.
    if (cur >= max) tick = 0;
  }
  db.Prepare("UPDATE players SET benz_cur=?, benz_tick=? WHERE aid=?").Bind(1, cur).Bind(2, tick).Bind(3, aid).Run();
}

Json GameServer::MainSection(int64_t aid) {
  auto q = db.Prepare("SELECT nickname, level, avatar, country FROM players WHERE aid=?");
  q.Bind(1, aid);
  // An exception makes HandlePost roll back and answer 500. It is the right way out here because
  // the token check has already found this player.
  if (!q.Step()) throw std::runtime_error("player vanished");
  // Only opened cars count towards the power. COALESCE is there because SUM over no rows is null.
  auto p = db.Prepare("SELECT COALESCE(SUM(power),0) FROM cars WHERE aid=? AND stars>0");
  p.Bind(1, aid);
  p.Step();
  Json main;
  main["Myself"] = Json{{"Aid", aid},
                        {"Nickname", q.Text(0)},
                        {"Level", q.Int(1)},
                        {"AvatarID", q.Int(2)},
                        {"Power", p.Int(0)},
                        {"Country", q.Text(3)},
                        {"InviteCode", "R" + std::to_string(100000 + aid)}};
  main["AvailableAvatars"] = settings["NewPlayer"].value("AvailableAvatars", Json::array());
  Json options = Json::object();
  const Json& o = settings["Options"];
  for (const char* k : {"BenzinRestoreSeconds", "CampaignHeroicMaxTries"}) options[k] = IntOf(o, k);
  options["ServerDT"] = Now();
  for (const char* k : {"MaxFriends", "AutoRaceGoldPrice", "AutoRaceVideoHoursShift", "ShowI", "InterP"})
    options[k] = IntOf(o, k);
  // Values set by control come after the settings' and replace them; a negative one was never set.
  if (showI >= 0) options["ShowI"] = showI.load();
  if (interP >= 0) options["InterP"] = interP.load();
  options["ShowInviteFriend"] = showInviteFriend.load();
  options["ShowUpdate"] = showUpdate.load();
  main["Options"] = options;
  // A link missing from the settings becomes an empty text, so the client finds each key.
  for (const char* k : {"PrivacyPolicy", "Terms", "Y", "I", "W"}) main[k] = StrOf(settings["Links"], k);
  return main;
}

Json GameServer::ResourcesSection(int64_t aid) {
  auto q = db.Prepare("SELECT silver, gold, powder, marathon, xp FROM players WHERE aid=?");
  q.Bind(1, aid);
  if (!q.Step()) throw std::runtime_error("player vanished");
  return Json{{"Silver", q.Int(0)},         {"Gold", q.Int(1)},      {"Powder", q.Int(2)},
              {"MarathonPoints", q.Int(3)}, {"XPCurrent", q.Int(4)}, {"AvailableSkins", OwnedSkins(aid)}};
}

// Brings the fuel up to date before reading it, so asking for this section writes to the player's
// row.
Json GameServer::EnergySection(int64_t aid) {
  RecoverFuel(aid);
  auto q = db.Prepare("SELECT benz_cur, benz_max, benz_tick FROM players WHERE aid=?");
  q.Bind(1, aid);
  if (!q.Step()) throw std::runtime_error("player vanished");
  int64_t tick = q.Int(2);
  // With a full tank there is no running clock. The time reported is then the one at which a unit
  // would come if the clock started now.
  if (tick == 0) tick = Now() + IntOf(settings["Options"], "BenzinRestoreSeconds", 300);
  return Json{{"BenzCur", q.Int(0)}, {"BenzMax", q.Int(1)}, {"BenzNextTick", tick}};
}

Json GameServer::IngredientsSection(int64_t aid) {
  Json a = Json::array();
  auto q = db.Prepare("SELECT id, count FROM ingredients WHERE aid=? ORDER BY id");
  q.Bind(1, aid);
  while (q.Step()) a.push_back(Json{{"ID", q.Int(0)}, {"Count", q.Int(1)}});
  return a;
}

Json GameServer::CarsSection(int64_t aid) {
  Json a = Json::array();
  auto q = db.Prepare(
      "SELECT car_id, slot_mask, bonus, shards, level, stars, power, starts, skin, set_level FROM cars"
      " WHERE aid=? ORDER BY car_id");
  q.Bind(1, aid);
  while (q.Step()) {
    // Text that does not parse, or parses to something else than an array, is reported as no
    // bonuses.
    Json bonus = Json::parse(q.Text(2), nullptr, false);
    if (!bonus.is_array()) bonus = Json::array();
    a.push_back(Json{{"ID", q.Int(0)},
                     {"SlotMask", q.Int(1)},
                     {"Bonus", bonus},
                     {"Shards", q.Int(3)},
                     {"Level", q.Int(4)},
                     {"Stars", q.Int(5)},
                     {"Power", q.Int(6)},
                     {"Starts", q.Int(7)},
                     {"SkinUqID", q.Int(8)},
                     {"Set", q.Int(9)}});
  }
  return a;
}

Json GameServer::CampaignsSection(int64_t aid) {
  Json a = Json::array();
  // Heroic tries whose reset time has passed come back before they are reported.
  const int64_t maxTries = IntOf(settings["Options"], "CampaignHeroicMaxTries", 5);
  // Levels above 1000 are the heroic ones. Those whose time has passed get their tries back in a
  // single statement, and their next reset is the coming midnight: at 100000 that is 172800.
  db.Prepare(
        "UPDATE campaign_levels SET tries_left=?, buys_today=0, reset_time=? WHERE aid=? AND level>1000 AND "
        "reset_time<=?")
      .Bind(1, maxTries)
      .Bind(2, (Now() / 86400 + 1) * 86400)
      .Bind(3, aid)
      .Bind(4, Now())
      .Run();
  // The settings decide which campaigns are listed. One the player has not raced in still appears,
  // with an empty level list.
  for (auto& c : settings.value("Campaigns", Json::array())) {
    if (!c.is_number_integer()) continue;
    Json levels = Json::array();
    auto q = db.Prepare(
        "SELECT level, stars, buys_today, tries_left, reset_time FROM campaign_levels WHERE aid=? AND comp=?"
        " ORDER BY level");
    q.Bind(1, aid).Bind(2, c.get<int64_t>());
    while (q.Step())
      levels.push_back(
          Json{{"Lev", q.Int(0)},
               {"Stars", q.Int(1)},
               {"HeroicData", {{"BuysToday", q.Int(2)}, {"TriesLeft", q.Int(3)}, {"ResetTime", q.Int(4)}}}});
    a.push_back(Json{{"ID", c}, {"Levels", levels}});
  }
  return a;
}

// Fills in neutral values for a new player. UserData calls this first and then overwrites the
// chests, friends, record and achievements with real ones; the tournament list is the part that
// stays, so the order of the calls matters.
void GameServer::AddFeatureSections(Json& body) const {
  body["Chests"] = Json::array({Json{{"Type", "ChestVar_Benzin"}, {"CurrentStatus", 0}},
                                Json{{"Type", "ChestVar_Diesel"}, {"CurrentStatus", 0}}});
  body["FriendsAwake"] = Json{{"NewGift", false}, {"NewInvite", false}};
  body["TournamentGlobal"] = TournamentGlobal();
  body["UserData"] = Json{{"P", 0}, {"L", 1}, {"T", 0}, {"CI", 0}, {"CP", 0}};
  Json achievements = Json::object();
  if (const Json* t = Table("stat_achievements"); t && (*t)["Data"].is_array())
    for (auto& a : (*t)["Data"])
      achievements[std::to_string(IntOf(a, "ID"))] = Json{{"Progress", 0}, {"IsCollected", 0}};
  body["Achievements"] = achievements;
}

// Grants reward elements {"ID" kind, "SubID", "Count"} to the player, `times` over.
void GameServer::ApplyLoot(int64_t aid, const Json& loot, int times) {
  // Callers may pass null or broken loot; whatever is no array grants nothing.
  if (!loot.is_array()) return;
  for (auto& el : loot) {
    // A Count of 5 with times 3 grants 15. An element without a kind gets -100, which matches no
    // case below and is skipped.
    int64_t kind = IntOf(el, "ID", -100), sub = IntOf(el, "SubID"), count = IntOf(el, "Count") * times;
    const char* column = nullptr;
    // Kinds that are plain balances just choose a column for the update after the switch; the
    // others write to their own tables and leave it null.
    switch (kind) {
      case 2:
        column = "silver";
        break;
      case 3:
        column = "gold";
        break;
      case 9:
        // Experience is only added up here. Levels follow when CheckLevelUp runs, which RaceFinish
        // does once its loot is granted.
        column = "xp";
        break;
      case 10:
        column = "powder";
        break;
      case 13:
        column = "marathon";
        break;
      case 5:
        // The tank's maximum is not applied here, so a fuel reward can overfill it; RecoverFuel
        // accepts that.
        column = "benz_cur";
        break;
      case 0:
        // Adds to the holding when there is one and creates it otherwise, so the player needs no
        // row beforehand.
        db.Prepare(
              "INSERT INTO ingredients(aid, id, count) VALUES(?,?,?)"
              " ON CONFLICT(aid, id) DO UPDATE SET count = count + excluded.count")
            .Bind(1, aid)
            .Bind(2, sub)
            .Bind(3, count)
            .Run();
        break;
      case 1:
        // Shards for a car the player lacks create its row with stars 0. It counts as closed in
        // the queries that ask for stars above 0 until StarsUp passes it to OpenCar.
        db.Prepare(
              "INSERT INTO cars(aid, car_id, shards, level, stars, power, starts, skin, set_level, slot_mask)"
              " VALUES(?,?,?,0,0,0,0,0,0,0) ON CONFLICT(aid, car_id) DO UPDATE SET shards = shards + excluded.shards")
            .Bind(1, aid)
            .Bind(2, sub)
            .Bind(3, count)
            .Run();
        break;
      case 18:  // a car skin, by its unique id
        // The skin's id is in "SubID"; the count plays no part.
        GrantSkin(aid, sub);
        break;
      default:
        break;  // kinds this stand-in does not keep yet
    }
    // The column name comes from the cases above and not from the loot, so joining it into the
    // statement adds no outside text.
    if (column)
      db.Prepare(std::string("UPDATE players SET ") + column + " = " + column + " + ? WHERE aid=?")
          .Bind(1, count)
          .Bind(2, aid)
          .Run();
  }
}

// Raises the level as often as the experience allows and carries the rest over. If level 1 needs
// 100 and level 2 needs 150, 270 points lead to level 3 with 20 left.
void GameServer::CheckLevelUp(int64_t aid) {
  const Json* t = Table("stat_user_level");
  if (!t || !(*t)["Data"].is_array()) return;
  // The bound ends the loop after 100 levels in one call, whatever the table holds.
  for (int guard = 0; guard < 100; ++guard) {
    auto q = db.Prepare("SELECT level, xp FROM players WHERE aid=?");
    q.Bind(1, aid);
    if (!q.Step()) return;
    int64_t level = q.Int(0), xp = q.Int(1), need = -1;
    bool hasNext = false;
    for (auto& row : (*t)["Data"]) {
      if (IntOf(row, "Level") == level) need = IntOf(row, "XPLevelUp", -1);
      if (IntOf(row, "Level") == level + 1) hasNext = true;
    }
    // Stops at the last level of the table even with enough experience, so a player cannot reach a
    // level that has no row. A missing or zero price stops it as well, since a price of 0 would
    // raise the level for nothing.
    if (need <= 0 || xp < need || !hasNext) return;
    // The tank's size grows with the level, but the fuel in it stays as it was.
    db.Prepare("UPDATE players SET level = level + 1, xp = xp - ?, benz_max = ? WHERE aid=?")
        .Bind(1, need)
        .Bind(2, UserLevelBenzMax(static_cast<int>(level + 1)))
        .Bind(3, aid)
        .Run();
    // The loot is not granted here. It is queued as a reward, one for each level gained, and paid
    // when the player confirms it.
    Json loot = settings.value("LevelUpLoot", Json::array());
    db.Prepare("INSERT INTO rewards(aid, type, loot, info) VALUES(?, 'userlevelup', ?, ?)")
        .Bind(1, aid)
        .Bind(2, loot.dump())
        .Bind(3, Json{{"Level", level + 1}}.dump())
        .Run();
  }
}

// ---------------------------------------------------------------- requests

Answer GameServer::UserInit(Call& c) {
  // The client id alone identifies the player. A known id returns to its account and an unknown
  // one creates it, so a first start and a later one are the same request.
  std::string gaid = c.form.Get("Gaid");
  if (gaid.empty() || gaid.size() > 128) return Error(417, "Gaid missing");
  auto q = db.Prepare("SELECT aid, extra FROM players WHERE gaid_hash=?");
  q.Bind(1, Sha256Hex(gaid));
  int64_t aid;
  std::string extra;
  if (q.Step()) {
    aid = q.Int(0);
    extra = q.Text(1);
  } else {
    aid = CreatePlayer(gaid);
  }
  // Each login adds a token and leaves the earlier ones valid. The clear token exists only in this
  // answer; the database gets its hash.
  std::string token = NewToken();
  db.Prepare("INSERT INTO tokens(token_hash, aid) VALUES(?,?)").Bind(1, Sha256Hex(token)).Bind(2, aid).Run();
  const Json& labels = settings["HostLabels"];
  Answer a;
  a.body["aid"] = aid;
  a.body["t"] = token;
  for (const char* k : {"s", "ms", "ds", "es"}) a.body[k] = labels[k];
  a.body["m"] = false;
  a.body["ab"] = StrOf(settings, "ABTestId", "07_01");
  a.body["apk"] = minApk.load();
  // Empty for a new player, otherwise the exact text that SetExtra stored.
  a.body["extra"] = extra;
  return a;
}

// Collects the state of one player in a single answer. Several sections also write, such as the
// recovered fuel, the returned heroic tries and the first friends, so this needs the transaction
// just as a purchase does.
Answer GameServer::UserData(Call& c) {
  Answer a;
  Json versions = Json::object();
  // Read from the documents at each request, so a table replaced by control shows its new version
  // at once.
  for (auto& [path, key] : tablePaths) versions[key] = tables[key]["Version"];
  a.body["GlobalVersions"] = versions;
  a.body["Main"] = MainSection(c.aid);
  a.body["Resources"] = ResourcesSection(c.aid);
  a.body["Energy"] = EnergySection(c.aid);
  a.body["Ingredients"] = IngredientsSection(c.aid);
  a.body["Cars"] = CarsSection(c.aid);
  a.body["Campaigns"] = CampaignsSection(c.aid);
  // Has to stand before the lines below, which replace most of what it fills in.
  AddFeatureSections(a.body);
  a.body["Achievements"] = AchievementsSection(c.aid);
  a.body["FriendsAwake"] = FriendsAwakeSection(c.aid);
  a.body["Events"] = EventsSection(c.aid);
  a.body["MaratonData"] = MarathonState(c.aid);
  a.body["Quests"] = QuestsSection(c.aid);
  a.body["WeekQuest"] = WeekQuestSection(c.aid);
  a.body["MarketAwake"] = MarketTab(c.aid, "Chest");
  // The player's record in the running tournament.
  a.body["UserData"] = TournamentState(c.aid, CurrentTournament())["UserData"];
  a.body["VideoReward"] = AdsChestSection(c.aid);
  a.body["EnergyChest"] = FuelChestSection(c.aid);
  a.body["AutoRace"] = AutoRaceSection(c.aid);
  a.body["Chests"] = ChestsSection(c.aid);
  return a;
}

Answer GameServer::StaticTable(Call&, const std::string& key) {
  Answer a;
  // The key is known to exist, because Routes makes these routes from the keys that LoadData
  // stored.
  a.body = tables[key];
  return a;
}

Answer GameServer::SetExtra(Call& c) {
  const std::string* extra = c.form.Find("Extra");
  if (!extra) return Error(417, "Extra missing");
  if (extra->size() > kMaxExtra) return Error(417, "Extra too long");
  Json j = Json::parse(*extra, nullptr, false);
  if (!j.is_object()) return Error(417, "Extra is not a JSON object");
  // The record must have exactly the expected keys in the expected order, with an integer first
  // and booleans after it. The size is compared first, which also keeps the index below inside the
  // key array.
  bool wellFormed = j.size() == std::size(kSettingsRecordKeys);
  size_t i = 0;
  for (auto it = j.begin(); wellFormed && it != j.end(); ++it, ++i)
    wellFormed = it.key() == kSettingsRecordKeys[i] && (i == 0 ? it->is_number_integer() : it->is_boolean());
  if (!wellFormed) return Error(417, "Extra is not a settings record");
  // The text is stored as it was sent and not written out anew, so the client gets back the same
  // characters at its next login.
  db.Prepare("UPDATE players SET extra=? WHERE aid=?").Bind(1, *extra).Bind(2, c.aid).Run();
  return Answer{};
}

Answer GameServer::AnalyticEvents(Call& c) {
  const std::string* data = c.form.Find("Data");
  if (!data) return Error(417, "Data missing");
  Json j = Json::parse(*data, nullptr, false);
  if (!j.is_array() || j.empty()) return Error(417, "Data is not an array of events");
  // The whole list is checked before an event is kept, so a bad element does not leave half of its
  // batch in the record.
  for (auto& e : j)
    if (!e.is_object() || e.size() != 2 || !e.contains("EventID") || !e["EventID"].is_string() ||
        !e.contains("TimeStamp") || !e["TimeStamp"].is_number_integer() || e.begin().key() != "EventID")
      return Error(417, "Data holds an event that is not {\"EventID\", \"TimeStamp\"}");
  std::lock_guard lock(statsMutex);
  for (auto& e : j) {
    // At 5000 kept ids the oldest makes room for the new one, so the record holds the latest
    // events and does not grow without end.
    if (analyticEvents.size() >= kMaxKeptEvents) analyticEvents.erase(analyticEvents.begin());
    analyticEvents.push_back(e["EventID"].get<std::string>());
  }
  return Answer{};
}

Answer GameServer::Report(const httplib::Request& req, const Form& form) {
  // The report service's address carries the app number and an access token; the token is
  // only checked for presence here and never logged.
  if (req.get_param_value("id") != "51" || req.get_param_value("token").empty())
    return Error(403, "report without the app number or the access token");
  const std::string* report = form.Find("Report");
  if (!report) return Error(400, "Report missing");
  // Only the listed fields are kept, each cut to 2000 bytes, so neither unknown fields nor a long
  // report fill the memory.
  Json kept = Json::object();
  for (const char* key : {"Bundle", "SDKVerC", "OS", "OSV", "Make", "Model", "GAID", "Report", "Details", "Stars"})
    if (const std::string* v = form.Find(key)) kept[key] = v->substr(0, 2000);
  std::lock_guard lock(statsMutex);
  // The oldest report goes when 200 are held.
  if (reports.size() >= kMaxKeptReports) reports.erase(reports.begin());
  reports.push_back(std::move(kept));
  return Answer{};
}

// Decides what kind of race is asked for, applies that kind's conditions, charges for it and opens
// a missions row, without which RaceFinish refuses the result. A refusal is committed like any
// answer, so the conditions are checked before the charges.
Answer GameServer::RaceStart(Call& c) {
  long long source = 0, level = 0;
  if (!c.form.GetInt("CampaignID", source) || !c.form.GetInt("Level", level))
    return Error(417, "CampaignID and Level required");
  int botCount = 0;
  RaceKind kind = RaceKind::Unknown;
  int map = MapOf(source, level, botCount, kind);
  const bool campaign = kind == RaceKind::Campaign;
  const bool heroic = campaign && level > 1000;
  // The next unfinished stage and those before it are open: with 4 completed, level 5 may be raced
  // and level 6 may not.
  if (kind == RaceKind::Marathon && level > IntOf(MarathonState(c.aid), "Completed") + 1)
    return Error(417, refusal::kLevelLocked);
  if (kind == RaceKind::Event)
    if (std::string why = EventRaceStart(c.aid, source); !why.empty()) return Error(417, why);
  if (kind == RaceKind::Tournament) {
    bool running = false;
    // A tournament has begun at its start second and is over at its end second. The loop looks at
    // the same list the client was given.
    for (auto& t : TournamentGlobal())
      running = running || (IntOf(t, "Id") == TournamentOf(source, level) && IntOf(t, "Startunixtime") <= Now() &&
                            Now() < IntOf(t, "Endunixtime"));
    if (!running) return Error(417, refusal::kTournamentNotRunning);
    // A try is used up only after the tournament is known to be running, so a late request costs
    // nothing.
    if (!TakeTournamentTry(c.aid, TournamentOf(source, level))) return Error(417, refusal::kNoTriesLeft);
  }
  Json heroicData;
  if (campaign) {
    // A level is open when it is the first of its track or the level before it has stars.
    const int64_t first = heroic ? 1001 : 1;
    if (level != first) {
      // A level finished third or worse keeps 0 stars and does not open the one after it. The
      // first level of the normal track is 1 and of the heroic track 1001, so level 1001 does not
      // depend on level 1000.
      auto q = db.Prepare("SELECT stars FROM campaign_levels WHERE aid=? AND comp=? AND level=?");
      q.Bind(1, c.aid).Bind(2, source).Bind(3, level - 1);
      if (!q.Step() || q.Int(0) < 1) return Error(417, refusal::kLevelLocked);
    }
    // A level without a row in the constraint table costs no fuel.
    int64_t cost = 0;
    if (const Json* t = Table("stat_mission_constrain")) {
      std::string key = std::to_string(source) + ":" + std::to_string(level);
      if ((*t)["Data"].is_object() && (*t)["Data"].contains(key)) cost = IntOf((*t)["Data"][key], "Count");
    }
    // Units that fell due since the last request are added first, or a player with enough fuel by
    // now could be refused.
    RecoverFuel(c.aid);
    auto f = db.Prepare("SELECT benz_cur FROM players WHERE aid=?");
    f.Bind(1, c.aid);
    f.Step();
    // Comes before the heroic try is taken, so a player short of fuel loses no try.
    if (f.Int(0) < cost) return Error(417, refusal::kNotEnoughFuel);
    if (heroic) {
      const int64_t maxTries = IntOf(settings["Options"], "CampaignHeroicMaxTries", 5);
      const int64_t midnight = (Now() / 86400 + 1) * 86400;
      // Three steps follow: make the row if it is the first visit, give the tries back if the
      // reset time has passed, then read what is left. The order lets the last query count on
      // finding a row.
      db.Prepare(
            "INSERT OR IGNORE INTO campaign_levels(aid, comp, level, stars, tries_left, buys_today, reset_time)"
            " VALUES(?,?,?,0,?,0,?)")
          .Bind(1, c.aid)
          .Bind(2, source)
          .Bind(3, level)
          .Bind(4, maxTries)
          .Bind(5, midnight)
          .Run();
      db.Prepare(
            "UPDATE campaign_levels SET tries_left=?, buys_today=0, reset_time=? WHERE aid=? AND comp=? AND level=?"
            " AND reset_time<=?")
          .Bind(1, maxTries)
          .Bind(2, midnight)
          .Bind(3, c.aid)
          .Bind(4, source)
          .Bind(5, level)
          .Bind(6, Now())
          .Run();
      auto h = db.Prepare(
          "SELECT tries_left, buys_today, reset_time FROM campaign_levels WHERE aid=? AND comp=? AND level=?");
      h.Bind(1, c.aid).Bind(2, source).Bind(3, level);
      h.Step();
      if (h.Int(0) <= 0) return Error(417, refusal::kNoTriesLeft);
      // The row was read before the try is taken below, hence the minus 1: with 3 left the answer
      // says 2, and so does the database afterwards.
      heroicData = Json{{"TriesLeft", h.Int(0) - 1}, {"BuysToday", h.Int(1)}, {"ResetTime", h.Int(2)}};
      db.Prepare("UPDATE campaign_levels SET tries_left = tries_left - 1 WHERE aid=? AND comp=? AND level=?")
          .Bind(1, c.aid)
          .Bind(2, source)
          .Bind(3, level)
          .Run();
    }
    if (cost > 0) {
      db.Prepare("UPDATE players SET benz_cur = benz_cur - ? WHERE aid=?").Bind(1, cost).Bind(2, c.aid).Run();
      RecoverFuel(c.aid);  // starts the recovery clock when the tank was full
    }
  }
  // The open mission is what connects start and finish. Its map is stored so that the run is later
  // filed under the map that was chosen here; for an unknown race it is 0.
  db.Prepare("INSERT INTO missions(aid, source, level, map_id, started) VALUES(?,?,?,?,?)")
      .Bind(1, c.aid)
      .Bind(2, source)
      .Bind(3, level)
      .Bind(4, map)
      .Bind(5, Now())
      .Run();

  // Opponents are recorded runs on the same map: other players' first, newest first, then the player's own.
  Json bots = Json::array();
  if (map > 0 && botCount > 0) {
    // The comparison yields 0 for other players' runs and 1 for the player's own, so ascending
    // order puts the others first.
    auto q = db.Prepare(
        "SELECT id, car_id, car_level, car_set, car_stars, car_power, time_ms, nickname, country FROM tracks"
        " WHERE map_id=? ORDER BY (aid = ?) ASC, id DESC LIMIT ?");
    q.Bind(1, map).Bind(2, c.aid).Bind(3, botCount);
    // "Fn" is the file name under which HandleContent serves the track: id 12 becomes "t12",
    // fetched as "/t12.gzip".
    while (q.Step())
      bots.push_back(Json{{"ID", q.Int(0)},
                          {"CarPower", q.Int(5)},
                          {"BotInfo",
                           {{"Fn", "t" + std::to_string(q.Int(0))},
                            {"Nickname", q.Text(7)},
                            {"Country", q.Text(8)},
                            {"TimerSec", q.Int(6)}}},
                          {"Car", {{"ID", q.Int(1)}, {"Level", q.Int(2)}, {"Set", q.Int(3)}, {"Stars", q.Int(4)}}}});
  }
  Answer a;
  a.body["CampaignID"] = source;
  a.body["Level"] = level;
  // Taken after the charge, so the client sees the fuel that is left.
  a.body["Energy"] = EnergySection(c.aid);
  if (heroic) a.body["HeroicData"] = heroicData;
  a.body["Bots"] = bots;
  return a;
}

// Settles a race: closes the mission, turns the result into stars, grants loot and updates the
// progress of the race's kind. It then checks for a new level and finally keeps the run as an
// opponent. The loot has to be granted before the level check, because it can contain experience.
Answer GameServer::RaceFinish(Call& c) {
  long long source = 0, level = 0;
  if (!c.form.GetInt("CampaignID", source) || !c.form.GetInt("Level", level))
    return Error(417, "CampaignID and Level required");
  Json result = Json::parse(c.form.Get("Data"), nullptr, false);
  if (!result.is_object()) return Error(417, "Data is not a race result");
  // Picks the latest open mission of this level. Each finish closes one, so a result sent twice
  // under different request ids is refused unless a second race was started.
  auto m = db.Prepare(
      "SELECT id, map_id FROM missions WHERE aid=? AND source=? AND level=? AND finished=0 ORDER BY id DESC LIMIT 1");
  m.Bind(1, c.aid).Bind(2, source).Bind(3, level);
  if (!m.Step()) return Error(417, refusal::kNoRaceStarted);
  const int64_t missionId = m.Int(0);
  int64_t map = m.Int(1);
  // A race whose map was unknown at the start is filed under the map that the client names.
  if (map == 0) map = IntOf(result, "MapID");
  const int64_t carId = IntOf(result, "CarID"), time = IntOf(result, "Time"), place = IntOf(result, "Place", 4),
                fail = IntOf(result, "FailStatus");
  // "0" stands for no recorded track and keeps the run out of the ghosts below.
  const std::string track = StrOf(result, "Track", "0");
  auto car = db.Prepare("SELECT level, set_level, stars, power FROM cars WHERE aid=? AND car_id=? AND stars>0");
  car.Bind(1, c.aid).Bind(2, carId);
  // Comes before the mission is closed, so after this refusal the same race can still be finished
  // with an opened car.
  if (!car.Step()) return Error(417, refusal::kCarNotOwned);
  db.Prepare("UPDATE missions SET finished=1 WHERE id=?").Bind(1, missionId).Run();
  db.Prepare("UPDATE cars SET starts = starts + 1 WHERE aid=? AND car_id=?").Bind(1, c.aid).Bind(2, carId).Run();

  int botCount = 0;
  RaceKind kind = RaceKind::Unknown;
  // Called for the kind alone; the map was fixed when the race started.
  MapOf(source, level, botCount, kind);
  const bool campaign = kind == RaceKind::Campaign;
  // A marathon level is won within its required time (two stars), lost otherwise.
  const int64_t required = kind == RaceKind::Marathon ? MarathonRequiredTime(level) : 0;
  // An unknown stage has a required time that no positive time can meet if it is 0, so both time
  // conditions are needed.
  const bool marathonWin = kind == RaceKind::Marathon && fail == 0 && time > 0 && time <= required;
  // First place earns 2 stars, second 1 and third -1; any other place or a failed race earns 0.
  // The -1 is not zero, so a third place still gets the level's loot below, but it is not above
  // zero and does not pass the level.
  const int64_t stars = kind == RaceKind::Marathon ? (marathonWin ? 2 : 0)
                        : fail != 0                ? 0
                        : place == 1               ? 2
                        : place == 2               ? 1
                        : place == 3               ? -1
                                                   : 0;
  // Doubles the level's loot only; the loot chest and the one-time reward are granted once.
  const int times = c.form.Get("Video") == "1" ? 2 : 1;

  Json loot = nullptr, lootChest = nullptr;
  if (kind == RaceKind::Marathon && marathonWin) {
    if (const Json* t = Table("stat_loot_maraton");
        t && (*t)["Data"].is_object() && (*t)["Data"].contains(std::to_string(level))) {
      const Json& row = (*t)["Data"][std::to_string(level)];
      loot = row.value("Loot", Json(nullptr));
      lootChest = row.value("LootChest", Json(nullptr));
    }
  } else if (stars != 0 && kind != RaceKind::Tournament) {
    if (campaign) {
      // The first row that matches campaign and level is taken.
      if (const Json* t = Table("stat_loot_campaign"); t && (*t)["Data"].is_array())
        for (auto& row : (*t)["Data"])
          if (IntOf(row, "CampaignID") == source && IntOf(row, "Level") == level) {
            loot = row["Loot"];
            break;
          }
    } else if (const Json* t = Table("stat_loot_events"); t && (*t)["Data"].is_array()) {
      for (auto& ev : (*t)["Data"])
        if (IntOf(ev, "ID", -1) == source && ev.contains("Levels") && ev["Levels"].is_array())
          for (auto& lv : ev["Levels"])
            if (IntOf(lv, "ID", -1) == level && lv.contains("Loot") && lv["Loot"].is_object())
              loot = lv["Loot"].value("Percented", Json(nullptr));
    }
  }
  // The multiplied list replaces the original, so the answer shows exactly what was granted.
  // ApplyLoot then gets the factor 1; passing times again would double it twice.
  if (loot.is_array()) {
    Json granted = Json::array();
    for (auto& el : loot) {
      Json e = el;
      e["Count"] = IntOf(el, "Count") * times;
      granted.push_back(e);
    }
    loot = granted;
    ApplyLoot(c.aid, loot, 1);
  }

  Answer a;
  a.body["CampaignID"] = source;
  a.body["Level"] = level;
  a.body["Stars"] = stars;
  a.body["Loot"] = loot;
  a.body["LootChest"] = lootChest;
  if (lootChest.is_array()) ApplyLoot(c.aid, lootChest, 1);
  if (kind == RaceKind::Marathon) {
    // The win is recorded before the state is read, so the answer already contains the new
    // progress.
    if (marathonWin) MarathonLevelWon(c.aid, level);
    a.body["MaratonData"] = MarathonState(c.aid);
  }
  // Called for lost races as well; the stars tell the outcome.
  if (kind == RaceKind::Event) EventRaceWon(c.aid, source, level, stars);
  if (kind == RaceKind::Tournament) {
    // A player has one row for a tournament, and the condition of the update lets only a faster
    // time replace it. After 60000 a time of 61000 changes nothing, while 59000 brings its own car
    // and power with it.
    if (fail == 0 && time > 0)
      db.Prepare(
            "INSERT INTO tournament_results(aid, tournament, time_ms, car_id, car_power) VALUES(?,?,?,?,?)"
            " ON CONFLICT(aid, tournament) DO UPDATE SET time_ms=excluded.time_ms, car_id=excluded.car_id,"
            " car_power=excluded.car_power WHERE excluded.time_ms < tournament_results.time_ms")
          .Bind(1, c.aid)
          .Bind(2, TournamentOf(source, level))
          .Bind(3, time)
          .Bind(4, carId)
          .Bind(5, car.Int(3))
          .Run();
    a.body["Tournament"] = TournamentState(c.aid, TournamentOf(source, level));
  }
  if (campaign) {
    auto q = db.Prepare("SELECT stars FROM campaign_levels WHERE aid=? AND comp=? AND level=?");
    q.Bind(1, c.aid).Bind(2, source).Bind(3, level);
    const bool known = q.Step();
    // -1 marks a level without a row. Since only a higher number is stored below, a first third
    // place leaves the new row at 0.
    const int64_t before = known ? q.Int(0) : -1;
    const int64_t maxTries = IntOf(settings["Options"], "CampaignHeroicMaxTries", 5);
    db.Prepare(
          "INSERT OR IGNORE INTO campaign_levels(aid, comp, level, stars, tries_left, buys_today, reset_time)"
          " VALUES(?,?,?,0,?,0,?)")
        .Bind(1, c.aid)
        .Bind(2, source)
        .Bind(3, level)
        .Bind(4, maxTries)
        .Bind(5, (Now() / 86400 + 1) * 86400)
        .Run();
    // A worse result does not take stars away: a level won with 2 keeps them after a lost race.
    if (stars > before)
      db.Prepare("UPDATE campaign_levels SET stars=? WHERE aid=? AND comp=? AND level=?")
          .Bind(1, stars)
          .Bind(2, c.aid)
          .Bind(3, source)
          .Bind(4, level)
          .Run();
    // Depends on the stars from before this race. Going from 0 to 1 pays the reward, while going
    // from 1 to 2 later improves the record without a second payment.
    if (stars > 0 && before <= 0)  // first pass: the level's one-time reward
      if (const Json* t = Table("stat_loot_campaign_once"); t && (*t)["Data"].is_array())
        for (auto& row : (*t)["Data"])
          if (IntOf(row, "CampaignID") == source && IntOf(row, "Level") == level) ApplyLoot(c.aid, row["Loot"], 1);
    auto h =
        db.Prepare("SELECT tries_left, buys_today, reset_time FROM campaign_levels WHERE aid=? AND comp=? AND level=?");
    h.Bind(1, c.aid).Bind(2, source).Bind(3, level);
    // The row exists by now, because the insert above makes it when it is missing.
    h.Step();
    a.body["HeroicData"] = Json{{"TriesLeft", h.Int(0)}, {"BuysToday", h.Int(1)}, {"ResetTime", h.Int(2)}};
  }
  CheckLevelUp(c.aid);
  if (Json reached = CountAchievements(c.aid, fail == 0 && place == 1); !reached.empty()) a.body["Ach"] = reached;

  // Keep the run as a ghost for later races on this map.
  if (fail == 0 && track != "0" && time > 0 && map > 0) {
    // A bad track is logged and left out, but the race still counts; the loot and the stars have
    // been settled already.
    if (track.size() > kMaxTrack || !IsBase64(track)) {
      LogLine("finish of player " + std::to_string(c.aid) + ": track is not Base64 or too long; not stored", true);
    } else {
      // Name and country are copied into the run, so a ghost keeps the name its driver had at the
      // time.
      auto p = db.Prepare("SELECT nickname, country FROM players WHERE aid=?");
      p.Bind(1, c.aid);
      p.Step();
      db.Prepare(
            "INSERT INTO tracks(aid, map_id, car_id, car_level, car_set, car_stars, car_power, time_ms, place,"
            " nickname, country, track, created) VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?)")
          .Bind(1, c.aid)
          .Bind(2, map)
          .Bind(3, carId)
          .Bind(4, car.Int(0))
          .Bind(5, car.Int(1))
          .Bind(6, car.Int(2))
          .Bind(7, car.Int(3))
          .Bind(8, time)
          .Bind(9, place)
          .Bind(10, p.Text(0))
          .Bind(11, p.Text(1))
          .Bind(12, track)
          .Bind(13, Now())
          .Run();
    }
  }
  return a;
}

// Lists what waits for the player and grants nothing. A reward appears in each answer until
// RewardConfirm marks it, so a lost answer loses no reward.
Answer GameServer::Ping(Call& c) {
  Json rewards = Json::array();
  auto q = db.Prepare("SELECT id, type, loot, info FROM rewards WHERE aid=? AND confirmed=0 ORDER BY id");
  q.Bind(1, c.aid);
  while (q.Step()) {
    // Stored text that does not parse becomes an empty loot list or a null info, and the rest of
    // the list is still delivered.
    Json loot = Json::parse(q.Text(2), nullptr, false), info = Json::parse(q.Text(3), nullptr, false);
    rewards.push_back(Json{{"Type", q.Text(1)},
                           {"LootID", q.Int(0)},
                           {"Loot", loot.is_array() ? loot : Json::array()},
                           {"Info", info.is_discarded() ? Json(nullptr) : info}});
  }
  Answer a;
  a.body["Rewards"] = rewards;
  a.body["Mail"] = MailList(c.aid);
  a.body["FriendsAwake"] = FriendsAwakeSection(c.aid);
  return a;
}

Answer GameServer::RewardConfirm(Call& c) {
  long long id = 0;
  if (!c.form.GetInt("LootID", id)) return Error(417, "LootID required");
  // The player is part of the condition, so nobody can collect another's reward, and confirmed=0
  // makes a second confirmation fail.
  auto q = db.Prepare("SELECT loot FROM rewards WHERE id=? AND aid=? AND confirmed=0");
  q.Bind(1, id).Bind(2, c.aid);
  if (!q.Step()) return Error(417, refusal::kNoSuchReward);
  Json loot = Json::parse(q.Text(0), nullptr, false);
  // Marking and paying happen in one transaction: a failure in ApplyLoot undoes the mark as well,
  // and the reward can be confirmed again.
  db.Prepare("UPDATE rewards SET confirmed=1 WHERE id=?").Bind(1, id).Run();
  ApplyLoot(c.aid, loot, 1);
  return Answer{};
}

Answer GameServer::MissionRating(Call& c) {
  long long source = 0, level = 0;
  if (!c.form.GetInt("CampaignID", source) || !c.form.GetInt("Level", level))
    return Error(417, "CampaignID and Level required");
  int botCount = 0;
  RaceKind kind = RaceKind::Unknown;
  int map = MapOf(source, level, botCount, kind);
  // A live server ranks a map from many players' runs: here the runs it holds on that map and
  // the seeded players' best times there, so that a level's rank table spreads its rivals
  // between a real fastest and slowest time even on a fresh stand-in.
  std::vector<int64_t> times;
  // For an unknown race the map is 0. RaceFinish stores no run without a map, so the list is then
  // empty.
  auto q = db.Prepare("SELECT time_ms FROM tracks WHERE map_id=? ORDER BY time_ms ASC LIMIT ?");
  q.Bind(1, map).Bind(2, static_cast<int64_t>(kRatingRows));
  while (q.Step()) times.push_back(q.Int(0));
  if (map > 0)
    for (const Json& p : friendsSeed["Players"])
      if (p.is_object() && p.contains("BestTimes") && p["BestTimes"].is_object())
        if (int64_t t = IntOf(p["BestTimes"], std::to_string(map).c_str()); t > 0) times.push_back(t);
  // The two sources are each in their own order, so the merged list is sorted again before it is
  // cut. Taking only the 50 fastest runs from the database loses nothing, as a slower one could
  // not be among the first 50 here.
  std::sort(times.begin(), times.end());
  if (times.size() > kRatingRows) times.resize(kRatingRows);
  Json data = Json::array();
  for (int64_t t : times) data.push_back(Json{{"T", t}});
  Answer a;
  a.body["Data"] = data;
  return a;
}

// ---------------------------------------------------------------- star-up and market

Json GameServer::CarObject(int64_t aid, int64_t carId) {
  for (auto& car : CarsSection(aid))
    if (IntOf(car, "ID", -1) == carId) return car;
  // Null when the player has no row for the car, which puts a null "Car" in an answer and does not
  // fail.
  return nullptr;
}

// The row index is the number of stars the car has now: a car with 2 stars pays row 2 for its
// third. Elements of kind 1 are shards and those of kind 2 silver, as in ApplyLoot; one that is
// missing costs 0. False means there is no such row.
bool StarPrice(const Json* table, int64_t stars, int64_t& shards, int64_t& silver) {
  if (!table || !(*table)["Data"].is_array() || stars < 0 || stars >= static_cast<int64_t>((*table)["Data"].size()))
    return false;
  shards = silver = 0;
  for (auto& el : (*table)["Data"][static_cast<size_t>(stars)]) {
    if (IntOf(el, "ID", -1) == 1) shards = IntOf(el, "Count");
    if (IntOf(el, "ID", -1) == 2) silver = IntOf(el, "Count");
  }
  return true;
}

// Raises a car's stars by one for the shards and silver of its star-price row. A refusal is a
// 200 answer with "error" and changes nothing.
Answer GameServer::StarsUp(Call& c) {
  long long carId = 0;
  if (!c.form.GetInt("CarID", carId)) return Error(417, "CarID required");
  auto car = db.Prepare("SELECT stars, shards FROM cars WHERE aid=? AND car_id=? AND stars>0");
  car.Bind(1, c.aid).Bind(2, carId);
  Answer a;
  // A car without stars is not opened yet, and the same request then opens it, under OpenCar's own
  // conditions.
  if (!car.Step()) return OpenCar(c.aid, carId);
  const int64_t stars = car.Int(0), have = car.Int(1);
  int64_t shards = 0, silver = 0;
  const int64_t maxStars = settings.value("MaxStars", 6);
  if (stars >= maxStars || !StarPrice(Table("stat_car_stars"), stars, shards, silver)) {
    a.body["error"] = "no more stars";
    return a;
  }
  const int64_t playerSilver = IntOf(ResourcesSection(c.aid), "Silver");
  // Both prices are checked before either is taken, so a refusal leaves shards and silver
  // untouched.
  if (have < shards || playerSilver < silver) {
    a.body["error"] = "not enough shards or silver";
    return a;
  }
  db.Prepare("UPDATE cars SET stars = stars + 1, shards = shards - ? WHERE aid=? AND car_id=?")
      .Bind(1, shards)
      .Bind(2, c.aid)
      .Bind(3, carId)
      .Run();
  db.Prepare("UPDATE players SET silver = silver - ? WHERE aid=?").Bind(1, silver).Bind(2, c.aid).Run();
  // Follows the payment and precedes CarObject and PlayerPower, which read the raised values back
  // for the answer.
  RaiseCar(c.aid, carId, 30, 25);
  a.body["Car"] = CarObject(c.aid, carId);
  a.body["Silver"] = playerSilver - silver;
  a.body["Power"] = PlayerPower(c.aid);
  return a;
}

// ---------------------------------------------------------------- the workshop's upgrades

int64_t GameServer::PlayerPower(int64_t aid) {
  // The same sum as in MainSection, so the power shown after an upgrade agrees with the one shown
  // at the next login.
  auto p = db.Prepare("SELECT COALESCE(SUM(power),0) FROM cars WHERE aid=? AND stars>0");
  p.Bind(1, aid);
  p.Step();
  return p.Int(0);
}

// Raises the six bonuses by one step each and the power by another. A missing bonus counts as 0
// and each ends at 1000 at most: [990, 5] raised by 30 becomes [1000, 35, 30, 30, 30, 30]. The
// power has no such limit. Callers check and charge first.
void GameServer::RaiseCar(int64_t aid, int64_t carId, int64_t bonusStep, int64_t powerStep) {
  Json bonus = Json::array();
  for (auto& car : CarsSection(aid))
    if (IntOf(car, "ID", -1) == carId) bonus = car["Bonus"];
  Json raised = Json::array();
  for (size_t i = 0; i < 6; ++i) {
    const int64_t was = i < bonus.size() && bonus[i].is_number_integer() ? bonus[i].get<int64_t>() : 0;
    raised.push_back(std::min<int64_t>(1000, was + bonusStep));
  }
  db.Prepare("UPDATE cars SET bonus=?, power = power + ? WHERE aid=? AND car_id=?")
      .Bind(1, raised.dump())
      .Bind(2, powerStep)
      .Bind(3, aid)
      .Bind(4, carId)
      .Run();
}

// Goes through two tables: the car's row gives its craft id, and that id with set and slot gives
// the list of ingredients. Several cars can share one craft id. On false, out is left as it was.
bool GameServer::PartRecipe(int64_t carId, int64_t set, int64_t slot, std::vector<std::pair<int64_t, int64_t>>& out) {
  int64_t craftId = -1;
  if (const Json* t = Table("stat_cars"); t && (*t)["Cars"].is_array())
    for (auto& row : (*t)["Cars"])
      if (IntOf(row, "ID", -1) == carId) craftId = IntOf(row, "CraftId", -1);
  const Json* t = Table("stat_car_craft");
  if (craftId < 0 || !t || !(*t)["Data"].is_array()) return false;
  for (auto& row : (*t)["Data"])
    if (IntOf(row, "CraftID", -1) == craftId && IntOf(row, "SetLevel", -1) == set &&
        IntOf(row, "LootSlot", -1) == slot) {
      // A row without ingredients is still a recipe: the list is empty, the result is true and the
      // part costs nothing.
      out.clear();
      if (row.contains("Loot") && row["Loot"].is_array())
        for (auto& el : row["Loot"]) out.emplace_back(IntOf(el, "SubID"), IntOf(el, "Count"));
      return true;
    }
  return false;
}

namespace {
// The silver of a price-table row (rows of [{"ID": 2, "Count": n}]); false past the table.
bool SilverRow(const Json* table, int64_t row, int64_t& silver) {
  // The bounds are checked before the index is used, because reading an array past its end is not
  // allowed. A row without a silver element has the price 0.
  if (!table || !(*table)["Data"].is_array() || row < 0 || row >= static_cast<int64_t>((*table)["Data"].size()))
    return false;
  silver = 0;
  for (auto& el : (*table)["Data"][static_cast<size_t>(row)])
    if (IntOf(el, "ID", -1) == 2) silver = IntOf(el, "Count");
  return true;
}
}  // namespace

// Raises an owned car to "CarLevelTo" for the silver of the level-price rows it passes; the level
// stays within the player's level and 80. A refusal is a 200 answer with "error".
Answer GameServer::LevelUp(Call& c) {
  long long carId = 0, to = 0;
  if (!c.form.GetInt("CarID", carId) || !c.form.GetInt("CarLevelTo", to))
    return Error(417, "CarID and CarLevelTo required");
  auto car = db.Prepare("SELECT level FROM cars WHERE aid=? AND car_id=? AND stars>0");
  car.Bind(1, c.aid).Bind(2, carId);
  Answer a;
  if (!car.Step()) {
    a.body["error"] = "car is not opened";
    return a;
  }
  const int64_t level = car.Int(0);
  auto player = db.Prepare("SELECT level, silver FROM players WHERE aid=?");
  player.Bind(1, c.aid);
  player.Step();
  const int64_t userLevel = player.Int(0), have = player.Int(1);
  // The target must lie above the present level and not above the player's level or 80, whichever
  // is lower. A player of level 12 can bring a car to 12.
  if (to <= level || to > std::min<int64_t>(userLevel, 80)) {
    a.body["error"] = "level out of range";
    return a;
  }
  int64_t price = 0;
  // Going from 3 to 5 adds rows 3 and 4: each row is the price of leaving its level. One missing
  // row refuses the whole raise, since nothing has been taken yet.
  for (int64_t l = level; l < to; ++l) {
    int64_t row = 0;
    if (!SilverRow(Table("stat_car_levelup"), l, row)) {
      a.body["error"] = "no price for that level";
      return a;
    }
    price += row;
  }
  if (have < price) {
    a.body["error"] = "not enough silver";
    return a;
  }
  db.Prepare("UPDATE cars SET level=? WHERE aid=? AND car_id=?")
      .Bind(1, static_cast<int64_t>(to))
      .Bind(2, c.aid)
      .Bind(3, carId)
      .Run();
  db.Prepare("UPDATE players SET silver = silver - ? WHERE aid=?").Bind(1, price).Bind(2, c.aid).Run();
  // Scaled by the number of levels: two levels at once give bonus 20 and power 10, the same as two
  // single raises.
  RaiseCar(c.aid, carId, 10 * (to - level), 5 * (to - level));
  a.body["Car"] = CarObject(c.aid, carId);
  // Computed from the balance read above. Nothing else can have changed it, as dbMutex is held
  // during the request.
  a.body["Silver"] = have - price;
  a.body["Power"] = PlayerPower(c.aid);
  return a;
}

// Builds every missing part of an owned car from the player's ingredients, takes the silver of
// its set-price row and raises the set level; all six slots start empty again at the new set.
Answer GameServer::SetFullUp(Call& c) {
  long long carId = 0;
  if (!c.form.GetInt("CarID", carId)) return Error(417, "CarID required");
  auto car = db.Prepare("SELECT set_level, slot_mask FROM cars WHERE aid=? AND car_id=? AND stars>0");
  car.Bind(1, c.aid).Bind(2, carId);
  Answer a;
  if (!car.Step()) {
    a.body["error"] = "car is not opened";
    return a;
  }
  const int64_t set = car.Int(0), mask = car.Int(1);
  int64_t silver = 0;
  // 9 is the highest set, so a car there is refused before its price is looked up.
  if (set >= 9 || !SilverRow(Table("stat_car_set_levelup"), set, silver)) {
    a.body["error"] = "no further set";
    return a;
  }
  // Adds up the needs of all missing parts first. If two parts take 3 and 4 of the same
  // ingredient, the player must have 7; checking each part alone would accept 4.
  std::map<int64_t, int64_t> need;
  for (int64_t slot = 1; slot <= 6; ++slot) {
    // Bit 0 stands for slot 1. A mask of 5 means slots 1 and 3 are built, so only the other four
    // are paid for.
    if (mask & (1 << (slot - 1))) continue;
    std::vector<std::pair<int64_t, int64_t>> recipe;
    if (!PartRecipe(carId, set, slot, recipe)) {
      a.body["error"] = "a part cannot be built";
      return a;
    }
    for (auto& [id, count] : recipe) need[id] += count;
  }
  // A first pass that only checks. Taking the ingredients waits until the silver is known to
  // suffice too, because a refusal does not roll back.
  for (auto& [id, count] : need) {
    auto q = db.Prepare("SELECT count FROM ingredients WHERE aid=? AND id=?");
    q.Bind(1, c.aid).Bind(2, id);
    if (!q.Step() || q.Int(0) < count) {
      a.body["error"] = "not enough ingredients";
      return a;
    }
  }
  const int64_t have = IntOf(ResourcesSection(c.aid), "Silver");
  if (have < silver) {
    a.body["error"] = "not enough silver";
    return a;
  }
  for (auto& [id, count] : need)
    db.Prepare("UPDATE ingredients SET count = count - ? WHERE aid=? AND id=?")
        .Bind(1, count)
        .Bind(2, c.aid)
        .Bind(3, id)
        .Run();
  db.Prepare("UPDATE players SET silver = silver - ? WHERE aid=?").Bind(1, silver).Bind(2, c.aid).Run();
  // The slots are emptied in the same statement that raises the set, so no row shows the new set
  // with the old parts.
  db.Prepare("UPDATE cars SET set_level = set_level + 1, slot_mask = 0 WHERE aid=? AND car_id=?")
      .Bind(1, c.aid)
      .Bind(2, carId)
      .Run();
  RaiseCar(c.aid, carId, 50, 40);
  a.body["Car"] = CarObject(c.aid, carId);
  a.body["Silver"] = have - silver;
  a.body["Power"] = PlayerPower(c.aid);
  return a;
}

// Builds one part of an owned car from the player's ingredients.
Answer GameServer::SlotFill(Call& c) {
  long long carId = 0, slot = 0;
  if (!c.form.GetInt("CarID", carId) || !c.form.GetInt("Slot", slot)) return Error(417, "CarID and Slot required");
  Answer a;
  // Checked before the slot is used as a shift count, which must not be negative or too large.
  if (slot < 1 || slot > 6) {
    a.body["error"] = "no such slot";
    return a;
  }
  auto car = db.Prepare("SELECT set_level, slot_mask FROM cars WHERE aid=? AND car_id=? AND stars>0");
  car.Bind(1, c.aid).Bind(2, carId);
  if (!car.Step()) {
    a.body["error"] = "car is not opened";
    return a;
  }
  const int64_t set = car.Int(0), mask = car.Int(1);
  std::vector<std::pair<int64_t, int64_t>> recipe;
  // A part already built is refused like one without a recipe, so it cannot be paid for twice.
  if ((mask & (1 << (slot - 1))) || !PartRecipe(carId, set, slot, recipe)) {
    a.body["error"] = "the part cannot be built";
    return a;
  }
  for (auto& [id, count] : recipe) {
    auto q = db.Prepare("SELECT count FROM ingredients WHERE aid=? AND id=?");
    q.Bind(1, c.aid).Bind(2, id);
    if (!q.Step() || q.Int(0) < count) {
      a.body["error"] = "not enough ingredients";
      return a;
    }
  }
  // Runs only after the loop above has found the ingredients, so a refusal leaves them untouched.
  for (auto& [id, count] : recipe)
    db.Prepare("UPDATE ingredients SET count = count - ? WHERE aid=? AND id=?")
        .Bind(1, count)
        .Bind(2, c.aid)
        .Bind(3, id)
        .Run();
  // Sets one bit and keeps the others: slot 3 is 1 << 2 = 4, and a mask of 1 becomes 5.
  db.Prepare("UPDATE cars SET slot_mask = slot_mask | ? WHERE aid=? AND car_id=?")
      .Bind(1, static_cast<int64_t>(1 << (slot - 1)))
      .Bind(2, c.aid)
      .Bind(3, carId)
      .Run();
  // The bonus step is 0, so a built part raises the power alone.
  RaiseCar(c.aid, carId, 0, 15);
  a.body["Car"] = CarObject(c.aid, carId);
  a.body["Power"] = PlayerPower(c.aid);
  return a;
}

// Equips skin "SkinUqID" (0: the default) on an owned car.
Answer GameServer::SetSkin(Call& c) {
  long long carId = 0, skin = 0;
  if (!c.form.GetInt("CarID", carId) || !c.form.GetInt("SkinUqID", skin))
    return Error(417, "CarID and SkinUqID required");
  Answer a;
  auto car = db.Prepare("SELECT 1 FROM cars WHERE aid=? AND car_id=? AND stars>0");
  car.Bind(1, c.aid).Bind(2, carId);
  if (!car.Step() || skin < 0) {
    a.body["error"] = "car is not opened";
    return a;
  }
  // Ownership is asked for this car and skin together, so a skin of another car is not enough.
  if (!OwnsSkin(c.aid, carId, skin)) {
    a.body["error"] = "skin is not owned";
    return a;
  }
  db.Prepare("UPDATE cars SET skin=? WHERE aid=? AND car_id=?")
      .Bind(1, static_cast<int64_t>(skin))
      .Bind(2, c.aid)
      .Bind(3, carId)
      .Run();
  // Reads the row back and passes on two of its members, the ones this request concerns.
  const Json full = CarObject(c.aid, carId);
  a.body["Car"] = Json{{"ID", full["ID"]}, {"SkinUqID", full["SkinUqID"]}};
  return a;
}

// The market's star products "STARS<n>:<car id>": for the gold price of star n they give the
// shards the car still lacks for its next star-up. A refusal is a 200 answer with "error".
Answer GameServer::MarketBuy(Call& c) {
  const std::string id = c.form.Get("MarketID");
  // The market's own offers; the lose screen's star offers ("STARS<star>:<car>") are priced here.
  if (id.rfind("STARS", 0) != 0) return MarketListBuy(c);
  long long count = 1;
  // A missing, unreadable or non-positive count is taken as 1, so the price below cannot become
  // zero or negative through it.
  if (!c.form.GetInt("Count", count) || count < 1) count = 1;
  Answer a;
  long long star = 0, carId = 0;
  char tail = 0;
  // The extra character catches trailing text: "STARS3:12" fills two values and passes, while
  // "STARS3:12x" fills three and is refused.
  if (std::sscanf(id.c_str(), "STARS%lld:%lld%c", &star, &carId, &tail) != 2) {
    a.body["error"] = "no such product";
    return a;
  }
  const Json prices = settings.value("FastStarGold", Json::array());
  // The price list starts with star 1 at index 0, hence the minus 1 here and below.
  if (star < 1 || star > static_cast<long long>(prices.size()) ||
      !prices[static_cast<size_t>(star - 1)].is_number_integer()) {
    a.body["error"] = "no such product";
    return a;
  }
  const int64_t price = prices[static_cast<size_t>(star - 1)].get<int64_t>() * count;
  auto car = db.Prepare("SELECT stars, shards FROM cars WHERE aid=? AND car_id=? AND stars>0");
  car.Bind(1, c.aid).Bind(2, carId);
  // The product must be for the car's next star: a car with 2 stars accepts star 3 and no other.
  if (!car.Step() || car.Int(0) + 1 != star) {
    a.body["error"] = "the product does not fit the car";
    return a;
  }
  const int64_t have = car.Int(1);
  const int64_t gold = IntOf(ResourcesSection(c.aid), "Gold");
  int64_t shards = 0, silver = 0;
  // The row star - 1 equals the car's present stars, so it is the very row that StarsUp will
  // charge afterwards.
  if (gold < price || !StarPrice(Table("stat_car_stars"), star - 1, shards, silver)) {
    a.body["error"] = "not enough gold";
    return a;
  }
  db.Prepare("UPDATE players SET gold = gold - ? WHERE aid=?").Bind(1, price).Bind(2, c.aid).Run();
  Json loot = Json::array();
  // Only the shortfall is given: with 40 needed and 15 in hand the player gets 25. The star itself
  // is raised by a separate StarsUp request, which also takes the silver.
  if (shards > have) loot.push_back(Json{{"ID", 1}, {"SubID", carId}, {"Count", shards - have}});
  ApplyLoot(c.aid, loot, 1);
  a.body["Loot"] = loot;
  a.body["Options"] = Json{{"Disabled", 0}};
  return a;
}

}  // namespace devserver
