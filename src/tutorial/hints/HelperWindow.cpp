#include "tutorial/hints/HelperWindow.h"

#include <algorithm>

#include "core/GameCore.h"
#include "core/Guides.h"
#include "core/Localizer.h"
#include "core/Logger.h"
#include "core/SoundController.h"
#include "core/TutorialBase.h"
#include "data/DataManager.h"
#include "data/DataUserData.h"
#include "data/HelperWindowsDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/io/JsonAccess.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextCase.h"
#include "modes/DataCompain.h"
#include "tutorial/TutorialSteps.h"
#include "tutorial/story/Story.h"
#include "ui/BaseView.h"
#include "ui/UIManager.h"

namespace Menu::Tutorial {

namespace {
HelperWindowsDatabase* HintTable() {
  auto* dm = DataManager::Instance();
  return dm ? dm->helperDatabase.get() : nullptr;
}
}  // namespace

// ---------------------------------------------------------------- allow checks

void HelperAllowChack::Awake() {
  auto* dm = DataManager::Instance();
  compain_ = dm ? dm->GetDataModel<DataCompain>() : nullptr;
}

bool HelperAllowChack::LevelHasStars(int32_t level) const {
  auto* m = compain_ ? compain_->GetMission(1, level) : nullptr;
  return m && m->UserStars() > 0;
}

// The campaign model keeps a record for its open level from the start, so "not played yet" is a
// level without a record or with one that has no star.
bool CRHComp1Mission1::IsAllow() { return compain_ && !LevelHasStars(1); }

// ---------------------------------------------------------------- hint window

const Menu::WidgetTable HelperWindow::kWidgets{
    "Menu::Tutorial::HelperWindow",
    {{"chackHelper", &HelperWindow::chackHelper},
     {"tutorIndicators", &HelperWindow::tutorIndicators},
     // The control whose use completes the hint on screen (the button the hint is about).
     Menu::OnClick("completeBtn", &HelperWindow::Complete, "", Menu::WidgetFlags::Relative)}};

void HelperWindow::Configure(const engine::Json& v) {
  widgets_.Read(v);
  idHelpers.clear();
  if (const engine::Json* ids = engine::json::GetArray(v, "idHelpers", "Menu::Tutorial::HelperWindow"))
    for (const auto& id : *ids) {
      if (id.is_number_integer()) idHelpers.push_back(id.get<int32_t>());
      else Logger::LogError("Menu::Tutorial::HelperWindow: a hint id that is not a number is left out");
    }
}

void HelperWindow::Awake() {
  widgets_.Resolve(*this);
  // The screen the window's control is on.
  for (engine::Transform* t = GetTransform().Parent(); t && !view_; t = t->Parent())
    view_ = t->GetGameObject()->GetComponent<::BaseView>();
}

int HelperWindow::litOnScreen_ = 0;

void HelperWindow::Start() {
  started_ = true;
  helperDB = HintTable();
  if (helperDB) {
    onUpdate_ = engine::Action<>::Bind(this, &HelperWindow::OnUpdateDB);
    helperDB->onComplete += onUpdate_;
  }
  Deactivate();
  OnUpdateDB();
}

bool HelperWindow::MayShow(int32_t id) {
  auto it = std::find_if(chackHelper.begin(), chackHelper.end(),
                         [id](const engine::Ref<HelperAllowChack>& c) { return c && c->GetHelperId() == id; });
  if (it != chackHelper.end() && !(*it)->IsAllow()) return false;
  const HelperInfo* row = helperDB->GetHelperAtId(id);
  return row && helperDB->IsIdsComplete(row->needIdsPreviousComplete);
}

void HelperWindow::OnUpdateDB() {
  if (!helperDB || removed_) return;
  bool anyPending = false;
  for (int32_t id : idHelpers) {
    const HelperInfo* row = helperDB->GetHelperAtId(id);
    if (!row || row->isComplete) continue;
    anyPending = true;
    if (!MayShow(id)) continue;
    currentId = id;
    hasCurrent_ = true;
    Activate();
    return;
  }
  if (anyPending) return;  // waits for a hint to become allowed
  removed_ = true;
  engine::GameObject::Destroy(GetGameObject());
}

void HelperWindow::Activate() {
  lit_ = true;
  Apply();
}

void HelperWindow::Deactivate() {
  lit_ = false;
  Apply();
}

bool HelperWindow::MayShowNow() const {
  if (Guides::OneAheadOf(Menu::Tutorial::Guide::Hint)) return false;
  // A window outside a screen (a test's) counts as on display.
  auto* view = view_.Get();
  return !view || PointerOnView::IsViewOnTop(*view);
}

void HelperWindow::Apply() {
  const bool show = lit_ && MayShowNow();
  if (applied_ && show == shown_) return;
  applied_ = true;
  shown_ = show;
  for (auto& i : tutorIndicators)
    if (i) i->SetActive(show);
  CountLit(show);
  Guides::SetHintShowing(this, show);
}

void HelperWindow::LateUpdate() { Apply(); }

// The skip-hints button sits over every screen: it shows while a window on the screen on display
// shows its badge and hides once none does (its view closed or covered, its hint done), so it
// never stands over another window.
void HelperWindow::OnEnable() {
  if (started_) Apply();
}
void HelperWindow::OnDisable() {
  CountLit(false);
  Guides::SetHintShowing(this, false);
  applied_ = false;
}

void HelperWindow::CountLit(bool on) {
  if (on == counted_) {
    if (!on) return;
  } else {
    counted_ = on;
    litOnScreen_ += on ? 1 : -1;
  }
  auto* ui = Menu::UIManager::Instance();
  if (auto* skip = ui ? ui->HelperSkipCanv() : nullptr) {
    if (on) skip->SetActive(true);
    else if (litOnScreen_ <= 0) skip->SetActive(false);
  }
}

void HelperWindow::Complete() {
  if (helperDB && hasCurrent_) {
    HelperInfo* row = helperDB->GetHelperAtId(currentId);
    if (row && helperDB->IsIdsComplete(row->needIdsPreviousComplete)) helperDB->SetComplete(*row);
  }
  Deactivate();
}

void HelperWindow::OnDestroy() {
  CountLit(false);
  Guides::SetHintShowing(this, false);
  // The table outlives the windows of a scene: a destroyed window must not be called.
  if (auto* db = HintTable(); db && onUpdate_) db->onComplete -= onUpdate_;
}

// ---------------------------------------------------------------- typed caption

const Menu::WidgetTable Teacher::kWidgets{"Menu::Tutorial::Teacher", {{"description", &Teacher::description, "."}}};

void Teacher::Configure(const engine::Json& v) { widgets_.Read(v); }
void Teacher::Awake() { widgets_.Resolve(*this); }

void Teacher::Start() {
  auto* label = description.Get();
  if (!label) return;
  text_ = Localizer::GetTextLocalize(label->GetText());
  started_ = true;
  StartRoutine(Typing());
}

void Teacher::OnEnable() {
  if (started_ && !typed_) StartRoutine(Typing());
}

engine::Routine Teacher::Typing() {
  if (auto* label = description.Get()) label->SetText({});
  // A letter is a whole UTF-8 sequence: half a Cyrillic letter is never on screen.
  std::string shown;
  for (size_t i = 0; i < text_.size();) {
    const size_t next = engine::NextCodePoint(text_, i);
    shown.append(text_, i, next - i);
    i = next;
    if (auto* label = description.Get()) label->SetText(shown);
    Menu::SoundController::PlaySingle(Menu::SoundClipType::TextPrint);
    co_await engine::WaitSeconds{kLetterSeconds};
  }
  typed_ = true;
}

}  // namespace Menu::Tutorial

