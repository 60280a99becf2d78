/*
 * Turns the shop's seasonal offers into the state of the week and drives a countdown button from
 * it. OnOpen loads the offers and the week's start; UpdateTimer then runs ComputeWeek against the
 * server clock, at once and on each tick, until the week is finished. The result sits in static
 * members, so OpenHalloweenPopup can work it out without a button instance. A click and the
 * automatic opening both clear isShowPopup first, which keeps the automatic one to once a run.
 */
#include "modes/seasonal/HalloweenBtnLB.h"

#include <algorithm>

#include "core/Logger.h"
#include "core/Timer.h"
#include "data/DataManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "ui/UIManager.h"

using Menu::Halloween::HalloweenWeek;

HalloweenWeek HalloweenBtnLB::currentDay = HalloweenWeek::soon;
std::optional<Menu::Static::Proposal> HalloweenBtnLB::proposal;
int32_t HalloweenBtnLB::leftTime = 0;
bool HalloweenBtnLB::isShowPopup = true;

const Menu::WidgetTable HalloweenBtnLB::kWidgets{"HalloweenBtnLB",
                                                 {
                                                     {"timerTxt", &HalloweenBtnLB::timerTxt},
                                                     {"timerShadowTxt", &HalloweenBtnLB::timerShadowTxt},
                                                     Menu::OnClick("button", &HalloweenBtnLB::OnClick, "."),
                                                 }};

void HalloweenBtnLB::Configure(const engine::Json& v) { widgets_.Read(v); }

void HalloweenBtnLB::ResetRun() {
  currentDay = HalloweenWeek::soon;
  proposal.reset();
  leftTime = 0;
  isShowPopup = true;
}

// A day-1 offer decides even when another starts earlier: with day 2 starting at 100 and day 1 at
// 200, the week starts at 200.
std::optional<int32_t> HalloweenBtnLB::WeekStart(const std::vector<Menu::Static::Proposal>& offers) {
  for (const auto& p : offers)
    if (p.staticOptions.subModID == 1) return p.staticOptions.startTime;
  // Without a day-1 offer the week starts with the earliest seasonal offer.
  std::optional<int32_t> earliest;
  for (const auto& p : offers)
    if (!earliest || p.staticOptions.startTime < *earliest) earliest = p.staticOptions.startTime;
  return earliest;
}

void HalloweenBtnLB::ComputeWeek(const std::vector<Menu::Static::Proposal>& offers, std::optional<int32_t> start,
                                 int64_t now) {
  for (const auto& p : offers) {
    const auto& o = p.staticOptions;
    // The finish time is exclusive: an offer from 100 to 200 has 1 second left at 199 and is over
    // at 200, so an offer starting at 200 takes over without overlap.
    if (o.startTime <= now && now < o.finishTime) {
      // The cast below needs 1 to 7: a 0 would read as soon and an 8 as finished. Skipping the row
      // still lets a later live offer be found.
      if (o.subModID < 1 || o.subModID > 7) {
        Logger::LogWarning("Seasonal offer ", p.marketID, " names day ", o.subModID, "; it is skipped");
        continue;
      }
      leftTime = static_cast<int32_t>(o.finishTime - now);
      currentDay = static_cast<HalloweenWeek>(o.subModID);
      proposal = p;
      return;
    }
  }
  // No offer is live, so one kept from an earlier call has to go.
  proposal.reset();
  if (start && now < *start) {
    leftTime = static_cast<int32_t>(*start - now);
    currentDay = HalloweenWeek::soon;
    return;
  }
  // Reached without any start, or once the start has passed with nothing live. Clearing
  // isShowPopup here is what stops OpenHalloweenPopup at its second check.
  leftTime = 0;
  currentDay = HalloweenWeek::finished;
  isShowPopup = false;
}

std::vector<Menu::Static::Proposal> HalloweenBtnLB::SeasonalOffers() {
  std::vector<Menu::Static::Proposal> out;
  auto* dm = DataManager::Instance();
  if (dm && dm->shopStaticDatabase)
    for (const auto* p : dm->shopStaticDatabase->GetProposalsAtModID(kSeasonalModId)) out.push_back(*p);
  return out;
}

void HalloweenBtnLB::OnOpen() {
  widgets_.ResolveOnce(*this);
  proposals = SeasonalOffers();
  weekStart_ = WeekStart(proposals);
  startEventTime = weekStart_.value_or(0);
  UpdateTimer();
  if (currentDay != HalloweenWeek::finished)
    tick_.Start(SafeAction<>::Callback::Bind(this, &HalloweenBtnLB::UpdateTimer));
}

void HalloweenBtnLB::UpdateTimer() {
  // Without any seasonal offer there is no week: the button stays hidden.
  ComputeWeek(proposals, weekStart_, Timer::ServerTimeNow());
  if (currentDay == HalloweenWeek::finished) {
    tick_.Stop();
    GetGameObject()->SetActive(false);
    return;
  }
  SetTimeTxt(Timer::GetTimerFormat(leftTime));
  GetGameObject()->SetActive(true);
}

void HalloweenBtnLB::SetTimeTxt(const std::string& text) {
  if (auto* t = timerTxt.Get()) t->SetText(text);
  if (auto* t = timerShadowTxt.Get()) t->SetText(text);
}

void HalloweenBtnLB::OnDisable() { tick_.Stop(); }

void HalloweenBtnLB::OnClick() {
  isShowPopup = false;
  OpenPopup();
}

void HalloweenBtnLB::OpenHalloweenPopup() {
  if (!isShowPopup) return;
  // The lobby may not have worked the week out yet this run (or not since the day changed).
  const auto offers = SeasonalOffers();
  ComputeWeek(offers, WeekStart(offers), Timer::ServerTimeNow());
  if (!isShowPopup) return;
  isShowPopup = false;
  OpenPopup();
}

void HalloweenBtnLB::OpenPopup() {
  auto* ui = Menu::UIManager::Instance();
  if (!ui) {
    Logger::LogError("No menu to open the seasonal popup in");
    return;
  }
  ui->OpenWindow(Menu::ViewType::HalloweenPopup, nullptr, nullptr);
}
