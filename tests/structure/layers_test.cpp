// The include lines of engine/, src/ and app/ against the layer order written in src/layers.txt:
// a file includes only the engine, its own folder and the folders of the layers below it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/io/TempDir.h"

namespace fs = std::filesystem;

namespace {

/// One folder prefix of src/ and the line of its layer (higher is further up). Folders joined
/// by "+" on a line form one group whose files may include each other; group names it.
struct Folder {
  std::string prefix;
  int layer = 0;
  std::string group;
};

constexpr int kEngine = -1;
constexpr int kUnknown = -2;
constexpr int kApp = 1 << 20;

struct Layers {
  std::vector<Folder> folders;
  std::vector<std::string> errors;

  static Layers Read(const fs::path& file) {
    Layers l;
    std::ifstream in(file);
    if (!in) {
      l.errors.push_back("cannot read " + file.string());
      return l;
    }
    std::string line;
    int layer = 0;
    while (std::getline(in, line)) {
      if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
      std::istringstream words(line);
      std::string word;
      bool any = false;
      while (words >> word) {
        std::istringstream parts(word);
        std::string part;
        while (std::getline(parts, part, '+'))
          if (!part.empty()) l.folders.push_back({part, layer, word});
        any = true;
      }
      if (any) ++layer;
    }
    // Longest prefix first, so "garage/screens" is found before "garage".
    std::sort(l.folders.begin(), l.folders.end(),
              [](const Folder& a, const Folder& b) { return a.prefix.size() > b.prefix.size(); });
    return l;
  }

  /// The folder entry a path below src/ belongs to (null when no listed folder holds it).
  const Folder* Find(const std::string& srcPath) const {
    for (auto& f : folders)
      if (srcPath.rfind(f.prefix + "/", 0) == 0) return &f;
    return nullptr;
  }
};

/// Where an included or including file sits: its layer, the folder entry that placed it and
/// that entry's group.
struct Place {
  int layer = kUnknown;
  std::string folder;
  std::string group;
};

Place PlaceOf(const Layers& layers, const std::string& path) {
  if (path.rfind("engine/", 0) == 0) return {kEngine, "engine", "engine"};
  if (path.rfind("app/", 0) == 0) return {kApp, "app", "app"};
  std::string inSrc = path.rfind("src/", 0) == 0 ? path.substr(4) : path;
  if (const Folder* f = layers.Find(inSrc)) return {f->layer, f->prefix, f->group};
  return {};
}

std::string LayerName(const Place& p) {
  if (p.layer == kEngine) return "the engine";
  if (p.layer == kApp) return "app";
  return p.folder;
}

/// What an include line names and whether with quotes; false for other lines.
bool ParseInclude(const std::string& line, std::string& target, bool& quoted) {
  size_t i = line.find_first_not_of(" \t");
  if (i == std::string::npos || line[i] != '#') return false;
  i = line.find_first_not_of(" \t", i + 1);
  if (i == std::string::npos || line.compare(i, 7, "include") != 0) return false;
  i = line.find_first_not_of(" \t", i + 7);
  if (i == std::string::npos || (line[i] != '"' && line[i] != '<')) return false;
  quoted = line[i] == '"';
  size_t end = line.find(quoted ? '"' : '>', i + 1);
  if (end == std::string::npos) return false;
  target = line.substr(i + 1, end - i - 1);
  return true;
}

/// The libraries only the engine may touch.
bool IsPlatformLibrary(const std::string& target) {
  for (const char* prefix : {"SDL", "box2d/", "curl/", "sqlite3", "zlib"})
    if (target.rfind(prefix, 0) == 0) return true;
  return false;
}

/// Every include line of root's engine/, src/ and app/ that runs against the order.
std::vector<std::string> Violations(const fs::path& root) {
  Layers layers = Layers::Read(root / "src" / "layers.txt");
  std::vector<std::string> out = layers.errors;
  for (const char* top : {"engine", "src", "app"}) {
    if (!fs::exists(root / top)) continue;
    for (auto& entry : fs::recursive_directory_iterator(root / top)) {
      auto ext = entry.path().extension();
      if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
      std::string rel = fs::relative(entry.path(), root).generic_string();
      Place self = PlaceOf(layers, rel);
      if (self.layer == kUnknown) {
        out.push_back(rel + ": its folder is not listed in src/layers.txt");
        continue;
      }
      std::ifstream in(entry.path());
      std::string line;
      for (int number = 1; std::getline(in, line); ++number) {
        std::string where = rel + ":" + std::to_string(number);
        std::string target;
        bool quoted = false;
        if (!ParseInclude(line, target, quoted)) continue;
        if (!quoted) {
          if (self.layer != kEngine && IsPlatformLibrary(target))
            out.push_back(where + ": only the engine includes the platform libraries: " + line);
          continue;
        }
        // A name without a folder is a file beside this one.
        if (target.find('/') == std::string::npos) continue;
        Place to = PlaceOf(layers, target);
        if (to.layer == kUnknown) {
          if (fs::exists(root / "src" / target))
            out.push_back(where + ": includes " + target + ", whose folder is not listed in src/layers.txt");
          continue;  // not ours (a system or library header written with quotes)
        }
        bool below = to.layer < self.layer;
        bool sameFolder = to.group == self.group;
        if (!below && !sameFolder)
          out.push_back(where + ": " + LayerName(self) + " includes " + target + " of " + LayerName(to) +
                        ", which is not below it");
      }
    }
  }
  return out;
}

std::string Join(const std::vector<std::string>& lines) {
  std::string s;
  for (auto& l : lines) s += "  " + l + "\n";
  return s;
}

void Write(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p) << text;
}

}  // namespace

