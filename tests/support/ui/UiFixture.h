#pragma once
// Small builders for UI tests: a root canvas, rectangles, images, buttons and pointer gestures.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace uitest {

/// A root canvas on its own object (with a RectTransform).
engine::Canvas* MakeCanvas(const std::string& name, const std::string& layer = "Default", int order = 0);
/// A child object with a rectangle: anchors both at anchor, centred pivot unless given.
engine::RectTransform* MakeRect(engine::Transform* parent, const std::string& name, engine::Vector2 anchor,
                                engine::Vector2 position, engine::Vector2 size, engine::Vector2 pivot = {0.5f, 0.5f});
/// A solid image filling a new rectangle.
engine::Image* MakeImage(engine::Transform* parent, const std::string& name, engine::Vector2 position,
                         engine::Vector2 size, engine::Color color);
/// A button with an image; counts its clicks into *clicks when given.
engine::Button* MakeButton(engine::Transform* parent, const std::string& name, engine::Vector2 position,
                           engine::Vector2 size, int* clicks = nullptr);

/// A press now and a release on the next frame at a screen point, run through two frames.
void Tap(engine::Runtime& rt, engine::Vector2 at, int pointer = 1);
/// A press, moves in steps to the end point (one frame each), and a release.
void Drag(engine::Runtime& rt, engine::Vector2 from, engine::Vector2 to, int steps, int pointer = 1);

}  // namespace uitest
