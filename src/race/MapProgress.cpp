/*
 * Keeps the manager and the reporting step and logs that nothing is drawn, while
 * SetProgressLiderbordActive really shows or hides the widget's object.
 */
#include "race/MapProgress.h"

#include "core/Logger.h"
#include "engine/core/GameObject.h"
#include "race/GameplayManagerBase.h"

namespace Gameplay {

void MapProgress::Init(GameplayManagerBase* manager, int every) {
  gameplayManager = manager;
  sendProgressEvery = every;
  lastSendProgress = 0;
  Logger::Log("The track progress strip is not drawn yet (reporting step ", every, ")");
}

void MapProgress::SetProgressLiderbordActive(bool active) { GetGameObject()->SetActive(active); }

}  // namespace Gameplay
