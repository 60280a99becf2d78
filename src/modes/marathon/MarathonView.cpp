/*
 * Runs the marathon screen, a ladder of levels painted from table rows and one number, the model's
 * missionCompleteCount. Init hands the view to its parts; Open loads the rows, shows the outcome
 * DeliverOutcome left in the open-info, and repaints through SetChanges. StartRace builds a
 * mission for the open level and passes it to the car choice together with the link that leads
 * back here. The reset button follows the server clock on timer ticks, and its reset or reload
 * answers come back into SetChanges. The zoom moves the ladder frame by frame and shares no state
 * with the rest.
 */
#include "modes/marathon/MarathonView.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

#include "core/Analytics.h"
#include "core/LocalizedFormat.h"
#include "core/Localizer.h"
#include "core/Logger.h"
#include "core/SoundController.h"
#include "core/Timer.h"
#include "data/DataManager.h"
#include "data/DataPlayerInit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Hook.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/io/JsonAccess.h"
#include "engine/io/Prefs.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "modes/DataMarathon.h"
#include "modes/DataTextQuest.h"
#include "modes/campaign/CompainView.h"
#include "race/missions/MarathonGPM.h"
#include "ui/FormatIntText.h"
#include "ui/MenuChrome.h"
#include "ui/PanelItems.h"
#include "ui/PartTutorialHost.h"
#include "ui/TopPanel.h"
#include "ui/UIManager.h"

