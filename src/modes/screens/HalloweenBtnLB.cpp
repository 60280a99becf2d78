/*
 * Opening deactivates the component's own object, and asking for the popup just logs a message.
 */
#include "modes/screens/HalloweenBtnLB.h"

#include "core/Logger.h"
#include "engine/core/GameObject.h"

void HalloweenBtnLB::Open() { GetGameObject()->SetActive(false); }

void HalloweenBtnLB::OpenHalloweenPopup() { Logger::Log("The seasonal offer popup is not in the game yet"); }
