/*
 * Sends the start and finish requests of event and tournament races and turns the finish answer
 * into a race outcome for the menu. Both classes hand their own id and mission number to the
 * shared request helpers and keep the menu's finish callback in a member until the answer arrives.
 * The answer handlers hold a weak reference, so an answer that comes after the mission is gone is
 * dropped without calling back.
 */
#include "race/missions/EventGPM.h"

#include "race/missions/MissionOutcome.h"

using Menu::Race::OutcomeTarget;
using Menu::Race::RaceOutcome;

namespace {
// Event and tournament results carry the car, map, place, time, track and opponents only.
constexpr GaragePrepareMissionBase::ResultFields kModeResult{.boostAndFailure = false};
}  // namespace

void EventGPM::StartRequestToServer(std::function<void(bool)> callback) {
  StartRequest(eventID, missionID, std::move(callback));
}

void EventGPM::FinishRequestToServer(std::function<void(bool)> callback) {
  callbackToMenu = std::move(callback);
  std::weak_ptr<GaragePrepareMissionBase> self = weak_from_this();
  SendRaceFinish(eventID, missionID, Menu::MissionPrepareType::Event, false, kModeResult,
                 [self](const FinishAnswer& a) {
                   auto s = std::static_pointer_cast<EventGPM>(self.lock());
                   if (!s) return;
                   // A failed event answer delivers no outcome; the menu learns of it only through
                   // the callback's false.
                   if (a.isSuccess) {
                     RaceOutcome o;
                     o.mode = Menu::MissionPrepareType::Event;
                     o.isSuccess = true;
                     o.stars = a.stars;
                     o.loot = a.loot;
                     o.carId = a.carId;
                     o.level = a.level;
                     s->DeliverOutcome(std::move(o));
                   }
                   // Runs after DeliverOutcome, which still reads the race time from the pending
                   // record, so a callback that clears the record must not come first.
                   if (s->callbackToMenu) s->callbackToMenu(a.isSuccess);
                 });
}

void TournamentGPM::StartRequestToServer(std::function<void(bool)> callback) {
  StartRequest(ID, missionID, std::move(callback));
}

void TournamentGPM::FinishRequestToServer(std::function<void(bool)> callback) {
  callbackToMenu = std::move(callback);
  std::weak_ptr<GaragePrepareMissionBase> self = weak_from_this();
  SendRaceFinish(ID, missionID, Menu::MissionPrepareType::Tournament, false, kModeResult,
                 [self](const FinishAnswer& a) {
                   auto s = std::static_pointer_cast<TournamentGPM>(self.lock());
                   if (!s) return;
                   // No stars or rewards: the tournament screen reloads its own state when it opens again.
                   RaceOutcome o;
                   o.mode = Menu::MissionPrepareType::Tournament;
                   // Unlike an event, a failed tournament answer is delivered too, with isSuccess
                   // false, so the parent view is told in both cases.
                   o.isSuccess = a.isSuccess;
                   o.carId = a.carId;
                   o.level = a.level;
                   s->DeliverOutcome(std::move(o));
                   if (s->callbackToMenu) s->callbackToMenu(a.isSuccess);
                 });
}