namespace Menu::Marathon {

namespace {

// The daily quest a won marathon level advances.
constexpr int32_t kQuestMarathonWin = 21;
// The shop tab of marathon coins.
constexpr Menu::ShopTabType kMarathonCoinTab = Menu::ShopTabType::MarathonCoin;
// A collected chest shows through.
constexpr float kCollectedChestAlpha = 0.35f;
// The zoomed scale and the scales past which zooming in and out ends at its end.
constexpr float kZoomScale = 1.2f, kZoomInStop = 1.19f, kZoomOutStop = 1.01f;

// An unset reference is skipped, so a layout may leave out a widget without any caller testing for
// it.
void Show(const engine::Ref<engine::GameObject>& g, bool on) {
  if (auto* o = g.Get()) o->SetActive(on);
}

// Reads the object's own switch, and an unset reference counts as not shown.
bool Shown(const engine::Ref<engine::GameObject>& g) {
  auto* o = g.Get();
  return o && o->ActiveSelf();
}

void SetText(const engine::Ref<engine::Text>& t, const std::string& s) {
  if (auto* text = t.Get()) text->SetText(s);
}

// The first element of that kind in the bundle, or null.
const Menu::LootElement* FirstOf(const Menu::Loot& loot, Menu::ResType type) {
  // Null entries are stepped over. The pointer returned belongs to the bundle and must not be kept
  // longer than it.
  for (const auto& e : loot.resOnTypes)
    if (e && e->resType == type) return e.get();
  return nullptr;
}

// t is the share of the way from a to b: 0 gives a, 1 gives b. It is not limited here; Step clamps
// it before calling.
engine::Vector2 Lerp(engine::Vector2 a, engine::Vector2 b, float t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

}  // namespace

// ---------------------------------------------------------------- level

const Menu::WidgetTable Mission::kWidgets{"Menu::Marathon::Mission",
                                          {
                                              {"contentRoot", &Mission::contentRoot},
                                              {"missionNumberTxt", &Mission::missionNumberTxt},
                                              {"bgOpenGO", &Mission::bgOpenGO},
                                              {"bgCloseGO", &Mission::bgCloseGO},
                                              {"bgDoneGO", &Mission::bgDoneGO},
                                              {"simpleLockGO", &Mission::simpleLockGO},
                                              {"cornerLockGO", &Mission::cornerLockGO},
                                              {"simpleOpenGO", &Mission::simpleOpenGO},
                                              {"chestGO", &Mission::chestGO},
                                              {"missionTimeTxt", &Mission::missionTimeTxt},
                                              Menu::OnClick("button", &Mission::OnClick, "."),
                                          }};

void Mission::Configure(const engine::Json& v) {
  // The current colours go in as fallbacks, so a layout without these keys keeps them.
  const engine::json::Reader r(v, "Menu::Marathon::Mission");
  openColor = r.Colour("openColor", openColor);
  closeColor = r.Colour("closeColor", closeColor);
  widgets_.Read(v);
}

// The index counts from 0 and the label from 1: index 4 is labelled as level 5. The index is also
// what SetChanges compares with the number of completed levels.
void Mission::Init(int32_t index, MarathonView* owner) {
  widgets_.ResolveOnce(*this);
  missionNumber = index;
  view = engine::Ref<MarathonView>(owner);
  SetText(missionNumberTxt, Localizer::GetTextLocalize("mr_level") + " " + std::to_string(index + 1));
}

// Keeps a copy of the row, so the widget does not depend on the table's pointer. Null clears the
// copy of an earlier opening.
void Mission::SetLevel(const Database::MarathoneLevel* row) {
  marathonLevel = row ? std::optional<Database::MarathoneLevel>(*row) : std::nullopt;
  // A level the table does not know has nothing to show: the widget goes, not a stale copy.
  GetGameObject()->SetActive(row != nullptr);
}

// Hides the content until the next SetChanges shows it again, so a reopened screen does not
// display old progress while a reload is under way.
void Mission::HideContent() { Show(contentRoot, false); }

// Paints the level from c, the number of completed levels. With c = 3 the indices 0 to 2 are done,
// 3 is open, and 4 onwards are closed.
void Mission::SetChanges(int32_t c) {
  widgets_.ResolveOnce(*this);
  // A level without a row has no chest or time to read below, so it leaves here with its object
  // off.
  if (!marathonLevel) {
    GetGameObject()->SetActive(false);
    return;
  }
  const int32_t i = missionNumber;
  // The chest mark is for levels still to be won. On such a level the chest takes the place of the
  // plain lock or open mark, and a closed one gets the corner lock over it.
  const bool chest = i >= c && !marathonLevel->lootChest.isEmpty;
  Show(bgOpenGO, i == c);
  Show(bgCloseGO, i > c);
  Show(bgDoneGO, i < c);
  Show(chestGO, chest);
  Show(simpleLockGO, !chest && i > c);
  Show(cornerLockGO, chest && i > c);
  Show(simpleOpenGO, !chest && i == c);
  // Done and open levels share one colour; closed levels get the other.
  if (auto* t = missionNumberTxt.Get()) t->SetColor(i > c ? closeColor : openColor);
  SetText(missionTimeTxt, Timer::GetTimerFormatOneSimbolMS(marathonLevel->requirementTime));
  Show(contentRoot, true);
}

// A click on a level zooms to it; the race starts from the screen's own start button.
void Mission::OnClick() {
  if (auto* v = view.Get()) v->ZoomTo(this);
}

// Answers from the widgets rather than from the count, so the report tells what is displayed. The
// three backgrounds exclude one another, and having neither of the first two on reads as closed.
std::string Mission::StateName() const {
  if (!marathonLevel || !GetGameObject()->ActiveSelf()) return "none";
  if (Shown(bgDoneGO)) return "done";
  if (Shown(bgOpenGO)) return "open";
  return "closed";
}

std::string Mission::MarkName() const {
  // A closed chest level shows its chest under the corner lock.
  if (Shown(cornerLockGO)) return "cornerLock";
  // Reached with the corner lock off, so after a repaint this is the open level with a chest still
  // to win.
  if (Shown(chestGO)) return "chest";
  if (Shown(simpleLockGO)) return "lock";
  if (Shown(simpleOpenGO)) return "open";
  return "";
}

// ---------------------------------------------------------------- reward summary

const Menu::WidgetTable MarathonThingItemPart::kWidgets{"Menu::Marathon::MarathonThingItemPart",
                                                        {{"countTxt", &MarathonThingItemPart::countTxt}}};

void MarathonThingItemPart::Configure(const engine::Json& v) {
  const engine::json::Reader r(v, "Menu::Marathon::MarathonThingItemPart");
  // The kind is authored as a number; without one the slot keeps the kind it already has.
  resType = static_cast<Menu::ResType>(r.Int("ResType", static_cast<int32_t>(resType)));
  widgets_.Read(v);
}

void MarathonThingItemPart::SetCount(const std::string& text) {
  widgets_.ResolveOnce(*this);
  SetText(countTxt, text);
}

// A slot without a text widget reports an empty string.
std::string MarathonThingItemPart::CountText() const {
  auto* t = countTxt.Get();
  return t ? t->GetText() : std::string();
}

const Menu::WidgetTable MarathonChest::kWidgets{"Menu::Marathon::MarathonChest",
                                                {
                                                    {"chestImg", &MarathonChest::chestImg},
                                                    {"checkmarkGO", &MarathonChest::checkmarkGO},
                                                }};

void MarathonChest::Configure(const engine::Json& v) { widgets_.Read(v); }

// Changes the alpha alone and writes the colour back, so the picture's tint survives. Going back
// to false restores full alpha, which a ladder started again needs.
void MarathonChest::SetCollected(bool collected) {
  widgets_.ResolveOnce(*this);
  if (auto* img = chestImg.Get()) {
    engine::Color c = img->GetColor();
    c.a = collected ? kCollectedChestAlpha : 1.f;
    img->SetColor(c);
  }
  Show(checkmarkGO, collected);
}

// The checkmark itself is the stored state; there is no separate flag to keep in step.
bool MarathonChest::IsCollected() const { return Shown(checkmarkGO); }

const Menu::WidgetTable MarathonInfo::kWidgets{"Menu::Marathon::MarathonInfo",
                                               {
                                                   {"titleTxt", &MarathonInfo::titleTxt},
                                                   {"rewardList", &MarathonInfo::rewardList},
                                                   {"chests", &MarathonInfo::chests},
                                               }};

void MarathonInfo::Configure(const engine::Json& v) { widgets_.Read(v); }

// The title's number is the count of level widgets the view passes, not the count of rows in the
// table.
void MarathonInfo::Init(MarathonView* view, int32_t levels) {
  widgets_.ResolveOnce(*this);
  maraphoneView = engine::Ref<MarathonView>(view);
  SetText(titleTxt, Menu::Localized("mr_rewards_title", {levels}));
}

// Each slot shows one kind as collected over total. The kind comes from the slot, so the order of
// elements inside the bundles does not matter.
void MarathonInfo::SetChanges(const Menu::Loot& collected, const Menu::Loot& all, int32_t chestsCollected) {
  widgets_.ResolveOnce(*this);
  for (auto& slot : rewardList) {
    auto* s = slot.Get();
    if (!s) continue;
    const Menu::LootElement* total = FirstOf(all, s->GetResType());
    // A kind the ladder does not pay hides its slot; the next slots still show their own kinds
    // (stopping here would leave them with the numbers of an earlier run).
    s->GetGameObject()->SetActive(total != nullptr);
    if (!total) continue;
    const Menu::LootElement* got = FirstOf(collected, s->GetResType());
    // A kind the ladder pays but the player has not won yet counts as 0 of its total.
    s->SetCount(KFormatIntText::Parse(got ? got->elCount : 0, true, 3) + "/" +
                KFormatIntText::Parse(total->elCount, true, 3));
  }
  // Chests fill in list order by number, not by which level gave them: with 2 collected, the
  // chests at 0 and 1 are marked and the one at 2 is not.
  for (size_t k = 0; k < chests.size(); ++k)
    if (auto* chest = chests[k].Get()) chest->SetCollected(static_cast<int32_t>(k) < chestsCollected);
}

// ---------------------------------------------------------------- reset button

const Menu::WidgetTable MarathonResetButton::kWidgets{"Menu::Marathon::MarathonResetButton",
                                                      {
                                                          {"resetBtnGO", &MarathonResetButton::resetBtnGO},
                                                          {"waitResetBtnGO", &MarathonResetButton::waitResetBtnGO},
                                                          {"waitTxt", &MarathonResetButton::waitTxt},
                                                          Menu::OnClick("button", &MarathonResetButton::OnResetClick),
                                                      }};

void MarathonResetButton::Configure(const engine::Json& v) { widgets_.Read(v); }

void MarathonResetButton::Init(MarathonView* view) {
  widgets_.ResolveOnce(*this);
  marathonView = engine::Ref<MarathonView>(view);
  // Looked up once and kept, because Tick rebuilds the waiting text each time it runs during a
  // wait.
  waitResetTxtLocalized = Localizer::GetTextLocalize("mr_update");
}

// Setting none first makes the next SetState count as a change and repaint the buttons, even if
// the situation is the same as at the last opening. Refresh may leave the state at inProcess,
// which the view tests right after this call.
void MarathonResetButton::Open() {
  widgets_.ResolveOnce(*this);
  state = ResetState::none;
  // An object that is inactive in the hierarchy stays off the timer here; OnEnable subscribes it
  // later.
  Subscribe(GetGameObject()->ActiveInHierarchy());
  Refresh();
}

// Completeness is worked out before Tick, since Tick and SetState choose between the manual and
// the automatic reset by it.
void MarathonResetButton::Refresh() {
  const DataMarathon* data = marathonView.Get() ? marathonView.Get()->Data() : nullptr;
  isMarathonComplete = data && data->missionCompleteCount >= DataMarathon::LevelsCount();
  Tick();
}

void MarathonResetButton::OnEnable() {
  widgets_.ResolveOnce(*this);
  Subscribe(true);
}

void MarathonResetButton::OnDisable() { Subscribe(false); }

// Open and OnEnable may both ask for a subscription; the flag lets one through, so Tick is not run
// twice per timer event.
void MarathonResetButton::Subscribe(bool on) {
  if (on == subscribed_) return;
  // The bound action is made once and kept, so that Unsubscribe is given the same one that was
  // subscribed.
  if (!tick_) tick_ = engine::Action<>::Bind(this, &MarathonResetButton::Tick);
  if (on) Timer::onTick.Subscribe(tick_);
  else Timer::onTick.Unsubscribe(tick_);
  subscribed_ = on;
}

// Picks the state from the model and the clock. A missing model or a run not yet started hides
// both the reset and the waiting button.
void MarathonResetButton::Tick() {
  const DataMarathon* data = marathonView.Get() ? marathonView.Get()->Data() : nullptr;
  if (!data || !data->isStarted) {
    SetState(ResetState::disable);
    return;
  }
  // Measured against the server's time, so changing the device clock does not bring the reset
  // nearer. With a reset at 1000 and the time at 940, 60 is left and the button waits.
  const int64_t left = data->nextResetTime - Timer::ServerTimeNow();
  if (left > 0) {
    SetState(isMarathonComplete ? ResetState::autoResetWait : ResetState::wait);
    // The formatter gets 32 bits, so a remainder beyond INT32_MAX is capped there instead of
    // wrapping in the cast.
    SetText(waitTxt, waitResetTxtLocalized + " " +
                         Timer::GetTimerFormat(static_cast<int32_t>(std::min<int64_t>(left, INT32_MAX))));
  } else if (state != ResetState::inProcess) {
    // The time is up. A request under way is left alone, or the next tick would bring the button
    // back and allow a second request before the first is answered.
    SetState(ResetState::ready);
  }
}

// Repaints on a change of state, so repeated ticks in one state cost nothing here. Code that
// writes the state field directly relies on a later SetState to repaint.
void MarathonResetButton::SetState(ResetState s) {
  if (s == state) return;
  state = s;
  // Both waiting states look alike; they differ in whether the ladder is complete.
  Show(waitResetBtnGO, s == ResetState::wait || s == ResetState::autoResetWait);
  if (s == ResetState::ready && isMarathonComplete) {
    // A complete ladder is reset by the server when its time comes: the screen only reloads.
    Show(resetBtnGO, false);
    // Set before the reload starts: its answer runs through SetChanges, Refresh and Tick back to
    // here, and any other value would let the same ready state ask for another reload.
    state = ResetState::inProcess;
    if (auto* v = marathonView.Get()) v->UpdateMarathonData();
    return;
  }
  // This also hides the button for inProcess, so it disappears while the server is asked.
  Show(resetBtnGO, s == ResetState::ready);
}

// Nothing is sent yet: the request goes out from OnResetConfirmed after the popup. A locked view
// ignores the click.
void MarathonResetButton::OnResetClick() {
  auto* view = marathonView.Get();
  auto* ui = view ? view->GetUIManager() : nullptr;
  if (!ui || view->IsViewLock()) return;
  Menu::SoundController::PlaySingle(Menu::SoundClipType::ClickButton);
  ui->OpenConfirmationPopup("cnf_marathon", engine::WhileAlive(this, &MarathonResetButton::OnResetConfirmed), {});
}

void MarathonResetButton::OnResetConfirmed() {
  auto* view = marathonView.Get();
  auto* dm = DataManager::Instance();
  auto* reset = dm ? dm->GetDataModel<DataMarathonReset>() : nullptr;
  // Checked before the lock, because without a request no answer would come to unlock the buttons.
  if (!view || !reset) return;
  view->LockButtons();
  SetState(ResetState::inProcess);
  // The answer may arrive after the button is destroyed, so the callback holds a reference it can
  // test instead of a bare this.
  engine::Ref<MarathonResetButton> self(this);
  reset->LoadData([self](IData* data) {
    // An answer without data counts as a refusal.
    if (auto* b = self.Get()) b->OnResetAnswer(data && data->IsSuccess());
  });
}

void MarathonResetButton::OnResetAnswer(bool success) {
  // Only a reset the server made frees the cars of the run; a refused one keeps the run going
  // with its used cars, and the button comes back.
  if (success) Menu::Garage::MarathonGPM{}.ClearLockCars();
  else state = ResetState::none;
  // The cars have been dealt with by now, so that step does not depend on the view still existing.
  auto* view = marathonView.Get();
  if (!view) return;
  // The repaint ends in Refresh, which picks the button's next state: after a refusal the state is
  // none, and a reset time already past turns it to ready again.
  view->SetChanges();
  view->UnlockButtons();
}

// ---------------------------------------------------------------- zoom

const Menu::WidgetTable MarathonZoom::kWidgets{"Menu::Marathon::MarathonZoom",
                                               {
                                                   {"rect", &MarathonZoom::rect},
                                                   {"canvas", &MarathonZoom::canvas},
                                                   {"infoPanel", &MarathonZoom::infoPanel},
                                                   Menu::OnClick("closeButton", &MarathonZoom::Unzoom),
                                               }};

void MarathonZoom::Configure(const engine::Json& v) {
  const engine::json::Reader r(v, "Menu::Marathon::MarathonZoom");
  speedOfZoom = r.Float("speedOfZoom", speedOfZoom);
  widgets_.Read(v);
}

// Gives null when the ladder object or its rect is missing; the methods here test for that before
// moving anything.
engine::RectTransform* MarathonZoom::Rect() const {
  auto* g = rect.Get();
  return g ? g->GetComponent<engine::RectTransform>() : nullptr;
}

// Puts the ladder back at its origin and at scale 1 without a move. The view calls it at set-up,
// on opening and on closing, so a zoom cut short does not carry over.
void MarathonZoom::Init() {
  widgets_.ResolveOnce(*this);
  if (auto* r = Rect()) {
    r->SetAnchoredPosition({0, 0});
    r->GetTransform().SetLocalScale({1, 1});
  }
  isZoom = false;
  phase = Phase::None;
  Show(infoPanel, false);
}

// targetX is the ladder position, at scale 1, that brings the chosen level to the origin.
void MarathonZoom::StartZoom(float targetX) {
  widgets_.ResolveOnce(*this);
  auto* r = Rect();
  // Refused until a zoom-out has fully ended. Otherwise previousPos would be taken in mid-move and
  // the ladder would not return to where it began.
  if (isZoom || !r) return;
  // The offset is taken when the layout has sized the screen. The panel is hidden until now and
  // so not laid out: a panel of fixed width gives its authored width.
  auto width = [](const engine::Ref<engine::GameObject>& g) {
    auto* t = g.Get() ? g.Get()->GetComponent<engine::RectTransform>() : nullptr;
    if (!t) return 0.f;
    // Equal left and right anchors mean a fixed width, held in the size delta. With stretched
    // anchors the delta is relative to the parent, so the laid-out width is read.
    return t->AnchorMin().x == t->AnchorMax().x ? t->SizeDelta().x : t->Rect().width;
  };
  // Half the difference of the widths: a canvas of 1920 and a panel of 600 give 660.
  smeshenie = (width(canvas) - width(infoPanel)) * 0.5f;
  previousPos = r->AnchoredPosition();
  isZoom = true;
  Show(infoPanel, true);
  // Distances inside the ladder grow with its scale, so the position is scaled before the offset
  // is added: -500 becomes -600, and with an offset of 660 the target is 60.
  targetPos = {targetX * kZoomScale + smeshenie, 0};
  phase = Phase::In;
}

// The panel goes at once while the ladder still travels, and isZoom stays set until Step ends the
// move. Called during a zoom-in, it turns back from the scale reached.
void MarathonZoom::Unzoom() {
  if (!isZoom) return;
  Show(infoPanel, false);
  phase = Phase::Out;
}

// The move itself is in Step, which takes the elapsed time as an argument and does not read the
// clock.
void MarathonZoom::Update() { Step(engine::Time::DeltaTime()); }

// Covers a share t of the remaining way in each call, so the move slows towards its end.
void MarathonZoom::Step(float dt) {
  auto* r = Rect();
  if (!r || phase == Phase::None) return;
  // A long frame must not carry the ladder past its target: the step is at most the whole way.
  const float t = std::clamp(dt * speedOfZoom, 0.f, 1.f);
  // The scale is read back from the transform and is the move's only progress value, so turning
  // round midway needs no extra bookkeeping.
  const float scale = r->GetTransform().LocalScale().x;
  // Once past its stop the move lands on its end rather than where the last step left it: the
  // ladder would otherwise stay a twentieth of the way short, 75 px left after a zoom onto the
  // sixth level.
  auto finish = [&](float s, engine::Vector2 pos) {
    r->GetTransform().SetLocalScale({s, s});
    r->SetAnchoredPosition(pos);
    phase = Phase::None;
  };
  if (phase == Phase::In) {
    // With t = 0.1 the scale goes from 1 to 1.02, then to 1.038, and so on. Such steps come ever
    // closer without arriving, which is why the stop is needed; at this t it is passed on the 29th
    // step.
    const float s = scale + (kZoomScale - scale) * t;
    if (scale > kZoomInStop || s > kZoomInStop) {
      finish(kZoomScale, targetPos);
      return;
    }
    r->GetTransform().SetLocalScale({s, s});
    // Position and scale use the same t, so they approach their ends together.
    r->SetAnchoredPosition(Lerp(r->AnchoredPosition(), targetPos, t));
  } else {
    // The same easing towards 1: from 1.2 with t = 0.1 the first step gives 1.18, and the move
    // ends once the scale falls below 1.01.
    const float s = scale + (1.f - scale) * t;
    if (scale < kZoomOutStop || s < kZoomOutStop) {
      finish(1.f, previousPos);
      // Cleared when the ladder is back, which is when StartZoom accepts a new level.
      isZoom = false;
      return;
    }
    r->GetTransform().SetLocalScale({s, s});
    r->SetAnchoredPosition(Lerp(r->AnchoredPosition(), previousPos, t));
  }
}

// Differs from isZoom during a zoom-out, when the panel is already hidden but the ladder is still
// moving.
bool MarathonZoom::IsInfoShown() const { return Shown(infoPanel); }

float MarathonZoom::Scale() const {
  auto* r = Rect();
  return r ? r->GetTransform().LocalScale().x : 1.f;
}

engine::Vector2 MarathonZoom::Position() const {
  auto* r = Rect();
  return r ? r->AnchoredPosition() : engine::Vector2{0, 0};
}

// ---------------------------------------------------------------- screen

const Menu::WidgetTable MarathonView::kWidgets{
    "Menu::Marathon::MarathonView",
    {
        {"missions", &MarathonView::missions},
        {"marathonInfo", &MarathonView::marathonInfo, "", Menu::WidgetFlags::Required},
        {"resetBtn", &MarathonView::resetBtn, "", Menu::WidgetFlags::Required},
        {"startRaceBtnGO", &MarathonView::startRaceBtnGO},
        {"zoom", &MarathonView::zoom},
        Menu::OnClick("startButton", &MarathonView::StartRace),
    }};

void MarathonView::Configure(const engine::Json& v) {
  BaseView::Configure(v);
  widgets_.Read(v);
}

void MarathonView::Init(Menu::UIManager* manager, DataManager* data) {
  // The widgets are resolved first, because the loops below go through references that this call
  // fills.
  widgets_.Resolve(*this);
  if (auto* b = resetBtn.Get()) b->Init(this);
  // A level's number is its place in the authored list. SetChanges and StartRace index the list by
  // the completed count, so the list must stand in ladder order.
  for (size_t i = 0; i < missions.size(); ++i)
    if (auto* m = missions[i].Get()) m->Init(static_cast<int32_t>(i), this);
  if (auto* info = marathonInfo.Get()) info->Init(this, static_cast<int32_t>(missions.size()));
  if (auto* z = zoom.Get()) z->Init();
  BaseView::Init(manager, data);
}

// Fetched anew on each call and may be null; callers treat null as a ladder with nothing
// completed.
DataMarathon* MarathonView::Data() const { return DataMarathon::Registered(); }

// Fills the open-info that the race's link carries, so the next Open with it can show the result.
// A link of another view, or one with another kind of open-info, is left untouched and gives
// false.
bool MarathonView::DeliverOutcome(const std::shared_ptr<ParentView>& link, const Menu::Race::RaceOutcome& o) {
  auto info = link && link->viewType == Menu::ViewType::Marathon
                  ? std::dynamic_pointer_cast<MarathonOpenInfo>(link->openInfo)
                  : nullptr;
  if (!info) return false;
  info->stars = o.stars;
  info->loot = o.loot;
  // A chest without contents is turned into null, so the code after it has one form of no chest to
  // test for.
  info->lootChest = o.lootChest && !o.lootChest->resOnTypes.empty() ? o.lootChest : nullptr;
  info->GPM = o.GPM;
  info->isWin = o.isWin;
  info->level = o.level;
  info->carId = o.carId;
  // This mark is what makes Open call MissionDone.
  info->isFromRace = true;
  return true;
}

void MarathonView::Open(OpenInfoPtr openInfoIn, ParentViewPtr parent) {
  info_ = std::dynamic_pointer_cast<MarathonOpenInfo>(openInfoIn);
  if (!info_) {
    if (openInfoIn) Logger::LogError("The marathon screen was opened with another kind of open-info; it opens anew");
    info_ = std::make_shared<MarathonOpenInfo>();
  }
  // Without the table each level gets a null row and goes off, and the start button stays hidden
  // with them.
  auto* ladder = GetDataManager() ? GetDataManager()->marathoneDatabase.get() : nullptr;
  for (auto& m : missions)
    if (auto* mission = m.Get()) {
      mission->HideContent();
      // Table levels count from 1 and widgets from 0, so the widget at 0 asks for level 1.
      mission->SetLevel(ladder ? ladder->GetMarathoneLevelInfoAtLevel(mission->MissionNumber() + 1) : nullptr);
    }
  if (auto* z = zoom.Get()) z->Init();
  // Opened first, so that the result screens go over it and the lock of a win stays.
  BaseView::Open(info_, std::move(parent));
  if (info_->isFromRace) {
    // Cleared before the result is shown, so opening again with the same open-info does not show
    // it twice.
    info_->isFromRace = false;
    MissionDone(info_);
  }
  if (auto* b = resetBtn.Get()) {
    b->Open();
    // Opening the button may already have started a reload, when a complete ladder's time is up.
    // The repaint is then left to the answer, and the levels stay hidden until it comes instead of
    // showing the old run.
    if (b->State() != ResetState::inProcess) SetChanges();
  } else {
    SetChanges();
  }
  OpenTutorIfDue();
}

void MarathonView::OpenTutorIfDue() {
  auto* dm = GetDataManager();
  auto* init = dm ? dm->GetDataModel<DataPlayerInit>() : nullptr;
  // Left out for migrated users, once the tutorial's key is stored, and while a tutorial object
  // from before still exists.
  if ((init && init->IsMigrateUser()) || engine::Prefs::HasKey(kTutorKey) || marathoneTutor.Get()) return;
  marathoneTutor = Menu::Interactive::StartPartTutorial(kTutorTemplate, kTutorKey);
}

// Takes the outcome apart once: a win opens the reward screen and locks this one, a loss opens the
// lose screen. The open-info is emptied of loot, chest and mission along the way.
void MarathonView::MissionDone(const std::shared_ptr<MarathonOpenInfo>& oi) {
  // The mission holds this screen's link and so its open-info: the open-info lets go of it.
  auto gpm = std::move(oi->GPM);
  oi->GPM = nullptr;
  auto* ui = GetUIManager();
  if (oi->isWin) {
    // The lock lasts until the win screen's close callback. Without a UI manager there is no such
    // screen, so the branch below unlocks at once.
    LockButtons();
    auto win = std::make_shared<Menu::Reward::WinRewardOpen>();
    // Missing loot becomes an empty bundle, so the win screen is given a non-null pointer.
    win->loot = oi->loot ? oi->loot : std::make_shared<Menu::Loot>();
    win->stars = 2;
    win->chestLoot = oi->lootChest;
    win->lootChest = oi->lootChest;
    win->GPM = gpm;
    win->isFromRace = true;
    win->onCloseCallback = engine::WhileAlive(this, &MarathonView::UnlockButtons);
    if (ui) ui->OpenWindow(Menu::ViewType::WinReward, win, GetParentView());
    else UnlockButtons();
  } else if (ui) {
    // The lose screen reads the mission: it gets the result as it came, with its mission.
    auto lost = std::make_shared<MarathonOpenInfo>(*oi);
    // A copy takes the mission and the race mark, so neither gets back into this screen's own
    // open-info.
    lost->GPM = gpm;
    lost->isFromRace = true;
    ui->OpenWindow(Menu::ViewType::LooseReward, lost, GetParentView());
  }
  // Losing level 4 sends marathonFinish_level_4_isWin_False.
  Menu::Analytics::Send("marathonFinish_level_" + std::to_string(oi->level) + "_isWin_" +
                        (oi->isWin ? "True" : "False"));
  if (oi->isWin) DataTextQuest::Advance(kQuestMarathonWin);
  // The result screens hold their own shared pointers, so letting go here does not take the loot
  // from them.
  oi->loot = nullptr;
  oi->lootChest = nullptr;
}

// Repaints the whole screen from the completed count and the table rows. It runs on opening and
// after each reset or reload answer; without a model the count is 0.
void MarathonView::SetChanges() {
  const DataMarathon* data = Data();
  const int32_t c = data ? data->missionCompleteCount : 0;
  Menu::Loot collected, all;
  int32_t chests = 0;
  for (auto& m : missions) {
    auto* mission = m.Get();
    if (!mission) continue;
    // Called before the row is tested, so a level without a row gets switched off as well.
    mission->SetChanges(c);
    const auto& row = mission->MarathonLevel();
    if (!row) continue;
    // The totals are summed from the rows: with 2 levels completed out of 3 that pay 10 each,
    // collected is 20 and all is 30. Chest contents are not added; chests are counted by number.
    if (row->loot) all.Add(*row->loot);
    if (mission->MissionNumber() < c) {
      if (row->loot) collected.Add(*row->loot);
      if (!row->lootChest.isEmpty) ++chests;
    }
  }
  // The start button needs a next level that the table knows.
  const bool hasNext = c < static_cast<int32_t>(missions.size()) && missions[static_cast<size_t>(c)].Get() &&
                       missions[static_cast<size_t>(c)].Get()->MarathonLevel().has_value();
  // On a complete ladder the count equals the number of levels, no next one exists and the button
  // goes.
  Show(startRaceBtnGO, hasNext);
  if (auto* info = marathonInfo.Get()) info->SetChanges(collected, all, chests);
  // Comes last because Refresh may start a reload whose answer runs this method again.
  if (auto* b = resetBtn.Get()) b->Refresh();
}

void MarathonView::OpenAnimationCallback() { OnOpened.Invoke(); }

bool MarathonView::IsStartShown() const { return Shown(startRaceBtnGO); }

// Locks first, so a second click during the start is ignored. Both ways out unlock again, unless
// the view is gone by then.
void MarathonView::StartRace() {
  if (isViewLock) return;
  LockButtons();
  const DataMarathon* data = Data();
  const int32_t c = data ? data->missionCompleteCount : 0;
  // The completed count is also the index of the next level. It is checked against the list first,
  // as a complete ladder points one past the end.
  Mission* next =
      c >= 0 && c < static_cast<int32_t>(missions.size()) ? missions[static_cast<size_t>(c)].Get() : nullptr;
  auto* ui = GetUIManager();
  if (!next || !next->MarathonLevel() || !ui) {
    Logger::LogError("Marathon level ", c + 1, " has no table row; the race does not start");
    UnlockButtons();
    return;
  }
  Menu::SoundController::PlaySingle(Menu::SoundClipType::ClickButton);
  const Database::MarathoneLevel& row = *next->MarathonLevel();
  marathonGPM = std::make_shared<Menu::Garage::MarathonGPM>(Menu::GameplayModType::Marathon);
  marathonGPM->levelId = row.level;
  // The link is the way back from the race. It is held as const here, while the mission takes a
  // link it can change.
  marathonGPM->parentView = std::const_pointer_cast<ParentView>(GetParentView());
  // Rounded to the nearest whole number rather than cut off: 89.6 becomes 90, not 89.
  marathonGPM->reqTime = static_cast<int32_t>(std::lround(static_cast<double>(row.requirementTime)));
  marathonGPM->countBots = 0;
  Menu::Garage::MissionInfo mission;
  mission.carTypeAccept = row.carType;
  mission.mapID = row.mapID;
  mission.qualityID = 0;
  marathonGPM->AddMisson(mission);
  Menu::Analytics::Send("marathonRaceStart_level_" + std::to_string(c + 1));
  engine::Ref<MarathonView> self(this);
  // The car choice gets the link before the window closes, because Close replaces it with a new
  // one.
  engine::Hook<Menu::Compain::ISelectCarOpener>::Get().Open(*ui, marathonGPM, GetParentView());
  ui->CloseWindow(GetViewType(), false);
  // Closing may destroy the view, so its members are touched only after this test.
  if (!self) return;
  UnlockButtons();
  OnClickStartBtn.Invoke();
}

// Repaints whether or not the load succeeded; after a failure the screen shows what the model
// holds.
void MarathonView::UpdateMarathonData() {
  auto* data = Data();
  if (!data) return;
  engine::Ref<MarathonView> self(this);
  data->LoadData([self](IData*) {
    if (auto* v = self.Get()) v->SetChanges();
  });
}

void MarathonView::ZoomTo(Mission* mission) {
  auto* z = zoom.Get();
  if (!z || !mission || isViewLock) return;
  auto* r = mission->GetGameObject()->GetComponent<engine::RectTransform>();
  // The ladder position that brings the level to the ladder's origin.
  z->StartZoom(r ? -r->AnchoredPosition().x : 0.f);
}

// True means the key was used up here by closing the panel. The panel hides at once, so the next
// press is passed on even while the ladder still moves back.
bool MarathonView::HandleBackKeyForPanelInFront() {
  auto* z = zoom.Get();
  if (!z || !z->IsInfoShown()) return false;
  z->Unzoom();
  return true;
}

void MarathonView::RightTopPanelOnClick(Menu::PanelItemBase* item) {
  // Other panel items are ignored, as is the shop while the buttons are locked.
  if (!item || isViewLock || item->GetPanelItemType() != Menu::TopPanel::PanelItemType::Shop) return;
  auto* ui = GetUIManager();
  if (!ui) return;
  OnClickShopBtn.Invoke();
  auto shop = std::make_shared<Menu::ShopOpenInfo>();
  shop->defoultTab = kMarathonCoinTab;
  // Taken before the close, which leaves a new link behind.
  ParentViewPtr link = GetParentView();
  Menu::SwitchView(ui, this, Menu::ViewType::Shop, shop, link);
}

void MarathonView::Close(bool isPreviousOpen) {
  // Whatever opened the marathon, going back from it leads to the lobby.
  ParentViewPtr lobby;
  // The lobby's own link is preferred to a new one, so whatever open-info it carries is kept.
  if (BaseView* l = GetUIManager() ? GetUIManager()->GetViewController(Menu::ViewType::Lobby) : nullptr;
      l && l->GetParentView())
    lobby = l->GetParentView();
  // Also catches a lobby link that points to another view; a bare link to the lobby then takes its
  // place.
  if (!lobby || lobby->viewType != Menu::ViewType::Lobby)
    lobby = std::make_shared<const ParentView>(nullptr, Menu::ViewType::Lobby, nullptr);
  // The new link keeps this screen's open-info and has the lobby as its parent, whichever screen
  // opened the marathon.
  parentView = std::make_shared<const ParentView>(lobby, GetViewType(), openInfo);
  // The reference is cleared as well, so that OpenTutorIfDue does not take the old tutorial for a
  // running one.
  if (auto* t = marathoneTutor.Get()) engine::GameObject::Destroy(t);
  marathoneTutor = nullptr;
  if (auto* z = zoom.Get()) z->Init();
  BaseView::Close(isPreviousOpen);
}

// Reports widget states next to the model's numbers, so a difference between display and data can
// be seen. Parts that are absent give defaults or are left out of their lists.
engine::Json MarathonView::StateJson() const {
  // Indexed by the numeric value of ResetState, so the order here must follow the enum.
  static const char* const kResetStates[] = {"none", "disable", "ready", "inProcess", "wait", "autoResetWait"};
  const DataMarathon* data = Data();
  engine::Json levels = engine::Json::array();
  for (const auto& m : missions)
    if (auto* mission = m.Get())
      levels.push_back({{"level", mission->MissionNumber() + 1},
                        {"state", mission->StateName()},
                        {"mark", mission->MarkName()},
                        {"timeMs", mission->MarathonLevel() ? mission->MarathonLevel()->requirementTime : 0}});
  engine::Json rewards = engine::Json::array();
  engine::Json chests = engine::Json::array();
  if (auto* info = marathonInfo.Get()) {
    for (const auto& s : info->RewardList())
      if (auto* slot = s.Get())
        rewards.push_back({{"resType", static_cast<int>(slot->GetResType())},
                           {"shown", slot->GetGameObject()->ActiveSelf()},
                           {"text", slot->CountText()}});
    for (const auto& c : info->Chests())
      if (auto* chest = c.Get()) chests.push_back(chest->IsCollected());
  }
  auto* reset = resetBtn.Get();
  auto* z = zoom.Get();
  return {{"open", IsOpened()},
          {"completed", data ? data->missionCompleteCount : 0},
          {"isStarted", data ? data->isStarted : false},
          {"nextReset", data ? data->nextResetTime : 0},
          {"levels", levels},
          {"rewards", rewards},
          {"chests", chests},
          {"startShown", IsStartShown()},
          {"resetState", kResetStates[static_cast<int>(reset ? reset->State() : ResetState::none)]},
          {"zoom",
           {{"isZoom", z ? z->IsZoom() : false},
            {"infoShown", z ? z->IsInfoShown() : false},
            {"scale", z ? z->Scale() : 1.f},
            {"position", {z ? z->Position().x : 0.f, z ? z->Position().y : 0.f}}}}};
}

}  // namespace Menu::Marathon