// ---------------------------------------------------------------- delayed arrow

const Menu::WidgetTable SleepHelper::kWidgets{"SleepHelper", {{"arrow", &SleepHelper::arrow}}};

void SleepHelper::Configure(const engine::Json& v) { widgets_.Read(v); }

void SleepHelper::Awake() {
  widgets_.Resolve(*this);
  auto* dm = DataManager::Instance();
  userData = dm ? dm->GetDataModel<DataUserData>() : nullptr;
}

void SleepHelper::OnEnable() {
  if (auto* a = arrow.Get()) a->SetActive(false);
  if (wait_.Valid()) StopRoutine(wait_);
  wait_ = {};
  waited_ = false;
  // A finished tutorial shows no graphics any more, whatever its flag says.
  using Menu::Tutorial::Guides;
  if (Guides::StoryLineOnScreen() || Guides::FirstRunTutorialGraphics()) return;
  wait_ = StartRoutine(Wait());
}

engine::Routine SleepHelper::Wait() {
  co_await engine::WaitSeconds{kWaitSeconds};
  auto* me = userData ? userData->Myself() : nullptr;
  waited_ = me && me->Level() < kBelowLevel;
  if (waited_ && !OtherGuideUp())
    if (auto* a = arrow.Get()) a->SetActive(true);
}

bool SleepHelper::OtherGuideUp() { return Menu::Tutorial::Guides::OneAheadOf(Menu::Tutorial::Guide::DelayedArrow); }

void SleepHelper::LateUpdate() {
  auto* a = arrow.Get();
  if (waited_ && a) {
    const bool show = !OtherGuideUp();
    if (a->ActiveSelf() != show) a->SetActive(show);
  }
  Menu::Tutorial::Guides::SetDelayedArrowShowing(this, a && a->ActiveInHierarchy());
}

void SleepHelper::OnDisable() { Menu::Tutorial::Guides::SetDelayedArrowShowing(this, false); }

// ---------------------------------------------------------------- skip button

const Menu::WidgetTable HelperSkipCanv::kWidgets{"HelperSkipCanv",
                                                 {Menu::OnClick("button", &HelperSkipCanv::SkipClick, "Button")}};

void HelperSkipCanv::Configure(const engine::Json& v) { widgets_.Read(v); }
void HelperSkipCanv::Awake() { widgets_.Resolve(*this); }

void HelperSkipCanv::SkipClick() {
  if (auto* db = Menu::Tutorial::HintTable()) db->SkipAllSteps();
  GetGameObject()->SetActive(false);
}
