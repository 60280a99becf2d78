// The dialogue window of every shipped part tutorial, woken as its first line wakes it: each of
// its parts is found where the window names it, so that showing a part tutorial logs no warning.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Templates.h"
#include "support/io/LogCapture.h"
#include "support/menu/GameMenuFixture.h"

namespace {

using engine::Json;

class PartTutorialWindows : public menutest::GameMenuFixture {};

// The tree with every object active, as a dialogue with both portraits and its bubble shows it.
void WakeAll(Json& tree) {
  tree["active"] = true;
  if (auto it = tree.find("children"); it != tree.end())
    for (Json& child : *it) WakeAll(child);
}

TEST_F(PartTutorialWindows, EveryPartTutorialsDialogueFindsThePartsItNames) {
  LoadMenu();
  const std::filesystem::path root = std::filesystem::path(RACING_ASSETS_DIR) / "templates/PartTutorials";
  int windows = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    if (entry.path().extension() != ".json") continue;
    const std::string relative = "templates/" + std::filesystem::relative(entry.path(), root.parent_path()).string();
    SCOPED_TRACE(relative);
    auto doc = engine::Templates::LoadJson(relative);
    ASSERT_TRUE(doc);
    for (const Json& child : doc->value("children", Json::array())) {
      if (child.value("name", "") != "Dialogue") continue;
      Json dialogue = child;
      WakeAll(dialogue);
      testio::GameLogCapture log;
      engine::GameObject* built = engine::Templates::Build(dialogue);
      ASSERT_NE(built, nullptr);
      Frames(1);
      for (const auto& line : log.Lines()) EXPECT_LT(line.level, engine::LogLevel::Warning) << line.text;
      engine::GameObject::DestroyImmediate(built);
      ++windows;
    }
  }
  EXPECT_EQ(windows, 8) << "one window a part tutorial";
}

}  // namespace
