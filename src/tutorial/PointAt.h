#pragma once
// A guide's pointer that stands on a control of another window, found by its path each frame: a
// frame around the control, or an arrow beside it whose tip touches the middle of the control's
// edge. It follows the control wherever the control's screen lays it out (a row of a list, a
// tile of a scroll, another aspect ratio), and shows nothing while the control is not on screen.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class RectTransform;
}  // namespace engine

namespace Menu::Tutorial {

class PointAt : public engine::Component {
 public:
  /// Where the pointer stands: around the control, or on one side of it pointing at it.
  enum class Side { Frame, Above, Below, Left, Right };

  /// {"targets": [paths from a scene root, the first one on screen is taken; a "*" step stands
  ///  for any child, the first in order whose rest of the path is on screen],
  ///  "side": "frame" | "above" | "below" | "left" | "right",
  ///  "margin": canvas units the frame stands off the control (frame only),
  ///  "gap": canvas units between the arrow's tip and the control (sides only),
  ///  "while": a path, or a list of paths, that must all be on screen too, or the pointer counts
  ///  its control as off screen (the equip button only while the stage's car stands on the
  ///  stand and the skin to equip is the one selected)}
  void Configure(const engine::Json& values) override;

  /// The control pointed at now; null when none of the targets is on screen.
  engine::GameObject* Target() const { return target_.Get(); }
  /// The first of the targets on screen now, looked for at once (also while the pointer is
  /// inactive); null when none is, or when a "while" object is not on screen.
  engine::GameObject* FindTarget() const;
  /// Whether the pointer shows (a target is on screen).
  bool IsShowing() const { return showing_; }

  std::vector<std::string> targets;
  /// Empty: no condition.
  std::vector<std::string> whileShown;
  Side side = Side::Frame;
  float margin = 6, gap = 4;

 protected:
  void OnEnable() override;
  void LateUpdate() override;

 private:
  void Place();
  void Show(bool show);

  engine::Ref<engine::GameObject> target_;
  bool showing_ = true;
};

}  // namespace Menu::Tutorial
