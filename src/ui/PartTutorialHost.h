#pragma once
// What a feature screen needs to start its one-time part tutorial. The part tutorials themselves
// live in the tutorial folder, a peer of the screens: their root component derives from
// IPartTutorialRoot, so a host below them can hand over the save key without knowing the type.
#include <string>
#include <string_view>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

namespace Menu::Interactive {

class IPartTutorialRoot : public engine::Component {
 public:
  /// Sets the device key the part tutorial writes once its first step is done.
  virtual void Init(const std::string& keySaveTutor) = 0;
};

/// Instantiates the part tutorial's canvas at the scene root and hands it its save key. A missing
/// template gives a log line and null. Whether the player still qualifies (the key unset, not a
/// migrated user) is the host's check.
engine::GameObject* StartPartTutorial(std::string_view canvasTemplate, std::string_view keySaveTutor);

/// The part tutorial in the active scene (active or hidden), or null. The level-up popup hides it
/// while it is shown.
engine::GameObject* FindPartTutorial();

}  // namespace Menu::Interactive
