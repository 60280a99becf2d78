/*
 * Plays a chest's opening animation and reports its progress through two callbacks. StartOpening
 * stores them, sets the animator's flag and plays the start state; the clip's events then arrive
 * by name in OnAnimationEvent, which runs the matching callback. Both stay stored until the next
 * StartOpening replaces them.
 */
#include "ui/Chest.h"

#include "core/Logger.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/io/JsonAccess.h"

namespace Menu::Chests {

const WidgetTable Chest::kWidgets{
    "Menu::Chests::Chest",
    {{"animator", &Chest::animator, ".", WidgetFlags::Relative | WidgetFlags::Required}}};

void Chest::Configure(const engine::Json& v) {
  engine::json::Reader(v, "Menu::Chests::Chest").Read("startState", startState_);
  widgets_.Read(v);
}

void Chest::StartOpening(bool isShowOpenAnimation, std::function<void()> onOpen, std::function<void()> onFall) {
  // Stored before the animator is looked up, because without one the opened callback runs inside
  // this very call; the landing callback does not run in that case.
  onChestOpen = std::move(onOpen);
  onChestFall = std::move(onFall);
  if (!animator) widgets_.Resolve(*this);
  auto* a = animator.Get();
  if (!a) {
    // Without its animation the chest counts as opened at once, so the reward list still shows.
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
