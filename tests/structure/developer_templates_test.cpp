// The shipped menus carry none of the developer builds' launchers and panels: those live only in
// templates under templates/dev/, which a developer build hangs on the menu when it loads.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Json.h"

namespace fs = std::filesystem;

namespace {

// Matching is by the exact string of a "type" value, so a renamed component has to be renamed here
// too or the first test stops noticing it.
const std::set<std::string> kDeveloperTypes = {"Menu::Race::RaceQuickStart", "Menu::SelectCar::SelectCarLauncher",
                                               "WorkspaceLauncher", "DebugSaveCar"};

// Recursion visits each value of an object, not just its children list, so a type nested at any
// depth is found. A "type" that is not a string is not recorded, and scalars end the descent.
void CollectTypes(const engine::Json& node, std::set<std::string>& out) {
  if (node.is_object()) {
    if (auto it = node.find("type"); it != node.end() && it->is_string()) out.insert(it->get<std::string>());
    for (const auto& [key, value] : node.items()) CollectTypes(value, out);
  } else if (node.is_array()) {
    for (const auto& value : node) CollectTypes(value, out);
  }
}

std::set<std::string> TypesIn(const fs::path& file) {
  std::ifstream in(file);
  std::set<std::string> types;
  // With exceptions turned off, malformed text parses to a discarded value, which is neither
  // object nor array, so the result is an empty set.
  CollectTypes(engine::Json::parse(in, nullptr, false), types);
  return types;
}

}  // namespace

TEST(DeveloperTemplates, OnlyTheDeveloperFolderNamesDeveloperComponents) {
  const fs::path templates = fs::path(RACING_ASSETS_DIR) / "templates";
  std::vector<std::string> offenders;
  for (const auto& entry : fs::recursive_directory_iterator(templates)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
    // The generic form uses forward slashes on each platform, which the prefix test below depends
    // on.
    const std::string rel = fs::relative(entry.path(), templates).generic_string();
    // Searching from position 0 makes this a prefix test: "dev/LobbyLaunchers.json" is skipped,
    // while "menu/dev/X.json" would still be checked.
    if (rel.rfind("dev/", 0) == 0) continue;
    for (const auto& type : TypesIn(entry.path()))
      if (kDeveloperTypes.count(type)) offenders.push_back(rel + ": " + type);
  }
  EXPECT_TRUE(offenders.empty()) << ::testing::PrintToString(offenders);
}

TEST(DeveloperTemplates, TheLobbyLaunchersAreAllInTheirTemplate) {
  const fs::path file = fs::path(RACING_ASSETS_DIR) / "templates" / "dev" / "LobbyLaunchers.json";
  std::ifstream in(file);
  const engine::Json doc = engine::Json::parse(in, nullptr, false);
  // Stops here when the file did not parse, because value() below throws on anything but an
  // object.
  ASSERT_TRUE(doc.is_object()) << file;
  std::vector<std::string> names;
  // Names are kept in document order and compared as a list, so reordering the launchers fails
  // too. A child without a name adds an empty string.
  for (const auto& child : doc.value("children", engine::Json::array())) names.push_back(child.value("name", ""));
  EXPECT_EQ(names,
            (std::vector<std::string>{"RaceButton", "EventButton", "MarathonButton",
                                      "TutorialRaceButton", "PlaybackButton", "SelectCarButton", "WorkshopButton"}));
  const std::set<std::string> types = TypesIn(file);
  for (const char* type : {"Menu::Race::RaceQuickStart", "Menu::SelectCar::SelectCarLauncher", "WorkspaceLauncher"})
    EXPECT_TRUE(types.count(type)) << type;
}
