#pragma once
// Finding objects by their path of names in the object tree ("Canvas/Panel/OkButton").
#include <string>
#include <string_view>

namespace engine {

class GameObject;

/// From a scene root: the first segment names a root object of the active scene (then of the
/// persistent scene), the rest its descendants. Inactive objects are found too.
GameObject* FindByPath(std::string_view path);
/// The first object on screen (active in the hierarchy) that a path from a scene root names; a
/// "*" step stands for any child, the first in order whose rest of the path is on screen.
GameObject* FindShown(std::string_view path);
/// A reference inside a template: the path is tried below the object itself, then below each
/// of its ancestors in turn, so that a widget can name a sibling's part ("Handle Area/Handle").
GameObject* FindRelative(GameObject& from, std::string_view path);
/// The object's path from its scene root.
std::string PathOf(const GameObject& g);

}  // namespace engine
