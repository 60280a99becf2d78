// Every picture the shipped templates name is in the package, and no icon is left as a plain
// square: an image on a leaf object named as a picture (icon, coin, currency, flag, lock, star,
// chest, badge, pointer, ...) names its picture, unless a component of its template refers to it
// by name and fills it in.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Json.h"

namespace fs = std::filesystem;

namespace {

const fs::path kAssets = fs::path(RACING_SOURCE_DIR) / "assets";

bool PictureExists(const std::string& sprite) {
  for (const char* ext : {".png", ".jpg", ".jpeg", ".bmp"})
    if (fs::exists(kAssets / (sprite + ext))) return true;
  return false;
}

// Every text of a component's values (the paths it refers to), names of objects left out.
void Strings(const engine::Json& v, std::set<std::string>& out) {
  if (v.is_string()) {
    const std::string s = v.get<std::string>();
    out.insert(s.substr(s.rfind('/') == std::string::npos ? 0 : s.rfind('/') + 1));
  } else if (v.is_array()) {
    for (auto& x : v) Strings(x, out);
  } else if (v.is_object()) {
    for (auto& [k, x] : v.items())
      if (k != "type") Strings(x, out);
  }
}

bool IsLayoutOrGraphic(const std::string& type) {
  return type == "Image" || type == "RectTransform" || type == "Text" || type == "LocalUIText";
}

// The names the template's components refer to: their objects may be filled in by code.
void Referred(const engine::Json& node, std::set<std::string>& out) {
  if (auto c = node.find("components"); c != node.end() && c->is_array())
    for (auto& comp : *c)
      if (comp.is_object() && !IsLayoutOrGraphic(comp.value("type", ""))) Strings(comp, out);
  if (auto ch = node.find("children"); ch != node.end() && ch->is_array())
    for (auto& child : *ch) Referred(child, out);
}

// Plain shapes whose names sound like pictures, with the reason.
struct Allowed {
  const char* pathEnd;
  const char* why;
};
// (None: the chests' latches are drawn with their chests now.)
const std::vector<Allowed> kAllowed = {};

bool IsAllowed(const std::string& path) {
  for (const auto& a : kAllowed) {
    const std::string end = a.pathEnd;
    if (path.size() >= end.size() && path.compare(path.size() - end.size(), end.size(), end) == 0) return true;
  }
  return false;
}

bool NamesAPicture(std::string name) {
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  for (const char* word : {"icon", "coin", "currency", "picture", "avatar", "flag", "img", "shard", "lock", "star",
                           "chest", "pointer", "alert", "badge", "arrow"})
    if (name.find(word) != std::string::npos) return true;
  return false;
}

struct Fault {
  std::string where, what;
};

void Check(const engine::Json& node, const std::string& path, const std::set<std::string>& referred,
           std::vector<Fault>& faults) {
  const std::string name = node.value("name", "");
  const bool leaf = !node.contains("children") || node["children"].empty();
  if (auto c = node.find("components"); c != node.end() && c->is_array())
    for (auto& comp : *c) {
      if (!comp.is_object() || comp.value("type", "") != "Image") continue;
      const std::string sprite = comp.value("sprite", "");
      if (!sprite.empty() && !PictureExists(sprite))
        faults.push_back({path, "names the picture \"" + sprite + "\", which is not in the package"});
      else if (sprite.empty() && leaf && NamesAPicture(name) && !referred.count(name) && !IsAllowed(path))
        faults.push_back({path, "is an icon without a picture that nothing fills in"});
    }
  if (auto ch = node.find("children"); ch != node.end() && ch->is_array())
    for (auto& child : *ch) Check(child, path + "/" + child.value("name", ""), referred, faults);
}

TEST(TemplatePictures, EveryImageNamesAPictureThePackageHasOrIsFilledIn) {
  std::vector<Fault> faults;
  int templates = 0;
  for (auto& entry : fs::recursive_directory_iterator(kAssets / "templates")) {
    if (entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path());
    const engine::Json doc = engine::Json::parse(in, nullptr, false);
    ASSERT_FALSE(doc.is_discarded()) << entry.path();
    ++templates;
    std::set<std::string> referred;
    Referred(doc, referred);
    const std::string file = fs::relative(entry.path(), kAssets / "templates").string();
    Check(doc, file + ": " + doc.value("name", ""), referred, faults);
  }
  EXPECT_GT(templates, 50);
  for (const auto& f : faults) ADD_FAILURE() << f.where << " " << f.what;
}

// The check itself: a missing picture, an unfilled icon, and the forms it lets pass.
TEST(TemplatePictures, TheCheckTellsAPlainSquareFromAFilledIcon) {
  const engine::Json doc = engine::Json::parse(R"({"name": "Root", "components": [
      {"type": "Menu::Thing", "icon": "Panel/FilledIcon"}], "children": [
    {"name": "Panel", "components": [{"type": "Image", "color": "#263238"}], "children": [
      {"name": "FilledIcon", "components": [{"type": "Image"}]},
      {"name": "LockIcon", "components": [{"type": "Image", "color": "#FFFFFF"}]},
      {"name": "Coin", "components": [{"type": "Image", "sprite": "icons/res/no_such_picture"}]},
      {"name": "Shard", "components": [{"type": "Image", "sprite": "icons/res/shard"}]},
      {"name": "Shine", "components": [{"type": "Image", "color": "#FFF59D"}]}]}]})");
  std::set<std::string> referred;
  Referred(doc, referred);
  std::vector<Fault> faults;
  Check(doc, "Root", referred, faults);
  ASSERT_EQ(faults.size(), 2u);
  EXPECT_EQ(faults[0].where, "Root/Panel/LockIcon");
  EXPECT_EQ(faults[1].where, "Root/Panel/Coin");
}

}  // namespace
