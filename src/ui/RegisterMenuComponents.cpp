/*
 * Ties each component class to the string key under which template data asks for it. The keys are
 * plain literals, independent of the C++ names, and OpenCloseFaderAnimation is registered without
 * the Menu:: prefix its class has.
 */
#include "ui/RegisterMenuComponents.h"

#include "flow/MenuManager.h"
#include "engine/core/Templates.h"
#include "ui/PlaceholderView.h"
#include "ui/TopPanel.h"
#include "ui/UIManager.h"
#include "ui/UIOpenCloseAnimator.h"

void RegisterMenuComponents() {
  using engine::Templates;
  Templates::RegisterComponent<Menu::UIManager>("Menu::UIManager");
  Templates::RegisterComponent<Menu::PlaceholderView>("Menu::PlaceholderView");
  Templates::RegisterComponent<Menu::TopPanel>("Menu::TopPanel");
  Templates::RegisterComponent<Menu::BackPanelItem>("Menu::BackPanelItem");
  Templates::RegisterComponent<Menu::OpenCloseFaderAnimation>("OpenCloseFaderAnimation");
  Templates::RegisterComponent<Racing::MenuManager>("Racing::MenuManager");
}
