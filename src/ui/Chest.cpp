#include "ui/Chest.h"

#include "core/Logger.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/io/JsonAccess.h"
#include "engine/ui/ObjectPath.h"

namespace Menu::Chests {

void Chest::Configure(const engine::Json& v) {
  engine::json::Reader(v, "Menu::Chests::Chest").Read("animator", animatorPath_).Read("startState", startState_);
}

void Chest::StartOpening(bool isShowOpenAnimation, std::function<void()> onOpen, std::function<void()> onFall) {
  onChestOpen = std::move(onOpen);
  onChestFall = std::move(onFall);
  if (!animator) {
    engine::GameObject* g = animatorPath_ == "." ? GetGameObject() : engine::FindRelative(*GetGameObject(), animatorPath_);
    animator = g ? g->GetComponent<engine::Animator>() : nullptr;
  }
  auto* a = animator.Get();
  if (!a) {
    // Without its animation the chest counts as opened at once, so the reward list still shows.
    Logger::LogError(GetGameObject()->Name(), " has no chest animator at ", animatorPath_);
    OnStady1Finished();
    return;
  }
  a->SetBool("IsShowOpen", isShowOpenAnimation);
  if (!a->Play(startState_)) Logger::LogError(GetGameObject()->Name(), ": the chest animator has no state ", startState_);
}

void Chest::OnStady1Finished() {
  if (onChestOpen) {
    auto run = onChestOpen;  // the callback may start the chest again
    run();
  }
}

void Chest::OnChestFall() {
  if (onChestFall) {
    auto run = onChestFall;
    run();
  }
}

void Chest::OnAnimationEvent(const std::string& eventName) {
  if (eventName == "OnStady1Finished") OnStady1Finished();
  else if (eventName == "OnChestFall") OnChestFall();
}

}  // namespace Menu::Chests
