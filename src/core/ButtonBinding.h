#pragma once
// Wires a button found by its path under a component's object to a handler, as the views'
// authored button bindings do.
#include <functional>
#include <string>

#include "engine/core/Component.h"

namespace Menu {

/// Binds the button at path (relative to the component's object, "." for that object); false and a log line when no
/// button is there.
bool BindButton(engine::Component& owner, const std::string& path, std::function<void()> handler);

}  // namespace Menu
