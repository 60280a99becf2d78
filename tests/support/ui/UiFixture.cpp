/*
 * Builds the objects a UI test needs and plays pointer gestures on them. The builders stack: a
 * button starts as an image and an image as a rectangle, so a button carries all three parts on
 * one object. The gestures feed Input and then run frames for the runtime to act on it.
 */
#include "support/ui/UiFixture.h"

namespace uitest {
using namespace engine;

Canvas* MakeCanvas(const std::string& name, const std::string& layer, int order) {
  GameObject* g = GameObject::Create(name);
  g->AddComponent<RectTransform>();
  auto* c = g->AddComponent<Canvas>();
  c->SetSortingLayerName(layer);
  c->SetSortingOrder(order);
  return c;
}

RectTransform* MakeRect(Transform* parent, const std::string& name, Vector2 anchor, Vector2 position, Vector2 size,
                        Vector2 pivot) {
  GameObject* g = GameObject::Create(name, parent);
  auto* rt = g->AddComponent<RectTransform>();
  rt->SetAnchorMin(anchor);
  rt->SetAnchorMax(anchor);
  rt->SetPivot(pivot);
  rt->SetAnchoredPosition(position);
  rt->SetSizeDelta(size);
  return rt;
}

Image* MakeImage(Transform* parent, const std::string& name, Vector2 position, Vector2 size, Color color) {
  auto* rt = MakeRect(parent, name, {0.5f, 0.5f}, position, size);
  auto* img = rt->GetGameObject()->AddComponent<Image>();
  img->SetColor(color);
  return img;
}

Button* MakeButton(Transform* parent, const std::string& name, Vector2 position, Vector2 size, int* clicks) {
  Image* img = MakeImage(parent, name, position, size, Color::White());
  auto* b = img->GetGameObject()->AddComponent<Button>();
  // The handler keeps the raw pointer, so the counter must outlive the button's last click.
  if (clicks) b->onClick.Add([clicks] { ++*clicks; });
  return b;
}

void Tap(Runtime& rt, Vector2 at, int pointer) {
  Input::PointerDown(pointer, at);
  Input::PointerUp(pointer, at);
  rt.RunFrames(2);
}

void Drag(Runtime& rt, Vector2 from, Vector2 to, int steps, int pointer) {
  Input::PointerDown(pointer, from);
  rt.RunFrames(1);
  for (int i = 1; i <= steps; ++i) {
    // Counting from 1 makes the last move land exactly on the end point: 4 steps go to 0.25, 0.5,
    // 0.75 and 1.
    Input::PointerMove(pointer, Vector2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(steps)));
    rt.RunFrames(1);
  }
  Input::PointerUp(pointer, to);
  rt.RunFrames(1);
}

}  // namespace uitest
