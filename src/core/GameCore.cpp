#include "core/GameCore.h"

#include "core/Analytics.h"
#include "core/CSVReader.h"
#include "core/GameSettings.h"
#include "core/Logger.h"
#include "core/ResourceController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Hook.h"
#include "engine/core/Runtime.h"

engine::Ref<GameCore> GameCore::instance_;

const std::vector<std::string>& GameCore::TutorialTemplates() {
  static const std::vector<std::string> list = {"tutorial/SkinTutorialCanv"};
  return list;
}
const std::vector<std::string>& GameCore::StoryTemplates() {
  static const std::vector<std::string> list = {"Story"};
  return list;
}

void GameCore::Awake() {
  instance_ = this;
  engine::GameObject::DontDestroyOnLoad(GetGameObject());
  engine::Hook<IGameCoreData>::Get().InitDataManager(*this);
  if (auto* a = GetGameObject()->GetComponent<Menu::Analytics>()) a->Init();
  else Logger::LogError("Game core has no analytics component");
  if (auto* r = GetGameObject()->GetComponent<CSVReader>()) {
    // The reader may not be awake yet; it is the instance from now on either way.
    r->Init();
  } else {
    Logger::LogError("Game core has no localisation reader");
  }
}

void GameCore::OnDestroy() {
  if (auto* t = tutorial.Get()) engine::GameObject::DestroyImmediate(t->GetGameObject());
  tutorial.Reset();
  if (instance_.Get() == this) instance_.Reset();
}

void GameCore::LoadScene(int idScene, ScreenLoader::SLType type, ScreenLoader::ScreenVariantType variant) {
  idChangeScene = idScene;
  auto* sl = ScreenLoader::Instance();
  if (!sl) {
    Logger::LogError("No loading screen: scene ", idScene, " loads at once");
    ChangeScene();
    return;
  }
  engine::Ref<GameCore> self(this);
  sl->ActivateScreenLoader(type, variant, engine::Action<>([self] {
                             if (auto* core = self.Get()) core->ChangeScene();
                           }));
}

void GameCore::ChangeScene() {
  if (sceneLoad_.Valid()) StopRoutine(sceneLoad_);
  sceneLoad_ = StartRoutine(SceneAsyncProgress());
}

engine::Routine GameCore::SceneAsyncProgress() {
  auto* rt = engine::Runtime::Current();
  if (!rt) co_return;
  auto op = rt->Scenes().LoadSceneAsync(idChangeScene);
  op->allowSceneActivation = true;
  while (!op->isDone) {
    if (auto* sl = ScreenLoader::Instance()) sl->SetProgress(static_cast<int>(op->progress * 100.f * 45.f) / 100 + 55);
    co_await engine::NextFrame{};
  }
}

void GameCore::InitTutorial(int index) {
  if (GameSettings::gameSettingSaves.IsHardTutorialComplete()) return;
  if (tutorial) {
    // The loader scene can load again (a reconnect): the running tutorial stays the only one.
    Logger::Log("The tutorial is already running at stage ", tutorial->Stage());
    return;
  }
  const auto& list = TutorialTemplates();
  if (index < 0 || index >= static_cast<int>(list.size())) {
    Logger::LogError("Tutorial isn't find ", index);
    return;
  }
  auto tmpl = ResourceController::LoadObj(list[static_cast<size_t>(index)]);
  if (!tmpl) {
    Logger::LogError("Tutorial isn't find ", list[static_cast<size_t>(index)]);
    return;
  }
  engine::GameObject* obj = tmpl.Instantiate();
  auto* t = obj ? obj->GetComponent<TutorialBase>() : nullptr;
  if (!t) {
    Logger::LogError("Tutorial isn't find ", list[static_cast<size_t>(index)]);
    if (obj) engine::GameObject::Destroy(obj);
    return;
  }
  tutorial = t;
  t->Init();
}

void GameCore::InitStory(int index) {
  const auto& list = StoryTemplates();
  std::string name = index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<size_t>(index)] : "";
  // The story's template lives in the story folder, with its episodes.
  auto tmpl = name.empty() ? ResourceController::Template{} : ResourceController::LoadObj("story/" + name);
  if (!tmpl) {
    Logger::LogError("Story isn't find ", name.empty() ? std::to_string(index) : name);
    return;
  }
  engine::GameObject* obj = tmpl.Instantiate();
  auto& host = engine::Hook<IStoryHost>::Get();
  engine::Component* s = obj ? host.Find(*obj) : nullptr;
  story = s;
  if (!s) return;
  int campaign = host.Campaign(*s);
  Menu::Analytics::Send("story_" + std::to_string(campaign) + "_start");
  host.Init(*s);
}

void GameCore::NextStepTutorial(TutorialBase::TutorType type, int stage, int step, TutorialReport report,
                                std::string_view name) {
  auto* t = tutorial.Get();
  if (!t) return;
  if (stage != -1 && stage != t->stageIterator) return;
  if (step != -1 && step != t->stepIterator) return;
  // A race left before its end (the pause's Leave) brings the player back along the road into
  // it; the lobby's campaign button or the next level start must not count as the race's result.
  if (report == TutorialReport::TowardsRace)
    if (auto* current = t->CurrentStep(); current && current->waitsForRaceResult) return;
  if (!name.empty() && t->StageWaitsFor(name)) {
    // The player can do a stage's work in another order than the arrows ask (a car tile tapped
    // before the step that points at it): the tutorial catches up with him and never stays
    // behind, nor does a repeat of an earlier action count as a later one.
    if (const int at = t->StepReportedBy(name); at >= 0) t->NextTo(type, at + 1);
    return;
  }
  // A report made for any stage (a restore's, a skipper's) moves on from wherever the tutorial is.
  if (stage != -1 && t->CurrentStepWantsNamedReport()) return;
  t->Next(type);
}