TEST(Layers, EveryIncludeOfTheTreeFollowsTheWrittenOrder) {
  auto violations = Violations(RACING_SOURCE_DIR);
  EXPECT_TRUE(violations.empty()) << violations.size() << " include lines against src/layers.txt:\n"
                                  << Join(violations);
}

TEST(Layers, TheCheckNamesTheFileAndTheLineOfEachWrongInclude) {
  testio::TempDir dir;
  fs::path root = dir.Path();
  Write(root / "src/layers.txt", "# bottom\ncore\nnet data\nui\nshop/screens\nrace/a+race/b race/c\n");
  Write(root / "src/core/Ok.h", "#include \"engine/core/Log.h\"\n#include \"core/Other.h\"\n#include <vector>\n");
  Write(root / "src/core/Up.cpp", "#include \"core/Up.h\"\n\n#include \"ui/View.h\"\n");
  Write(root / "src/net/Peer.cpp", "#include \"data/Model.h\"\n#include \"core/Ok.h\"\n");
  Write(root / "src/ui/Sdl.cpp", "#include <SDL2/SDL.h>\n");
  Write(root / "src/shop/screens/Tile.cpp", "#include \"ui/View.h\"\n#include \"app/GameBoot.h\"\n");
  Write(root / "src/stray/Lost.cpp", "\n");
  Write(root / "engine/core/Log.cpp", "#include \"core/Ok.h\"\n#include <SDL2/SDL.h>\n");
  Write(root / "src/race/a/One.cpp", "#include \"race/b/Two.h\"\n#include \"race/c/Three.h\"\n");
  Write(root / "src/race/b/Two.cpp", "#include \"race/a/One.h\"\n#include \"shop/screens/Tile.h\"\n");
  Write(root / "app/GameBoot.cpp", "#include \"shop/screens/Tile.h\"\n#include \"engine/core/Log.h\"\n");

  auto v = Violations(root);
  std::sort(v.begin(), v.end());
  const std::vector<std::string> want = {
      "engine/core/Log.cpp:1: the engine includes core/Ok.h of core, which is not below it",
      "src/core/Up.cpp:3: core includes ui/View.h of ui, which is not below it",
      "src/net/Peer.cpp:1: net includes data/Model.h of data, which is not below it",
      "src/race/a/One.cpp:2: race/a includes race/c/Three.h of race/c, which is not below it",
      "src/shop/screens/Tile.cpp:2: shop/screens includes app/GameBoot.h of app, which is not below it",
      "src/stray/Lost.cpp: its folder is not listed in src/layers.txt",
      "src/ui/Sdl.cpp:1: only the engine includes the platform libraries: #include <SDL2/SDL.h>",
  };
  EXPECT_EQ(v, want) << Join(v);
}
