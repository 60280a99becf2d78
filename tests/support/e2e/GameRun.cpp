#include "support/e2e/GameRun.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/io/Prefs.h"
#include "engine/core/Json.h"
#include "engine/render/ImageAssets.h"

namespace fs = std::filesystem;

namespace testsupport {

GameRun RunGame(const DevServerProcess& server, const fs::path& dir, const std::string& script, int frames,
                double frameSeconds, const std::string& locale, const std::string& extraArgs) {
  fs::path scriptFile = dir / "script.txt";
  std::ofstream(scriptFile) << script;
  fs::path stateFile = dir / "state.json";
  fs::remove(stateFile);
  // The system language is read from these, first set first; only LANG is given.
  std::string cmd = "env -u LANGUAGE -u LC_ALL -u LC_MESSAGES LANG=" + locale + " " + std::string(RACING_BIN_DIR) + "/racing --headless --fixed-dt " + std::to_string(frameSeconds) + " --frames " +
                    std::to_string(frames) + " --data-dir " + (dir / "data").string() + " --server " + server.Url() +
                    " --script " + scriptFile.string() + " --state " + stateFile.string() + " " + extraArgs + " --log >" +
                    (dir / "game.log").string() + " 2>&1";
  GameRun run;
  int rc = std::system(cmd.c_str());
  run.exitCode = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  std::ifstream in(stateFile);
  std::stringstream ss;
  ss << in.rdbuf();
  run.state = engine::Json::parse(ss.str(), nullptr, false);
  return run;
}

const char* const kLobbyRaceScript = RACING_LOBBY_RACE RACING_BACK_TO_LOBBY;

fs::path ServerDataWith(const fs::path& dir, const std::function<void(engine::Json&)>& edit) {
  const fs::path src = fs::path(RACING_SOURCE_DIR) / "tools/devserver/data";
  const fs::path dst = dir / "server-data";
  fs::copy(src, dst, fs::copy_options::recursive);
  std::ifstream in(dst / "player.json");
  std::stringstream s;
  s << in.rdbuf();
  in.close();
  engine::Json doc = engine::Json::parse(s.str());
  edit(doc);
  std::ofstream(dst / "player.json", std::ios::trunc) << doc.dump(1);
  return dst;
}

bool Control(const DevServerProcess& server, const engine::Json& body) {
  httplib::Client http("127.0.0.1", server.Port());
  auto r = http.Post("/__control", body.dump(), "application/json");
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

std::array<int, 3> Screenshot::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return {-1, -1, -1};
  const size_t i = (static_cast<size_t>(y) * width + x) * 4;
  return {rgba[i], rgba[i + 1], rgba[i + 2]};
}

engine::Json ServerControl(const DevServerProcess& server) {
  httplib::Client http("127.0.0.1", server.Port());
  auto r = http.Get("/__control");
  if (!r) return engine::Json::object();
  engine::Json j = engine::Json::parse(r->body, nullptr, false);
  return j.is_object() ? j : engine::Json::object();
}

std::string StoredSettings(const DevServerProcess& server, const std::string& clientId) {
  // The login hands the stored record back; a second login of the same id changes nothing else.
  httplib::Client http("127.0.0.1", server.Port());
  auto init = http.Post("/user/init?apk=123", httplib::MultipartFormDataItems{
                                                  {"Gaid", clientId, "", ""}, {"LT", "x", "", ""}, {"Data", "{}", "", ""}});
  if (!init || init->status != 200) return {};
  engine::Json j = engine::Json::parse(init->body, nullptr, false);
  return j.is_object() && j.contains("extra") && j["extra"].is_string() ? j["extra"].get<std::string>() : std::string();
}

bool MakeReturningPlayer(const DevServerProcess& server, const fs::path& dir, int* aid) {
  const std::string gaid = "5f0c7a52-8a43-4c1e-9d4e-0d6d2b7c1a11";
  if (!engine::Prefs::Open(dir / "data")) {
    ADD_FAILURE() << "cannot open the device store in " << dir;
    return false;
  }
  engine::Prefs::SetInt("TermsOfUse", 1);
  engine::Prefs::SetString("DesktopClientId", gaid);
  engine::Prefs::Close();

  httplib::Client http("127.0.0.1", server.Port());
  auto init = http.Post("/user/init?apk=123", httplib::MultipartFormDataItems{
                                                  {"Gaid", gaid, "", ""}, {"LT", "x", "", ""}, {"Data", "{}", "", ""}});
  if (!init || init->status != 200) {
    ADD_FAILURE() << "player init refused";
    return false;
  }
  engine::Json j = engine::Json::parse(init->body, nullptr, false);
  if (!j.is_object() || !j.contains("t") || !j.contains("aid")) {
    ADD_FAILURE() << "player init answer without a token: " << init->body;
    return false;
  }
  const std::string extra =
      R"({"language":10,"isGameRateReady":false,"isHardTutorialComplete":true,"isHardStoryComplete":true,"isSoundOn":true,"isMusicOn":true})";
  auto set = http.Post("/auth/setextra", httplib::MultipartFormDataItems{
                                             {"Extra", extra, "", ""},
                                             {"Token", j["t"].get<std::string>(), "", ""},
                                             {"Aid", std::to_string(j["aid"].get<int>()), "", ""}});
  if (!set || set->status != 200) {
    ADD_FAILURE() << "settings record refused";
    return false;
  }
  if (aid) *aid = j["aid"].get<int>();
  return true;
}

engine::Json BuiltInTable(const std::string& asset) {
  std::ifstream in(std::filesystem::path(RACING_SOURCE_DIR) / "assets/tables" / (asset + ".json"));
  std::stringstream s;
  s << in.rdbuf();
  return engine::Json::parse(s.str(), nullptr, false);
}

}  // namespace testsupport
