#include "core/TutorialBase.h"

#include "core/Analytics.h"
#include "core/GameSettings.h"
#include "core/Logger.h"
#include "engine/core/GameObject.h"
#include "engine/io/Prefs.h"
#include "engine/core/Json.h"

void TutorialBase::Configure(const engine::Json& v) {
  stages.clear();
  if (auto it = v.find("stages"); it != v.end() && it->is_array()) {
    for (auto& s : *it) {
      TStage st;
      if (s.is_object()) {
        auto n = s.find("steps");
        if (n != s.end() && n->is_number_integer()) st.stepCount = std::max(0, n->get<int>());
      }
      stages.push_back(st);
    }
  }
}

void TutorialBase::Awake() {
  // The tutorial runs through the loader, race and menu scenes.
  engine::GameObject::DontDestroyOnLoad(GetGameObject());
}

void TutorialBase::Init() {
  int saved = engine::Prefs::GetInt(kTutorialStagesKey, -1);
  for (int i = 0; i < static_cast<int>(stages.size()); ++i)
    if (i <= saved) stages[static_cast<size_t>(i)].isComplete = true;
  stageIterator = saved + 1;
  if (stageIterator < 0) stageIterator = 0;
  stepIterator = 0;
  if (stageIterator >= static_cast<int>(stages.size())) FinishTutorial();
}

void TutorialBase::Next(TutorType type) {
  if (isTutorialComplete || type != GetTutorType()) return;
  if (stageIterator < 0 || stageIterator >= static_cast<int>(stages.size())) return;
  ++stepIterator;
  auto& stage = stages[static_cast<size_t>(stageIterator)];
  if (stepIterator >= stage.stepCount) {
    stage.isComplete = true;
    SaveStage(stageIterator);
    ++stageIterator;
    stepIterator = 0;
    if (stageIterator >= static_cast<int>(stages.size())) FinishTutorial();
  }
}

void TutorialBase::SaveStage(int stage) {
  Menu::Analytics::Send("loader6_hardtutor_stage" + std::to_string(stage));
  engine::Prefs::SetInt(kTutorialStagesKey, stage);
}

void TutorialBase::FinishTutorial() {
  GameSettings::gameSettingSaves.SetIsHardTutorialComplete(true);
  isTutorialComplete = true;
  Menu::Analytics::Send("loader6_hardtutor_finish");
}

void TutorialBase::SkipTutorial() { FinishTutorial(); }
