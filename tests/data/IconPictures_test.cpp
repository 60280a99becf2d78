// Every "icons/..." picture the lookup tables and the templates name is there and decodes into a
// real drawing (some opaque pixels, more than one colour), so a menu never falls back to a plain
// white square for a missing icon.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "engine/core/Json.h"
#include "engine/core/Templates.h"
#include "engine/render/ImageAssets.h"

namespace fs = std::filesystem;

namespace {

void CollectIcons(const engine::Json& node, const std::string& file, std::map<std::string, std::string>& out) {
  if (node.is_string()) {
    const auto& s = node.get_ref<const std::string&>();
    if (s.rfind("icons/", 0) == 0) out.emplace(s, file);
  } else if (node.is_structured()) {
    for (const auto& child : node) CollectIcons(child, file, out);
  }
}

// Sprite name -> the first file that names it.
std::map<std::string, std::string> NamedIcons() {
  std::map<std::string, std::string> names;
  const fs::path root = RACING_ASSETS_DIR;
  auto read = [&](const fs::path& p) {
    std::ifstream in(p);
    engine::Json doc = engine::Json::parse(in, nullptr, false);
    EXPECT_FALSE(doc.is_discarded()) << p << " is not JSON";
    CollectIcons(doc, fs::relative(p, root).string(), names);
  };
  for (const auto& e : fs::directory_iterator(root / "lookup"))
    if (e.path().extension() == ".json") read(e.path());
  for (const auto& e : fs::recursive_directory_iterator(root / "templates"))
    if (e.is_regular_file() && e.path().extension() == ".json") read(e.path());
  return names;
}

}  // namespace

TEST(IconPictures, EveryNamedIconExistsAndIsADrawing) {
  engine::Templates::SetAssetsRoot(RACING_ASSETS_DIR);
  const auto names = NamedIcons();
  // The tables are read at all: a few names every build has.
  for (const char* known : {"icons/res/silver", "icons/res/gold", "icons/res/benzin", "icons/ingredients/kind0",
                            "icons/parts/slot5_set9", "icons/classes/ram", "icons/flags/gb"})
    EXPECT_TRUE(names.count(known)) << known << " is no longer named anywhere";

  for (const auto& [name, file] : names) {
    SCOPED_TRACE(name + " (named in " + file + ")");
    const fs::path path = engine::ImageAssets::Resolve(name);
    ASSERT_FALSE(path.empty()) << "no picture file";
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    ASSERT_TRUE(engine::ImageAssets::ReadRgba(path, w, h, rgba)) << path << " does not decode";
    EXPECT_GT(w, 0);
    EXPECT_GT(h, 0);
    int opaque = 0;
    std::set<uint32_t> colours;
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
      if (rgba[i + 3] < 16) continue;
      ++opaque;
      if (colours.size() < 4) colours.insert(rgba[i] << 16 | rgba[i + 1] << 8 | rgba[i + 2]);
    }
    EXPECT_GT(opaque, w * h / 10) << "(nearly) empty";
    EXPECT_GE(colours.size(), 2u) << "a single flat colour";
  }
}
