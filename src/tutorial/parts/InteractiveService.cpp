/*
 * Walks the player through a part tutorial by instantiating one step template at a time, at the
 * position held in stageIterator and stepIterator. Start loads the first step; a finished step
 * calls OnCompleteStep, which removes it, records progress and has TryLoadEpisodes look for the
 * next, until none is found and Finish destroys the canvas. Meanwhile LateUpdate works out whether
 * the tutorial is visible and passes that to Guides and to the skip button. The save key has to
 * arrive through Init before the first step completes.
 */
#include "tutorial/parts/InteractiveService.h"

#include "core/Guides.h"
#include "core/Logger.h"
#include "core/UIWidgets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Templates.h"
#include "engine/io/Prefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ObjectPath.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "tutorial/PointAt.h"
#include "tutorial/parts/StepTutorialBase.h"
#include "tutorial/story/Dialogue.h"
#include "tutorial/story/Story.h"

namespace Menu::Interactive {

const Menu::WidgetTable InteractiveService::kWidgets{"Menu::Interactive::InteractiveService",
                                                     {{"trTutorial", &InteractiveService::trTutorial, "."},
                                                      {"dialogue", &InteractiveService::dialogue},
                                                      {"skipBtn", &InteractiveService::skipBtn}}};

void InteractiveService::Configure(const engine::Json& v) { widgets_.Read(v); }

void InteractiveService::Awake() {
  widgets_.Resolve(*this);
  // LateUpdate fades the whole canvas through this group, so one is added when the object has
  // none.
  group_ = GetGameObject()->GetComponent<engine::CanvasGroup>();
  if (!group_) group_ = GetGameObject()->AddComponent<engine::CanvasGroup>();
  if (auto* s = skipBtn.Get())
    if (auto* b = s->GetComponent<engine::Button>())
      b->onClick.Add(engine::Action<>::Bind(this, &InteractiveService::SkipStep));
}

void InteractiveService::Start() {
  stageIterator = 0;
  stepIterator = 0;
  TryLoadEpisodes();
}

// Tries the current position, then the first step of the next stage, then ends. With steps 0 and 1
// in Stage_0, completing step 1 probes Stage_0/step_2, misses, and tries Stage_1/step_0. Just one
// stage ahead is probed, so a gap in the stage numbers ends the tutorial.
void InteractiveService::TryLoadEpisodes() {
  if (LoadEpisode()) return;
  ++stageIterator;
  stepIterator = 0;
  if (!LoadEpisode()) Finish();
}

bool InteractiveService::LoadEpisode() {
  const std::string path =
      PathLoad() + "/Stage_" + std::to_string(stageIterator) + "/step_" + std::to_string(stepIterator);
  // Steps are found by probing, so a missing one is the normal end of a stage: no error line.
  if (!engine::Templates::Exists(path)) return false;
  engine::GameObject* obj = engine::Templates::Instantiate(path, trTutorial ? &trTutorial->GetTransform() : nullptr);
  if (!obj) return false;
  // Recorded before Init, so that a step completing during its own Init already finds its object
  // here to be removed.
  stepObject_ = obj;
  curentStep = obj->GetComponent<IReleaseble>();
  if (curentStep) curentStep->Init(this);
  else Logger::LogError("Part tutorial step ", path, " has nothing that completes it; it stays until skipped");
  return true;
}

void InteractiveService::OnCompleteStep() {
  if (finished_) return;
  if (auto* obj = stepObject_.Get()) {
    // Hidden at once (its wait stops) and gone at the end of the frame: the event that
    // completed it may still be running.
    obj->SetActive(false);
    engine::GameObject::Destroy(obj);
  }
  stepObject_.Reset();
  curentStep = nullptr;
  ++stepIterator;
  SaveProgress();
  TryLoadEpisodes();
}

void InteractiveService::SaveProgress() {
  if (keySaveTutor.empty()) {
    Logger::LogError("Part tutorial ", Name(), " has no save key: its host will start it again");
    return;
  }
  // An existing key is left alone whatever its value, so the steps after the first write nothing.
  if (!engine::Prefs::HasKey(keySaveTutor)) engine::Prefs::SetInt(keySaveTutor, 1);
}

bool InteractiveService::IsShowing() const {
  if (finished_ || behindStory_ || !GetGameObject()->ActiveInHierarchy()) return false;
  if (auto* d = dialogue.Get(); d && d->IsOnScreen()) return true;
  // Graphics can be asked of a StepTutorialBase only; with another kind of step the dialogue alone
  // decides.
  auto* step = dynamic_cast<Menu::PartTutorial::StepTutorialBase*>(CurrentStep());
  return step && step->IsShowingGraphics();
}

void InteractiveService::LateUpdate() {
  const bool behind = Menu::Tutorial::Guides::OneAheadOf(Menu::Tutorial::Guide::PartTutorial);
  if (behind != behindStory_) {
    behindStory_ = behind;
    if (auto* g = group_.Get()) {
      // Faded rather than deactivated: an inactive object gets no LateUpdate and could not notice
      // that the story line has ended.
      g->SetAlpha(behind ? 0.f : 1.f);
      g->SetBlocksRaycasts(!behind);
    }
  }
  // Asked after behindStory_ is brought up to date, so Guides and the skip button follow this
  // frame's state and not the last one's.
  const bool showing = IsShowing();
  Menu::Tutorial::Guides::SetPartTutorialShowing(this, showing);
  // The skip button goes with what it skips: a part tutorial that waits for its moment (the
  // new-content popup's, for another kind of content) shows nothing, not even its skip.
  if (auto* b = skipBtn.Get(); b && b->ActiveSelf() != showing) b->SetActive(showing);
}

// LateUpdate stops with the object, so its last report is withdrawn here; otherwise Guides would
// still hold a hidden tutorial as showing.
void InteractiveService::OnDisable() { Menu::Tutorial::Guides::SetPartTutorialShowing(this, false); }
void InteractiveService::OnDestroy() { Menu::Tutorial::Guides::SetPartTutorialShowing(this, false); }

engine::Json InteractiveService::StateReport() {
  engine::GameObject* root = FindPartTutorial();
  auto* s = root ? root->GetComponent<InteractiveService>() : nullptr;
  engine::Json j = {{"present", s != nullptr}};
  if (!s) return j;
  j["name"] = root->Name();
  j["stage"] = s->stageIterator;
  j["step"] = s->stepIterator;
  j["showing"] = s->IsShowing();
  j["behindStory"] = s->behindStory_;
  j["skip"] = ScreenBoxReport(s->skipBtn.Get());
  auto* d = s->dialogue.Get();
  auto* side = d && d->IsOnScreen() ? d->sideController.Get() : nullptr;
  j["bubble"] =
      side && side->dialogueRootRect ? ScreenBoxReport(side->dialogueRootRect->GetGameObject()) : engine::Json();
  auto* step = dynamic_cast<Menu::PartTutorial::StepTutorialBase*>(s->CurrentStep());
  // IsShowingGraphics also establishes that activator is not null, which the loop below relies on.
  if (step && step->IsShowingGraphics()) {
    engine::Json pointer = engine::Json::object();
    for (auto* at : step->activator->GetComponentsInChildren<Menu::Tutorial::PointAt>()) {
      const bool frame = at->side == Menu::Tutorial::PointAt::Side::Frame;
      // There is one slot per kind: of two pointers with the same side, the later overwrites the
      // earlier.
      pointer[frame ? "frame" : "arrow"] = at->IsShowing() ? ScreenBoxReport(at->GetGameObject()) : engine::Json();
      if (auto* target = at->Target()) {
        pointer["target"] = engine::PathOf(*target);
        pointer["targetRect"] = ScreenBoxReport(target);
      }
    }
    j["pointer"] = pointer;
  }
  return j;
}

void InteractiveService::SkipStep() {
  Logger::Log("Part tutorial ", Name(), " skipped at stage ", stageIterator, " step ", stepIterator);
  Finish();
}

void InteractiveService::Finish() {
  if (finished_) return;
  // Set first, so that a second Finish or a late OnCompleteStep returns at once while the object
  // waits for its destruction.
  finished_ = true;
  Menu::Tutorial::Guides::SetPartTutorialShowing(this, false);
  Logger::Log("tutorial part complete");
  GetGameObject()->SetActive(false);
  engine::GameObject::Destroy(GetGameObject());
}

}  // namespace Menu::Interactive
