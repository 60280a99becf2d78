/*
 * Sets up a player, drives the game binary with a text script and reads back what the run left
 * behind. MakePlayer comes first: it writes the device store under dir/data and posts the preset
 * to the server. RunGame with the same dir then starts the game on that store and server, and
 * returns its exit code and state report. The script builders return fragments that are joined end
 * to end, each starting on the screen where the one before it stopped. The remaining helpers
 * question the server over HTTP or read files.
 */
#include "support/e2e/GameRun.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "core/TutorialBase.h"
#include "engine/core/Json.h"
#include "engine/io/Prefs.h"
#include "engine/render/ImageAssets.h"

namespace fs = std::filesystem;

namespace testsupport {

std::string ReadTextFile(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// With exceptions switched off, a missing, empty or broken file gives a discarded value instead of
// throwing out of the test.
engine::Json ReadJsonFile(const fs::path& file) { return engine::Json::parse(ReadTextFile(file), nullptr, false); }

int QuestProgress(const engine::Json& state, int id) {
  // The keys are checked first because operator[] on a const object needs the key to exist. A
  // discarded report contains nothing, so it ends here with -1 as well.
  if (!state.contains("quests") || !state["quests"].contains("list")) return -1;
  for (const engine::Json& q : state["quests"]["list"])
    if (q.value("id", 0) == id) return q.value("progress", -1);
  return -1;
}

GameRun RunGame(const DevServerProcess& server, const fs::path& dir, const std::string& script, int frames,
                double frameSeconds, const std::string& locale, const std::string& extraArgs) {
  fs::path scriptFile = dir / "script.txt";
  std::ofstream(scriptFile) << script;
  fs::path stateFile = dir / "state.json";
  // The folder may hold the report of an earlier run; without this, a game that died before
  // writing its own would seem to have reported that old state.
  fs::remove(stateFile);
  // The system language is read from these, first set first; only LANG is given.
  std::string cmd = "env -u LANGUAGE -u LC_ALL -u LC_MESSAGES LANG=" + locale + " " + std::string(RACING_BIN_DIR) +
                    "/racing --headless --fixed-dt " + std::to_string(frameSeconds) + " --frames " +
                    std::to_string(frames) + " --data-dir " + (dir / "data").string() + " --server " + server.Url() +
                    " --script " + scriptFile.string() + " --state " + stateFile.string() + " " + extraArgs +
                    " --log >" + (dir / "game.log").string() + " 2>&1";
  GameRun run;
  int rc = std::system(cmd.c_str());
  // system() returns a wait status, not the exit code, so it has to be unpacked. A command that
  // could not be started or was ended by a signal leaves -1.
  run.exitCode = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  run.state = ReadJsonFile(stateFile);
  return run;
}

const char* const kLobbyRaceScript = RACING_LOBBY_RACE RACING_BACK_TO_LOBBY;

std::string StandInNickname(const std::string& chosen, int aid) {
  char suffix[8];
  // Account 1234 gives "_234" and account 7 gives "_007": the last three digits, padded with
  // zeros.
  std::snprintf(suffix, sizeof suffix, "_%03d", aid % 1000);
  return chosen + suffix;
}

bool Control(const DevServerProcess& server, const engine::Json& body) {
  httplib::Client http("127.0.0.1", server.Port());
  auto r = http.Post("/__control", body.dump(), "application/json");
  // The result is empty when no answer came at all, so it is tested before its status or body is
  // touched.
  if (!r || r->status != 200) {
    ADD_FAILURE() << "control refused: " << body.dump() << " -> " << (r ? r->body : std::string("no answer"));
    return false;
  }
  return true;
}

engine::Json Requests(const DevServerProcess& server) {
  engine::Json control = ServerControl(server);
  return control.contains("requests") ? control["requests"] : engine::Json::object();
}

bool Screenshot::Read(const fs::path& file) { return engine::ImageAssets::ReadRgba(file, width, height, rgba); }

Pixel Screenshot::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return {-1, -1, -1};
  // Four bytes a pixel, rows from the top: in a picture 1280 wide, x 10 on row 2 starts at (2 *
  // 1280 + 10) * 4 = 10280. The alpha byte is left out of the result.
  const size_t i = (static_cast<size_t>(y) * width + x) * 4;
  return {rgba[i], rgba[i + 1], rgba[i + 2]};
}

engine::Json ServerControl(const DevServerProcess& server) {
  httplib::Client http("127.0.0.1", server.Port());
  auto r = http.Get("/__control");
  if (!r) return engine::Json::object();
  engine::Json j = engine::Json::parse(r->body, nullptr, false);
  // Callers such as Requests look keys up straight away, so a body that is not a JSON object is
  // turned into an empty one.
  return j.is_object() ? j : engine::Json::object();
}

std::string StoredSettings(const DevServerProcess& server, const std::string& clientId) {
  // The login hands the stored record back; a second login of the same id changes nothing else.
  httplib::Client http("127.0.0.1", server.Port());
  auto init = http.Post(
      "/user/init?apk=123",
      httplib::MultipartFormDataItems{{"Gaid", clientId, "", ""}, {"LT", "x", "", ""}, {"Data", "{}", "", ""}});
  if (!init || init->status != 200) return {};
  engine::Json j = engine::Json::parse(init->body, nullptr, false);
  // A missing or non-text record gives the same empty string as a refused login; callers cannot
  // tell them apart.
  return j.is_object() && j.contains("extra") && j["extra"].is_string() ? j["extra"].get<std::string>() : std::string();
}

namespace {

// Builds the server's half of a preset. An unset optional leaves its key out altogether, while the
// tutorial, story and language settings are sent every time. The tutorial stage and the part
// tutorials seen are absent because MakePlayer writes them to the device store.
engine::Json PresetJson(const PlayerPreset& p) {
  engine::Json j = {
      {"gaid", p.clientId}, {"tutorialDone", p.tutorialDone}, {"storyDone", p.storyDone}, {"language", p.language}};
  auto put = [&](const char* key, const std::optional<int>& v) {
    if (v) j[key] = *v;
  };
  put("campaignLevel", p.campaignLevel);
  put("stars", p.stars);
  put("level", p.level);
  put("silver", p.silver);
  put("gold", p.gold);
  put("fuel", p.fuel);
  put("powder", p.powder);
  if (p.events) j["events"] = *p.events;
  if (p.marathon) j["marathon"] = *p.marathon;
  if (p.quests) j["quests"] = *p.quests;
  if (p.weekQuest) j["weekQuest"] = *p.weekQuest;
  // An empty list differs from an unset one: it sends an empty array, where unset sends no key.
  if (p.cars) {
    j["cars"] = engine::Json::array();
    for (const PresetCar& c : *p.cars)
      j["cars"].push_back({{"ID", c.id},
                           {"Level", c.level},
                           {"Stars", c.stars},
                           {"Set", c.set},
                           {"Shards", c.shards},
                           {"Power", c.power},
                           {"SlotMask", c.slotMask},
                           {"Bonus", c.bonus}});
  }
  if (p.ingredients) {
    j["ingredients"] = engine::Json::array();
    for (auto [id, count] : *p.ingredients) j["ingredients"].push_back({{"ID", id}, {"Count", count}});
  }
  return j;
}

}  // namespace

std::string ScriptLines(const std::vector<std::string>& lines) {
  std::string s;
  // The last line ends in a newline too, so another fragment can be appended directly.
  for (const auto& l : lines) s += l + "\n";
  return s;
}

std::string Shot(const fs::path& file) { return "screenshot " + file.string() + "\n"; }

// The three commands run in order: the arrow must first stand on the target, then the control gets
// 5 seconds to become tappable, and only then is it tapped. The seconds argument limits just the
// first wait.
std::string TapUnderArrow(const std::string& target, int seconds) {
  return "waitstate tutorial.arrowTarget " + target + " " + std::to_string(seconds) + "\nwaittappable " + target +
         " 5\ntap " + target + "\n";
}

PlayerPreset FirstRunPlayer(int lastStageDone, int campaignLevel) {
  PlayerPreset p;
  p.tutorialDone = false;
  p.storyDone = false;
  p.language = 1;
  p.tutorialStage = lastStageDone;
  p.campaignLevel = campaignLevel;
  return p;
}

PlayerPreset MarathonPlayer() {
  PlayerPreset p{.campaignLevel = 25, .cars = std::vector<PresetCar>{{.id = 1}, {.id = 2}, {.id = 3}}};
  p.marathon = engine::Json{{"Completed", 2}, {"ResetIn", 3600}};
  return p;
}

std::string LobbyToMarathon() {
  return "waittappable Lobby/Tabs/GameTab 30\ntap Lobby/Tabs/GameTab\nwait 0.5\n"
         "tap Lobby/Pages/Game/MarathonButton\nwaitactive Marathon/Ladder 10\nwait 1\n";
}

// Needs the ladder on screen, where LobbyToMarathon ends.
std::string MarathonToLineUp() {
  return "tap Marathon/StartButton\nwaittappable SelectCar/StartButton 10\nwait 0.5\ntap SelectCar/StartButton\n"
         "waittappable MarathoneCanv(Clone)/Panel/StartButton 30\n";
}

// Goes on from MarathonToLineUp, so it starts from the ladder as well. It stops once the Take
// button can be tapped; taking the reward is left to the caller.
std::string RaceMarathonLevel() {
  return MarathonToLineUp() +
         "tap MarathoneCanv(Clone)/Panel/StartButton\nhold gas 75\n"
         "waittappable MarathoneCanv(Clone)/Panel/Second/NextButton 60\n"
         "tap MarathoneCanv(Clone)/Panel/Second/NextButton\nwaittappable WinReward/Panel/TakeButton 30\n";
}

std::string LobbyToInstantRace() {
  return "waittappable Lobby/CampaignButton 30\ntap Lobby/CampaignButton\n"
         "waittappable Compaingns/Path/Scroll/Level0/Bg 10\ntap Compaingns/Path/Scroll/Level0/Bg\n"
         "waittappable SelectCar/InstantlyButton 10\ntap SelectCar/InstantlyButton\n";
}

// Does the same as RACING_LINEUP_RACE after first tapping the select-car start button.
std::string WinCampaignRace() {
  return "waittappable SelectCar/StartButton 5\ntap SelectCar/StartButton\n"
         "waittappable CompaignPrepareStartCanv(Clone)/Panel/StartButton 30\n"
         "tap CompaignPrepareStartCanv(Clone)/Panel/StartButton\nhold gas 75\n"
         "waittappable CompaignRaceFinishCanv(Clone)/Panel/Second/NextButton 30\n"
         "tap CompaignRaceFinishCanv(Clone)/Panel/Second/NextButton\n";
}

// The device store and the preset carry the same client id, which ties the game's login to the
// player made on the server. The store is filled and closed again before the server is asked, so a
// refused preset still leaves the device's half written.
bool MakePlayer(const DevServerProcess& server, const fs::path& dir, const PlayerPreset& preset, int* aid) {
  if (!engine::Prefs::Open(dir / "data")) {
    ADD_FAILURE() << "cannot open the device store in " << dir;
    return false;
  }
  engine::Prefs::SetInt("TermsOfUse", 1);
  engine::Prefs::SetString("DesktopClientId", preset.clientId);
  // The tutorial's progress is the device's, not the server's.
  if (preset.tutorialStage) engine::Prefs::SetInt(kTutorialStagesKey, *preset.tutorialStage);
  static const std::vector<std::string> kPartTutorialKeys = {
      "shop_marathonetab_part_tutor", "quest_part_tutor",       "friend_part_tutor", "lobby_hero_part_tutor",
      "marathone_part_tutor",         "newopenhero_part_tutor", "heroic_part_tutor", "tournament_part_tutor"};
  // Unset marks all the keys above as seen; a given list replaces them, so an empty list marks
  // none.
  for (const std::string& key : preset.partTutorialsSeen.value_or(kPartTutorialKeys)) engine::Prefs::SetInt(key, 1);
  engine::Prefs::Close();

  httplib::Client http("127.0.0.1", server.Port());
  const engine::Json body = {{"preset", PresetJson(preset)}};
  auto r = http.Post("/__control", body.dump(), "application/json");
  engine::Json answer = r ? engine::Json::parse(r->body, nullptr, false) : engine::Json();
  // A 200 answer alone is not enough: without a "preset" object in it the player counts as
  // refused.
  if (!r || r->status != 200 || !answer.is_object() || !answer.contains("preset")) {
    ADD_FAILURE() << "preset refused: " << body.dump() << " -> " << (r ? r->body : std::string("no answer"));
    return false;
  }
  if (aid) *aid = answer["preset"].value("aid", 0);
  return true;
}

engine::Json BuiltInTable(const std::string& asset) {
  std::ifstream in(std::filesystem::path(RACING_SOURCE_DIR) / "assets/tables" / (asset + ".json"));
  std::stringstream s;
  s << in.rdbuf();
  return engine::Json::parse(s.str(), nullptr, false);
}

std::filesystem::path WriteConfig(const std::filesystem::path& dir, const engine::Json& changes) {
  std::ifstream in(std::filesystem::path(RACING_SOURCE_DIR) / "assets/config.json");
  engine::Json config = engine::Json::parse(in, nullptr, false);
  // Only top-level keys are set, each replaced whole: an object given for a key takes the place of
  // the shipped one and is not merged into it.
  for (const auto& [key, value] : changes.items()) config[key] = value;
  const std::filesystem::path file = dir / "config.json";
  std::ofstream(file) << config.dump(2);
  return file;
}

}  // namespace testsupport
