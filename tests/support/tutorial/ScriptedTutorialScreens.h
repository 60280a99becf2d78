#pragma once
// The screens the tutorial's steps open, answered by the test's own functions (an empty function
// keeps the logged default).
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Hook.h"
#include "tutorial/TutorialScreens.h"

namespace tutorialtest {

struct ScriptedTutorialScreens : Menu::Tutorial::TutorialScreens {
  std::function<void(int)> openWorkspace;
  std::function<void(int, const std::string&)> clickOnPart;
  std::function<void()> openCampaign;
  std::function<bool(int)> openNewSkinContent;

  void OpenWorkspace(int carId) override {
    if (openWorkspace) openWorkspace(carId);
    else TutorialScreens::OpenWorkspace(carId);
  }
  void ClickOnPart(int slot, const std::string& part) override {
    if (clickOnPart) clickOnPart(slot, part);
    else TutorialScreens::ClickOnPart(slot, part);
  }
  void OpenCampaign() override {
    if (openCampaign) openCampaign();
    else TutorialScreens::OpenCampaign();
  }
  bool OpenNewSkinContent(int skinSubId) override {
    return openNewSkinContent ? openNewSkinContent(skinSubId) : TutorialScreens::OpenNewSkinContent(skinSubId);
  }
};

/// A fresh set installed as the tutorial's screens.
inline std::shared_ptr<ScriptedTutorialScreens> InstallScriptedScreens() {
  auto s = std::make_shared<ScriptedTutorialScreens>();
  engine::Hook<Menu::Tutorial::TutorialScreens>::Install(s);
  return s;
}

}  // namespace tutorialtest
