/*
 * Runs the server exchange of one marathon level and keeps the excluded cars as JSON text in the
 * device store. The start answer advances a daily quest; the finish answer becomes a RaceOutcome
 * for the parent view, and then the menu's callback runs. An empty stored string means that there
 * is no list.
 */
#include "race/missions/MarathonGPM.h"

#include <climits>

#include "core/Logger.h"
#include "engine/core/Json.h"
#include "engine/io/JsonAccess.h"
#include "engine/io/Prefs.h"
#include "modes/DataTextQuest.h"
#include "race/missions/MissionOutcome.h"
#include "race/missions/RaceRequests.h"

namespace Menu::Garage {

namespace {
// The daily quest a marathon start advances.
constexpr int kQuestMarathonStart = 7;

// Unreadable text gives an empty list and a log line. Entries outside the int32 range are skipped:
// {"carsID":[3,3000000000,5]} gives 3 and 5.
std::vector<int32_t> ReadLockCars(const std::string& text) {
  std::vector<int32_t> cars;
  auto doc = engine::json::Parse(text, "Marathon LockCars");
  const engine::Json* list = doc && doc->is_object() ? engine::json::GetArray(*doc, "carsID", "Marathon LockCars") : nullptr;
  if (!list) {
    Logger::LogError("The stored marathon car list is not {\"carsID\":[...]}; it is read as empty");
    return cars;
  }
  for (auto& id : *list)
    if (auto v = engine::json::AsInt64(id); v && *v >= INT32_MIN && *v <= INT32_MAX) cars.push_back(static_cast<int32_t>(*v));
  return cars;
}
}  // namespace

void MarathonGPM::SetLockCar(int carID) {
  const std::string stored = engine::Prefs::GetString(kLockCarsKey, "");
  LockCars lock;
  if (!stored.empty()) lock.carsID = ReadLockCars(stored);
  // The whole list is rewritten each time: a stored [3] with car 5 becomes [3,5]. If the stored
  // text was unreadable, the new car alone replaces it.
  lock.carsID.push_back(carID);
  nlohmann::ordered_json j;
  j["carsID"] = lock.carsID;
  engine::Prefs::SetString(kLockCarsKey, j.dump());
}

void MarathonGPM::ClearLockCars() { engine::Prefs::SetString(kLockCarsKey, ""); }

std::optional<std::vector<int32_t>> MarathonGPM::GetLockCars() const {
  const std::string stored = engine::Prefs::GetString(kLockCarsKey, "");
  if (stored.empty()) return std::nullopt;
  return ReadLockCars(stored);
}

void MarathonGPM::StartRequestToServer(std::function<void(bool)> callback) {
  // The quest advances only on a successful answer, before the caller's callback hears of it.
  StartRequest(kMarathonId, levelId, std::move(callback), [] { DataTextQuest::Advance(kQuestMarathonStart); });
}

void MarathonGPM::FinishRequestToServer(std::function<void(bool)> callback) {
  callbackToMenu = std::move(callback);
  if (auto* record = CrossSceneData::GetCrossGameplayData()) userFinishRank = record->raceComplete->rankFinish;
  // The answer may arrive after this mission is gone, so the lambda holds only a weak link; then
  // neither the outcome nor the callback is delivered.
  std::weak_ptr<GaragePrepareMissionBase> self = weak_from_this();
  SendRaceFinish(kMarathonId, levelId, Menu::MissionPrepareType::Marathon, false,
                 {.boostAndFailure = true, .trackWhenSaved = true, .bots = false}, [self](const FinishAnswer& a) {
                   auto s = std::static_pointer_cast<MarathonGPM>(self.lock());
                   if (!s) return;
                   Menu::Race::RaceOutcome o;
                   o.mode = Menu::MissionPrepareType::Marathon;
                   o.isSuccess = a.isSuccess;
                   o.stars = a.stars;
                   o.loot = a.loot;
                   o.lootChest = a.lootChest;
                   o.isWin = a.stars == 2;
                   o.level = a.level;
                   o.carId = a.carId;
                   s->DeliverOutcome(std::move(o));
                   // Runs for failed answers too, and after the outcome has been handed over.
                   if (s->callbackToMenu) s->callbackToMenu(a.isSuccess);
                 });
}

}  // namespace Menu::Garage
