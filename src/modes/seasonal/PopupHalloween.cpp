/*
 * Shows the state of the seasonal week that HalloweenBtnLB keeps in its static members.
 * PopupHalloween::Open reads the day, switches the wait, car and chest parts, passes the day to
 * the tiles and the counts to the reward row, and then opens the base view. After that the tick
 * refreshes just the time text, so the tiles and the offer stay as they were at opening. The tiles
 * and the row are components of their own, which find their widgets at their first Init.
 */
#include "modes/seasonal/PopupHalloween.h"

#include <string>
#include <type_traits>
#include <utility>

#include "core/Localizer.h"
#include "core/Logger.h"
#include "core/Timer.h"
#include "engine/core/GameObject.h"
#include "engine/io/JsonAccess.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "garage/CarDatabase.h"
#include "garage/CarInfo.h"
#include "ui/StarsUI.h"
#include "ui/UIManager.h"

namespace Menu::Halloween {

namespace {
template <class T>
void SetActive(const engine::Ref<T>& r, bool on) {
  // An empty Ref is ignored. For a component it is the object carrying it that is switched; the
  // compile-time branch is needed because the two kinds of T are reached by different calls.
  if (auto* c = r.Get()) {
    if constexpr (std::is_same_v<T, engine::GameObject>) c->SetActive(on);
    else c->GetGameObject()->SetActive(on);
  }
}

// Leaves out soon (0) and finished (8), the values on either side of the seven days.
bool IsOfferDay(HalloweenWeek d) { return d >= HalloweenWeek::day1 && d <= HalloweenWeek::day7; }

/// The first element of that kind in the offer, or null.
const LootElement* FirstOfKind(const std::vector<LootElementPtr>& elements, ResType kind) {
  // The result still belongs to the list, so it may be used only while the list holds that
  // element.
  for (const auto& e : elements)
    if (e && e->resType == kind) return e.get();
  return nullptr;
}
}  // namespace

// ---------------------------------------------------------------- day tile

const Menu::WidgetTable HalloweenDay::kWidgets{"Menu::Halloween::HalloweenDay",
                                               {
                                                   {"bgGlowImg", &HalloweenDay::bgGlowImg},
                                                   {"bgInnerImg", &HalloweenDay::bgInnerImg},
                                                   {"bgImg", &HalloweenDay::bgImg},
                                                   {"dayTxt", &HalloweenDay::dayTxt},
                                                   {"crossGO", &HalloweenDay::crossGO},
                                               }};

void HalloweenDay::Configure(const engine::Json& v) {
  const engine::json::Reader r(v, "Menu::Halloween::HalloweenDay");
  widgets_.Read(v);
  day = r.Int("day", day);
  finishedColor = r.Colour("finishedColor", finishedColor);
  currentColor = r.Colour("currentColor", currentColor);
  nextColor = r.Colour("nextColor", nextColor);
  finishedColorTxt = r.Colour("finishedColorTxt", finishedColorTxt);
  currentColorTxt = r.Colour("currentColorTxt", currentColorTxt);
  nextColorTxt = r.Colour("nextColorTxt", nextColorTxt);
}

void HalloweenDay::Init(HalloweenWeek currentDay) {
  widgets_.ResolveOnce(*this);
  // The enum's numbers equal the tiles' day numbers, so plain comparisons are enough. With day3
  // live, tile 2 is past and crossed out, tile 3 glows, and tile 5 shows its inner picture in the
  // next-day colours.
  const int32_t current = static_cast<int32_t>(currentDay);
  if (auto* t = dayTxt.Get()) t->SetText(Localizer::GetTextLocalizeOr("qst_day", "Day") + " " + std::to_string(day));
  if (auto* g = bgGlowImg.Get()) g->SetEnabled(day == current);
  if (auto* g = bgInnerImg.Get()) g->SetEnabled(current < day);
  SetActive(crossGO, day < current);
  const bool past = day < current, now = day == current;
  if (auto* g = bgImg.Get()) g->SetColor(past ? finishedColor : now ? currentColor : nextColor);
  if (auto* t = dayTxt.Get()) t->SetColor(past ? finishedColorTxt : now ? currentColorTxt : nextColorTxt);
}

// ---------------------------------------------------------------- reward row

const Menu::WidgetTable HalloweenRewards::kWidgets{"Menu::Halloween::HalloweenRewards",
                                                   {
                                                       {"shardImg", &HalloweenRewards::shardImg},
                                                       {"shardCnt", &HalloweenRewards::shardCnt},
                                                       {"goldCnt", &HalloweenRewards::goldCnt},
                                                       {"benzCnt", &HalloweenRewards::benzCnt},
                                                   }};

void HalloweenRewards::Configure(const engine::Json& v) { widgets_.Read(v); }

void HalloweenRewards::Init(const std::string& shardSprite, int32_t shards, int32_t gold, int32_t benzin) {
  widgets_.ResolveOnce(*this);
  if (auto* i = shardImg.Get()) i->SetSprite(shardSprite);
  // The picture follows the shard count, not the sprite name. A count of 0 is a real value and
  // stays visible; only a negative one means that the offer lacks that part.
  SetActive(shardImg, shards >= 0);
  using Count = std::pair<engine::Ref<engine::Text>*, int32_t>;
  // The pairs point at the Ref members themselves, so one loop can treat the three labels alike.
  for (auto [label, count] : {Count{&shardCnt, shards}, Count{&goldCnt, gold}, Count{&benzCnt, benzin}}) {
    SetActive(*label, count >= 0);
    if (auto* t = label->Get(); t && count >= 0) t->SetText(std::to_string(count));
  }
}

// ---------------------------------------------------------------- popup

const Menu::WidgetTable PopupHalloween::kWidgets{"Menu::Halloween::PopupHalloween",
                                                 {
                                                     {"waitScreenGO", &PopupHalloween::waitScreenGO},
                                                     {"offerPartGO", &PopupHalloween::offerPartGO},
                                                     {"carOfferScreenGO", &PopupHalloween::carOfferScreenGO},
                                                     {"chestScreenGO", &PopupHalloween::chestScreenGO},
                                                     {"carImg", &PopupHalloween::carImg},
                                                     {"rewards", &PopupHalloween::rewards},
                                                     {"days", &PopupHalloween::days},
                                                     {"stars", &PopupHalloween::stars},
                                                     {"timerTxt", &PopupHalloween::timerTxt},
                                                     Menu::OnClick("closeButton", &PopupHalloween::CloseClick),
                                                 }};

void PopupHalloween::Configure(const engine::Json& v) {
  BaseView::Configure(v);
  widgets_.Read(v);
}

void PopupHalloween::Init(Menu::UIManager* manager, DataManager* data) {
  BaseView::Init(manager, data);
  widgets_.Resolve(*this);
}

void PopupHalloween::Open(OpenInfoPtr info, ParentViewPtr parent) {
  tick_.Start(SafeAction<>::Callback::Bind(this, &PopupHalloween::UpdateTimer));
  // Fills in the time before the view is shown instead of leaving the old text until a tick.
  UpdateTimer();
  const HalloweenWeek day = HalloweenBtnLB::currentDay;
  const bool carDay = day >= HalloweenWeek::day1 && day <= HalloweenWeek::day6;
  // On day 4 the offer part and the car screen are on, on day 7 the offer part and the chest
  // screen, and before the week the wait screen alone.
  SetActive(waitScreenGO, day == HalloweenWeek::soon);
  SetActive(offerPartGO, IsOfferDay(day));
  SetActive(carOfferScreenGO, carDay);
  SetActive(chestScreenGO, day == HalloweenWeek::day7);
  // Cleared before the day is looked at, so a reopening outside an offer day, or on an offer
  // without loot, does not keep the last car and elements.
  lootElements.clear();
  carId_ = -1;
  if (IsOfferDay(day)) {
    for (auto& tile : days)
      if (auto* t = tile.Get()) t->Init(day);
    const auto& offer = HalloweenBtnLB::proposal;
    // Copying the list shares its elements. They stay alive here, and with them the pointers found
    // below, even when the button's tick replaces the static proposal.
    if (offer && offer->loot) lootElements = offer->loot->resOnTypes;
    if (carDay) {
      // Each part of the offer shows only when the offer has it.
      const LootElement* shard = FirstOfKind(lootElements, ResType::Shard);
      const LootElement* gold = FirstOfKind(lootElements, ResType::Gold);
      const LootElement* benz = FirstOfKind(lootElements, ResType::Benzin);
      auto* cars = CarDatabase::Current();
      // The shard element's elId serves as the car's id. Without a shard, a car database or a
      // matching car the result is null, and the car picture and stars are hidden.
      CarInfo* car = shard && cars ? cars->GetCarInfoAtId(shard->elId) : nullptr;
      if (!car) Logger::LogWarning("Seasonal offer: no car for its shards; the car is not shown");
      carId_ = car ? car->Id() : -1;
      // The large icon is preferred; a car without one shows its default icon.
      if (auto* i = carImg.Get(); i && car) i->SetSprite(car->LargeIcon().value_or(car->DefaultIcon()));
      SetActive(carImg, car != nullptr);
      if (auto* s = stars.Get(); s && car) s->SetStars(*car);
      SetActive(stars, car != nullptr);
      // The row is filled even when the car is unknown, because the counts come from the offer
      // alone. An offer of 20 shards and 500 gold without fuel passes 20, 500 and -1, which hides
      // the fuel label.
      if (auto* r = rewards.Get())
        r->Init(car ? car->shardIcon : std::string(), shard ? shard->elCount : -1, gold ? gold->elCount : -1,
                benz ? benz->elCount : -1);
    }
  }
  // Comes last so that the parts are already set when the base opens the view. Both arguments are
  // moved away here and must not be read afterwards.
  BaseView::Open(std::move(info), std::move(parent));
}

void PopupHalloween::UpdateTimer() {
  // Only reads the shared value; the counting down is done by HalloweenBtnLB::ComputeWeek.
  if (auto* t = timerTxt.Get()) t->SetText(Timer::GetTimerFormat(HalloweenBtnLB::leftTime));
}

void PopupHalloween::Close(bool isPreviousOpen) {
  // Ends the tick that Open started, so a closed popup does not go on refreshing its text.
  tick_.Stop();
  BaseView::Close(isPreviousOpen);
}

void PopupHalloween::CloseClick() {
  if (isViewLock) return;
  if (auto* m = uiManager.Get()) m->CloseWindow(GetViewType(), true);
}

}  // namespace Menu::Halloween
