/*
 * Makes the UI components available to Templates by name, tying a string to the C++ type that it
 * stands for. Nothing is built here; the single function is a flat list of registrations.
 */
#include "engine/core/Templates.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine {
// The strings match the class names, but they are separate literals: renaming a class does not
// change the name it is registered under. Selectable is absent from the list because its concrete
// controls, Button, Toggle and Slider, are registered instead.
void RegisterUiComponents() {
  Templates::RegisterComponent<RectTransform>("RectTransform");
  Templates::RegisterComponent<Canvas>("Canvas");
  Templates::RegisterComponent<CanvasScaler>("CanvasScaler");
  Templates::RegisterComponent<CanvasGroup>("CanvasGroup");
  Templates::RegisterComponent<Image>("Image");
  Templates::RegisterComponent<Text>("Text");
  Templates::RegisterComponent<Button>("Button");
  Templates::RegisterComponent<Toggle>("Toggle");
  Templates::RegisterComponent<ToggleGroup>("ToggleGroup");
  Templates::RegisterComponent<Slider>("Slider");
  Templates::RegisterComponent<InputField>("InputField");
  Templates::RegisterComponent<ScrollRect>("ScrollRect");
  Templates::RegisterComponent<HorizontalLayoutGroup>("HorizontalLayoutGroup");
  Templates::RegisterComponent<VerticalLayoutGroup>("VerticalLayoutGroup");
  Templates::RegisterComponent<GridLayoutGroup>("GridLayoutGroup");
  Templates::RegisterComponent<LayoutElement>("LayoutElement");
  Templates::RegisterComponent<ContentSizeFitter>("ContentSizeFitter");
  Templates::RegisterComponent<Mask>("Mask");
  Templates::RegisterComponent<RectMask2D>("RectMask2D");
  Templates::RegisterComponent<Gradient>("Gradient");
}
}  // namespace engine
