/*
 * Keeps one JSON object about the latest race and hands out a copy on request. Record builds it
 * from the finish data; RecordOpponents and RecordAnswer then add their keys to it, so they do
 * nothing until Record has run. Before that, and after Reset, the report is null.
 */
#include "race/missions/LastRace.h"

#include "car/CarSettingsUpgrade.h"
#include "engine/core/Statics.h"
#include "race/missions/CrossSceneData.h"

namespace LastRace {
namespace {
// Built on the first call, so code that runs during static initialisation also finds it ready.
engine::Json& State() {
  static engine::Json s = nullptr;
  return s;
}
}  // namespace

std::string ModeName(Menu::GameplayModType mode) {
  switch (mode) {
    case Menu::GameplayModType::Compaign:
      return "Campaign";
    case Menu::GameplayModType::Marathon:
      return "Marathon";
    case Menu::GameplayModType::BotPlayback:
      return "Playback";
    case Menu::GameplayModType::Tutorial:
      return "Tutorial";
    case Menu::GameplayModType::Event:
      return "Event";
    case Menu::GameplayModType::Tournament:
      return "Tournament";
  }
  return "Unknown";
}

void Record(const RaceFinish& f, const RaceInfo& info) {
  engine::Json j = engine::Json::object();
  j["mapID"] = info.mapID;
  j["mapName"] = info.mapName;
  j["carID"] = f.carID;
  j["place"] = f.rankFinish;
  j["timeMs"] = f.secontFinish;
  // Running out of fuel outranks leaving: with both flags set the status is 1, with only isExit it
  // is 3, otherwise 0.
  j["failStatus"] = f.isFuelEnd ? 1 : f.isExit ? 3 : 0;
  j["boostUsed"] = f.isBoostTaked;
  j["samples"] = f.carStampBehaviurs ? f.carStampBehaviurs->size() : 0;
  j["resultSent"] = false;
  if (auto* to = CrossSceneData::GetToGameplayData()) j["mode"] = ModeName(to->GetGameplayModeType());
  // The player's car as the race ran it.
  for (const auto& up : info.carSettingsUpgrades)
    if (up && up->isUser) {
      j["car"] = {{"level", up->level}, {"set", up->set},     {"power", up->power},
                  {"tier", up->tierCar}, {"motor", up->motor}, {"skin", up->skinMod}};
      break;
    }
  // Replaces the whole object, so the previous race's opponents and stars cannot linger in the new
  // report.
  State() = std::move(j);
}

void RecordOpponents(const std::vector<std::pair<int, Gameplay::CarStatus>>& board, float startLine) {
  if (!State().is_object()) return;
  engine::Json list = engine::Json::array();
  for (const auto& [id, st] : board) {
    if (st.isUser) continue;
    // Both positions are measured on the same line: at 130 with the start line at 30, the opponent
    // has travelled 100.
    list.push_back({{"name", st.nikName}, {"timeMs", st.timeFinish}, {"travelled", st.currPosOnLine - startLine}});
  }
  State()["opponents"] = std::move(list);
}

void RecordAnswer(bool sent, int stars) {
  if (!State().is_object()) return;
  State()["resultSent"] = sent;
  State()["stars"] = stars;
}

engine::Json Report() { return State(); }
void Reset() { State() = nullptr; }
}  // namespace LastRace

namespace {
// Back to the start state (tests run every reset before each case).
[[maybe_unused]] const bool kStaticsReset = engine::Statics::OnReset([] { LastRace::Reset(); });
}  // namespace
