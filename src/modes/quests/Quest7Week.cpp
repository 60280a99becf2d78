/*
 * Shows a seven-day gift row and takes the current day's gift, reading its state from the
 * registered DataQuest7Week each time instead of keeping a copy. Open draws everything. A take
 * then runs from TakeRewardClick, which locks the quests view and sends the request, to
 * TakeRewardCallback, which grants the gift, and on to UpdateItems, which redraws the cards and
 * hands the view back. That unlock comes at once or at the end of the card's effect, so a path
 * that locks the view must end in UpdateItems. Between redraws, a timer tick keeps the countdown
 * current while the panel is enabled.
 */
#include "modes/quests/Quest7Week.h"

#include <algorithm>
#include <climits>

#include "core/Analytics.h"
#include "core/Logger.h"
#include "core/SoundController.h"
#include "core/Timer.h"
#include "core/UIWidgets.h"
#include "data/CampaignTables.h"
#include "data/DataManager.h"
#include "engine/core/GameObject.h"
#include "engine/io/JsonAccess.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "modes/DataQuest7Week.h"
#include "modes/quests/QuestWidgets.h"
#include "ui/RewardThings.h"
#include "ui/SharedPopupInfos.h"
#include "ui/UIManager.h"

namespace Menu::TextQuest {

namespace {

constexpr int32_t kDays = 7;

using widgets::Show;
using widgets::Shown;
using widgets::TextOf;

void Tint(const engine::Ref<engine::Image>& img, const engine::Color& c) {
  if (auto* i = img.Get()) i->SetColor(c);
}

// Null when no model is registered, so callers test it and choose their own fallback: the drawing
// code treats that as day 1 with nothing to claim.
DataQuest7Week* Week() { return DataQuest7Week::Registered(); }

// The model that grants an element's kind, or null.
IDataRewardApply* HandlerOf(const Menu::LootElement& e) {
  auto* dm = DataManager::Instance();
  return dm ? dm->GetRewardApply(e.resType) : nullptr;
}

}  // namespace

// Day 1 gives x = -672 and day 6 gives 278. Day 7 gives 468 + 96 = 564, a longer step than the
// usual 190. The clamp comes first, so day 0 lands on -672 and day 8 on 564 with the raised y.
engine::Vector2 SelectorPosition(int32_t day) {
  const int32_t d = std::clamp(day, 1, kDays);
  const bool last = d == kDays;
  return {static_cast<float>(d * 190 - 862 + (last ? 96 : 0)), last ? 118.f : 105.f};
}

// ---------------------------------------------------------------- day card

const Menu::WidgetTable Quest7WeekItem::kWidgets{"Menu::TextQuest::Quest7WeekItem",
                                                 {
                                                     {"takeAnimationEffect", &Quest7WeekItem::takeAnimationEffect},
                                                     {"lightImg", &Quest7WeekItem::lightImg},
                                                     {"numberItem", &Quest7WeekItem::numberItem},
                                                     {"thingItem", &Quest7WeekItem::thingItem},
                                                     {"ready", &Quest7WeekItem::ready},
                                                 }};

void Quest7WeekItem::Configure(const engine::Json& v) { widgets_.Read(v); }

// Taken means strictly before the current day: with currDay 3, the cards of days 1 and 2 are taken
// and day 3 is not. Without a model the current day counts as 1, so no card from day 1 on shows as
// taken.
bool Quest7WeekItem::UpdateData(const Quest7WeekInfo& row) {
  widgets_.ResolveOnce(*this);
  const DataQuest7Week* week = Week();
  const int32_t currDay = week ? week->currDay : 1;
  if (auto* t = numberItem.Get()) t->SetText(std::to_string(row.day));
  if (auto* thing = thingItem.Get()) {
    // Only the first element of the row's loot is displayed. The list and its first pointer are
    // both tested because the line below dereferences them.
    const bool has = row.loot && !row.loot->resOnTypes.empty() && row.loot->resOnTypes.front();
    thing->GetGameObject()->SetActive(has);
    if (has) thing->SetData(*row.loot->resOnTypes.front(), ThingItem::ThingType::simple);
  }
  const bool taken = row.day < currDay;
  Show(ready, taken);
  Show(lightImg, row.day == currDay && week && week->isComplete);
  return taken;
}

// The callback must run on every path, because UpdateItems relies on it to unlock the quests view.
// A card without its effect or its gift widget therefore calls it immediately.
void Quest7WeekItem::ShowEffect(std::function<void()> onFinish) {
  widgets_.ResolveOnce(*this);
  auto* effect = takeAnimationEffect.Get();
  auto* thing = thingItem.Get();
  if (!effect || !thing) {
    if (onFinish) onFinish();
    return;
  }
  effect->ShowEffect({thing->GetGameObject()}, std::move(onFinish));
}

bool Quest7WeekItem::IsTakenShown() const { return Shown(ready); }
bool Quest7WeekItem::IsLightShown() const { return Shown(lightImg); }
std::string Quest7WeekItem::NumberText() const { return TextOf(numberItem); }

// ---------------------------------------------------------------- panel

const Menu::WidgetTable Quest7Week::kWidgets{"Menu::TextQuest::Quest7Week",
                                             {
                                                 {"selector", &Quest7Week::selector},
                                                 {"bgSelector", &Quest7Week::bgSelector},
                                                 {"lineSelector", &Quest7Week::lineSelector},
                                                 {"angleSelector", &Quest7Week::angleSelector},
                                                 {"clockSelector", &Quest7Week::clockSelector},
                                                 {"timeSelector", &Quest7Week::timeSelector},
                                                 {"claimSelector", &Quest7Week::claimSelector},
                                                 {"quest7WeekItems", &Quest7Week::quest7WeekItems},
                                                 {"takeBtn", &Quest7Week::takeBtn},
                                                 {"passiveTakeBtn", &Quest7Week::passiveTakeBtn},
                                                 Menu::OnClick("takeBtn", &Quest7Week::TakeRewardClick),
                                             }};

void Quest7Week::Configure(const engine::Json& v) {
  QuestsPanelBase::Configure(v);
  const engine::json::Reader r(v, "Menu::TextQuest::Quest7Week");
  claimColor = r.Colour("claimColor", claimColor);
  timerColor = r.Colour("timerColor", timerColor);
  widgets_.Read(v);
}

void Quest7Week::Init(TextQuestView* view) {
  QuestsPanelBase::Init(view);
  widgets_.ResolveOnce(*this);
  // Subscribe does nothing while this action is unbound, so the panel has to be initialised before
  // it is enabled for the countdown to tick.
  tick_ = engine::Action<>::Bind(this, &Quest7Week::TickTime);
}

void Quest7Week::Open() {
  QuestsPanelBase::Open();
  Menu::Analytics::Send("lobby_quest_7week");
  UpdateSelector();
  const DataQuest7Week* week = Week();
  // Exactly one of the two buttons is shown: the active one while the gift can be taken, the
  // passive one otherwise.
  const bool can = week && week->isComplete;
  Show(takeBtn, can);
  Show(passiveTakeBtn, !can);
  UpdateItems(false);
}

// All preconditions are tested before the lock, so an early return leaves the view as it was. A
// tap while the view is already locked is dropped, which keeps a second request from starting
// during a take.
void Quest7Week::TakeRewardClick() {
  auto* view = textQuestView.Get();
  auto* dm = DataManager::Instance();
  auto* take = dm ? dm->GetDataModel<DataQuest7WeekTake>() : nullptr;
  const DataQuest7Week* week = Week();
  if (!view || view->IsViewLock() || !take || !week) return;
  view->LockButtons();
  Menu::SoundController::PlaySingle(Menu::SoundClipType::ClickButton);
  Show(takeBtn, false);
  Show(passiveTakeBtn, true);
  // Remembered before the request because the model's current day may have moved on when the
  // answer arrives. The callback needs the day that was tapped to decide on the bonus.
  currentDayOnOpen = week->currDay;
  // The answer can come after the panel is gone, so the callback holds a Ref and checks it rather
  // than capturing this.
  engine::Ref<Quest7Week> self(this);
  take->LoadData([self](IData* data) {
    if (auto* p = self.Get()) p->TakeRewardCallback(data);
  });
}

// The cast yields null for a null answer or one of another type, and both count as a refusal. The
// day's gift is granted here directly, while the bonus is only handed to the popup.
void Quest7Week::TakeRewardCallback(IData* data) {
  auto* take = dynamic_cast<DataQuest7WeekTake*>(data);
  const bool success = take && take->IsSuccess();
  if (success) {
    if (take->loot)
      if (auto* handler = HandlerOf(*take->loot)) handler->AddThing(*take->loot);
    auto* view = textQuestView.Get();
    auto* ui = view ? view->GetUIManager() : nullptr;
    if (currentDayOnOpen == kDays) {
      // The bonus opens in the chest popup, which grants it; a last day without one opens none.
      if (!take->bonusLoot) Logger::Log("The seventh day's answer holds no bonus; no chest opens");
      else if (!HandlerOf(*take->bonusLoot))
        Logger::LogWarning("Nothing grants the seventh day's bonus of kind ",
                           static_cast<int>(take->bonusLoot->resType));
      else if (ui) {
        auto chest = std::make_shared<PopupChestOpenInfo>();
        // The popup gets its own copy of the element, so it does not depend on the take model
        // keeping its answer.
        chest->loot = std::make_shared<Menu::Loot>(std::make_shared<Menu::LootElement>(*take->bonusLoot));
        chest->isShowAnimation = true;
        chest->chestType = PopupChestOpenInfo::ChestOpenType::BlueChest;
        ui->OpenWindow(Menu::ViewType::PopupChestOpen, chest, nullptr);
      }
    }
  }
  if (auto* view = textQuestView.Get()) view->UpdateRedAlerts();
  // A refused take plays no effect: nothing was taken.
  UpdateItems(success);
}

// Cards and rows are paired by position, not by the row's day number. Cards beyond the last row
// are hidden, so without a table or a model the whole row of cards disappears.
void Quest7Week::UpdateItems(bool showEffect) {
  auto* view = textQuestView.Get();
  const DataQuest7Week* week = Week();
  auto* dm = DataManager::Instance();
  auto* table = dm ? dm->quests7WeekDatabase.get() : nullptr;
  std::vector<const Quest7WeekInfo*> rows;
  if (table && week) rows = table->GetQuest7WeekAtWeek(week->week);
  if (rows.size() > quest7WeekItems.size())
    Logger::LogWarning("Week ", week ? week->week : 0, " has ", rows.size(), " gift rows for ", quest7WeekItems.size(),
                       " cards; the rows past the cards are not shown");
  bool effectStarted = false;
  for (size_t i = 0; i < quest7WeekItems.size(); ++i) {
    auto* card = quest7WeekItems[i].Get();
    if (!card) continue;
    card->GetGameObject()->SetActive(i < rows.size());
    if (i >= rows.size()) continue;
    const bool taken = card->UpdateData(*rows[i]);
    // By now the current day has moved past the taken one, whose zero-based index is therefore
    // currDay - 2. After taking day 3, currDay is 4 and the card at index 2 plays the effect.
    if (showEffect && taken && week && week->currDay == static_cast<int32_t>(i) + 2) {
      // The effect may outlast the view, so its callback checks a Ref before unlocking.
      engine::Ref<TextQuestView> v(view);
      card->ShowEffect([v] {
        if (auto* q = v.Get()) q->UnlockButtons();
      });
      effectStarted = true;
    }
  }
  UpdateSelector();
  // Without an effect nothing else would give the view back.
  if (!effectStarted && view) view->UnlockButtons();
}

void Quest7Week::UpdateSelector() {
  widgets_.ResolveOnce(*this);
  const DataQuest7Week* week = Week();
  const bool can = week && week->isComplete;
  const engine::Color c = can ? claimColor : timerColor;
  Tint(bgSelector, c);
  Tint(lineSelector, c);
  Tint(angleSelector, c);
  Show(claimSelector, can);
  Show(clockSelector, !can);
  // Refreshes the countdown immediately instead of leaving old text until the next tick.
  TickTime();
  if (auto* s = selector.Get())
    if (auto* r = s->GetComponent<engine::RectTransform>())
      r->SetAnchoredPosition(SelectorPosition(week ? week->currDay : 1));
}

void Quest7Week::TickTime() {
  const DataQuest7Week* week = Week();
  auto* t = timeSelector.Get();
  if (!t) return;
  // The difference is taken in 64 bits and limited to the int32_t range before the narrowing cast,
  // so a distant next day cannot wrap.
  const int64_t left = week ? static_cast<int64_t>(week->nextTime) - Timer::ServerTimeNow() : 0;
  // The time is hidden only while a gift is waiting and the next day is still ahead. With
  // isComplete set, 3600 seconds left hides it and 0 shows it.
  t->GetGameObject()->SetActive(!week || !week->isComplete || left <= 0);
  // A next day already begun shows no negative time.
  t->SetText(Timer::GetTimerFormat(static_cast<int32_t>(std::clamp<int64_t>(left, 0, INT32_MAX))));
}

void Quest7Week::OnEnable() { Subscribe(true); }
void Quest7Week::OnDisable() { Subscribe(false); }

// The flag keeps repeated enables from adding a second subscription, and a disable without a
// subscription from removing one.
void Quest7Week::Subscribe(bool on) {
  if (on == subscribed_ || !tick_) return;
  if (on) Timer::onTick.Subscribe(tick_);
  else Timer::onTick.Unsubscribe(tick_);
  subscribed_ = on;
}

// A missing selector also reports the origin.
engine::Vector2 Quest7Week::SelectorAt() const {
  auto* s = selector.Get();
  auto* r = s ? s->GetComponent<engine::RectTransform>() : nullptr;
  return r ? r->AnchoredPosition() : engine::Vector2{0, 0};
}

bool Quest7Week::IsTakeShown() const { return Shown(takeBtn); }
bool Quest7Week::IsPassiveShown() const { return Shown(passiveTakeBtn); }
bool Quest7Week::IsClockShown() const { return Shown(clockSelector); }
bool Quest7Week::IsClaimShown() const { return Shown(claimSelector); }
bool Quest7Week::IsTimeShown() const {
  auto* t = timeSelector.Get();
  return t && t->GetGameObject()->ActiveSelf();
}
std::string Quest7Week::TimeText() const { return TextOf(timeSelector); }

// Without a model, week and day are written as 0, although the widgets fall back to day 1. The
// time is left empty while hidden because TickTime keeps writing its text even then. Missing cards
// are skipped, so an entry is best identified by its "day" and not by its index.
engine::Json Quest7Week::StateJson() const {
  const DataQuest7Week* week = Week();
  engine::Json cards = engine::Json::array();
  for (const auto& c : quest7WeekItems)
    if (auto* card = c.Get())
      cards.push_back({{"day", card->NumberText()},
                       {"shown", card->GetGameObject()->ActiveSelf()},
                       {"taken", card->IsTakenShown()},
                       {"light", card->IsLightShown()}});
  const engine::Vector2 at = SelectorAt();
  return {{"open", GetGameObject()->ActiveSelf()},
          {"week", week ? week->week : 0},
          {"day", week ? week->currDay : 0},
          {"canTake", week && week->isComplete},
          {"nextTime", week ? week->nextTime : 0},
          {"take", IsTakeShown()},
          {"passive", IsPassiveShown()},
          {"clock", IsClockShown()},
          {"claim", IsClaimShown()},
          {"time", IsTimeShown() ? TimeText() : std::string()},
          {"selector", {at.x, at.y}},
          {"cards", cards}};
}

}  // namespace Menu::TextQuest
