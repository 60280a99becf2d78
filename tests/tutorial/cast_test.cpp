// One cast: every dialogue window of the shipped templates (the story's and the part tutorials')
// shows each personage with the same picture, and that picture is in the package.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "engine/core/Json.h"

namespace fs = std::filesystem;

namespace {

// Reads each JSON template under the assets, collects its dialogue components at any depth and
// notes which sprites every personage is given. The sprites are kept as a set per personage over
// all windows, so a second picture anywhere makes that set larger than one.
const fs::path kAssets = fs::path(RACING_SOURCE_DIR) / "assets";

// Every "Menu::Story::Dialogue" component below node.
void Dialogues(const engine::Json& node, std::vector<const engine::Json*>& out) {
  // The list receives pointers into the parsed document, not copies, so the document must outlive
  // it.
  if (auto c = node.find("components"); c != node.end() && c->is_array())
    for (const auto& comp : *c)
      if (comp.is_object() && comp.value("type", "") == "Menu::Story::Dialogue") out.push_back(&comp);
  if (auto ch = node.find("children"); ch != node.end() && ch->is_array())
    for (const auto& child : *ch) Dialogues(child, out);
}

TEST(Cast, EveryDialogueWindowShowsAPersonageWithItsOnePicture) {
  std::map<std::string, std::set<std::string>> pictures;  // personage -> pictures, over every window
  std::set<std::string> windows;
  for (const auto& entry : fs::recursive_directory_iterator(kAssets / "templates")) {
    if (entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path());
    // Parsing without exceptions turns a malformed file into a discarded value, which the next
    // line reports with the file's path.
    const engine::Json doc = engine::Json::parse(in, nullptr, false);
    ASSERT_FALSE(doc.is_discarded()) << entry.path();
    std::vector<const engine::Json*> found;
    Dialogues(doc, found);
    for (const engine::Json* dialogue : found) {
      windows.insert(fs::relative(entry.path(), kAssets / "templates").string());
      for (const auto& info : dialogue->value("personagesInfo", engine::Json::array())) {
        const std::string sprite = info.value("sprite", "");
        pictures[info.value("personage", "")].insert(sprite);
        EXPECT_TRUE(fs::exists(kAssets / (sprite + ".png"))) << sprite;
      }
    }
  }
  // Guards against an empty pass: if the walk found no windows, the loops above would check
  // nothing and still succeed.
  EXPECT_TRUE(windows.count("story/Story.json"));
  EXPECT_GE(windows.size(), 9u) << "the story's window and the eight part tutorials'";
  // Looks up with count because operator[] would add an empty set, and the message below
  // dereferences the first and last sprite of each set.
  ASSERT_TRUE(pictures.count("Anna"));
  ASSERT_TRUE(pictures.count("James"));
  for (const auto& [who, sprites] : pictures)
    EXPECT_EQ(sprites.size(), 1u) << who << " is drawn " << sprites.size() << " ways: " << *sprites.begin() << ", "
                                  << *sprites.rbegin();
}

}  // namespace
