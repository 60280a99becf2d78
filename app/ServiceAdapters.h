#pragma once
// The higher layers' implementations of interfaces that lower layers own, for the composition
// root (app/GameBoot.cpp) to install: start-up's login served by the transport and the login
// models, and the transport's overlay served by the menu's overlay-message layer.
#include <memory>

#include "core/StartupBackend.h"
#include "net/TransportOverlay.h"

std::shared_ptr<IStartupBackend> MakeTransportStartupBackend();
std::shared_ptr<ITransportOverlay> MakeMenuTransportOverlay();
