/*
 * Registers the tournament's components, models, data sections and state report. The two data
 * sections are parsed into the DataTournament model, and the report reads that model back, adding
 * the countdown and tab of the screen while it is open. Model and view are looked up at each call
 * rather than kept, and a missing one is tolerated.
 */
#include "modes/tournament/TournamentModule.h"

#include "core/GameFeatures.h"
#include "data/DataManager.h"
#include "data/FeatureModels.h"
#include "engine/core/Json.h"
#include "modes/DataTournament.h"
#include "modes/tournament/TournamentTabs.h"
#include "modes/tournament/TournamentView.h"
#include "ui/Tabs.h"
#include "ui/UIManager.h"

namespace {

using namespace Menu::Tournament;

TournamentView* Screen() {
  auto* ui = Menu::UIManager::Instance();
  if (!ui) return nullptr;
  // The first view of the tournament type ends the search; if it is of another class, the cast
  // makes the result null.
  for (auto* v : ui->Views())
    if (v->GetViewType() == Menu::ViewType::Tournament) return dynamic_cast<TournamentView*>(v);
  return nullptr;
}

DataTournament* Model() {
  auto* dm = DataManager::Instance();
  return dm ? dm->GetDataModel<DataTournament>() : nullptr;
}

// The player's record and tries, the current timetable entry and, while the screen is open, its
// countdown and tab.
engine::Json Report() {
  auto* model = Model();
  if (!model) return nullptr;
  const auto& d = model->data;
  const auto& u = d.userRecord;
  // Null keeps "no data yet" apart from a real zero: an empty board reports 0 rows, an absent one
  // null.
  engine::Json j{{"timeMS", u.timeMS},
                 {"place", u.place},
                 {"league", u.league},
                 {"carID", u.carID},
                 {"triesLeft", d.heroicData ? engine::Json(d.heroicData->userTriesLeft) : engine::Json(nullptr)},
                 {"boardRows", d.leaderboard ? engine::Json(d.leaderboard->size()) : engine::Json(nullptr)}};
  // GetGlobal returns an entry either way, so the flag decides whether its fields are reported.
  bool current = false;
  const auto& g = d.GetGlobal(&current);
  j["current"] = current ? engine::Json{{"id", g.id}, {"start", g.starttime}, {"end", g.endtime}, {"mapID", g.mapID}}
                         : engine::Json(nullptr);
  auto* view = Screen();
  // The view can exist while closed; the "screen" key is then left out altogether.
  if (view && view->IsOpened()) {
    auto* timer = view->GetTimerVisual();
    auto* tabs = view->Tabs();
    j["screen"] = {{"waitState", timer ? static_cast<int>(timer->GetWaitState()) : 0},
                   {"minLeft", timer ? timer->MinLeft() : -1},
                   {"tab", tabs ? static_cast<int>(tabs->CurrentTab()) : 0}};
  }
  return j;
}

}  // namespace

void RegisterTournamentFeature(GameFeatures& f) {
  f.Component<TournamentView>("Menu::Tournament::TournamentView");
  f.Component<TimerVisual>("Menu::Tournament::TimerVisual");
  f.Component<TimerNumber>("Menu::Tournament::TimerNumber");
  f.Component<TTabLeaderboard>("Menu::Tournament::TTabLeaderboard");
  f.Component<TTabRewards>("Menu::Tournament::TTabRewards");
  f.Component<TTabResults>("Menu::Tournament::TTabResults");
  f.Component<TLeague>("Menu::Tournament::TLeague");
  f.Component<TLeaderboardSheet>("Menu::Tournament::TLeaderboardSheet");
  f.Component<TLeaderboardItem>("Menu::Tournament::TLeaderboardItem");
  f.Component<TRewardItem>("Menu::Tournament::TRewardItem");
  f.Model<DataTournament>("DataTournament");
  f.Model<DataTournamentResults>("DataTournamentResults");
  // The model is fetched when the section arrives, not at registration; with no model the section
  // is dropped.
  f.AddSection("TournamentGlobal", [](const engine::Json& global) {
    if (auto* t = Model()) t->ParseGlobal(global);
  });
  f.AddSection("UserData", [](const engine::Json& user) {
    if (auto* t = Model()) t->ParseUserData(user);
  });
  f.Report("tournament", &Report);
}
