// The numbers of a car's settings file and of its template reach the physics only within the
// ranges that keep it valid. A settings value out of range takes the template's where the
// template holds one, else the field's default; a template's value takes its component's
// default; each is logged with the file and the key. Every shipped car, mutated one physical key
// at a time (huge, tiny, negative, NaN, infinite), starts and drives without an abort or a
// frozen step.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <thread>

#include "car/CarPhysicsLimits.h"
#include "engine/core/Json.h"
#include "engine/physics/Rigidbody2D.h"
#include "garage/CarSetting.h"
#include "support/car/CarTestWorld.h"
#include "support/io/LogCapture.h"
#include "support/io/TempDir.h"

namespace {

using engine::Json;
namespace L = CarPhysicsLimits;
namespace fs = std::filesystem;

Json Raw(const std::string& relative) {
  std::ifstream in(fs::path(RACING_ASSETS_DIR) / relative);
  return Json::parse(in, nullptr, false);
}

// The places of a member path ("a.b[].c") in a document.
void Places(Json& node, const std::string& path, std::vector<Json*>& out) {
  if (!node.is_object()) return;
  const size_t dot = path.find('.');
  std::string name = path.substr(0, dot);
  const bool each = name.ends_with("[]");
  if (each) name.resize(name.size() - 2);
  auto it = node.find(name);
  if (it == node.end()) return;
  if (dot == std::string::npos) {
    out.push_back(&*it);
    return;
  }
  const std::string rest = path.substr(dot + 1);
  if (!each) return Places(*it, rest, out);
  if (it->is_array())
    for (auto& e : *it) Places(e, rest, out);
}

// The places of a template row's key in every node of a tree.
void TemplatePlaces(Json& node, const std::string& key, std::vector<Json*>& out) {
  if (!node.is_object()) return;
  const size_t dot = key.find('.');
  const std::string type = key.substr(0, dot), rest = key.substr(dot + 1);
  if (type == "node") {
    Places(node, rest, out);
  } else if (auto list = node.find("components"); list != node.end() && list->is_array()) {
    for (auto& c : *list) {
      const std::string t = c.value("type", "");
      if (t == type || (type == "Collider2D" && t.ends_with("Collider2D"))) Places(c, rest, out);
    }
  }
  if (auto children = node.find("children"); children != node.end() && children->is_array())
    for (auto& child : *children) TemplatePlaces(child, key, out);
}

struct Mutation {
  const char* name;
  double value;
};
const Mutation kMutations[] = {
    {"huge", 1e308},
    {"tiny", 1e-30},
    {"negative", -5},
    {"hugeNegative", -1e308},
    {"NaN", std::numeric_limits<double>::quiet_NaN()},
    {"infinite", std::numeric_limits<double>::infinity()},
};

// Writes x into the first or the last number of a value, or into every key's value of a curve.
void Mutate(Json& v, L::Holds holds, double x, bool last) {
  if (holds == L::Holds::Curve) {
    Json* keys = v.is_array() ? &v : v.is_object() && v.contains("keys") ? &v["keys"] : nullptr;
    if (!keys) {
      v = x;
      return;
    }
    for (auto& k : *keys) {
      if (k.is_array() && k.size() >= 2) k[1] = x;
      else if (k.is_object()) k["value"] = x;
    }
    return;
  }
  std::vector<Json*> numbers;
  std::function<void(Json&)> collect = [&](Json& j) {
    if (j.is_number()) numbers.push_back(&j);
    else if (j.is_array())
      for (auto& e : j) collect(e);
  };
  collect(v);
  if (!numbers.empty()) *(last ? numbers.back() : numbers.front()) = x;
}

// A step that does not come back within a minute is a frozen step: the test process ends, naming
// what it was running.
class Watchdog {
 public:
  Watchdog() : thread_([this] { Watch(); }) {}
  ~Watchdog() {
    done_ = true;
    thread_.join();
  }
  void Beat(const std::string& what) {
    {
      std::lock_guard lock(m_);
      what_ = what;
    }
    beat_ = Now();
  }

 private:
  static int64_t Now() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }
  void Watch() {
    while (!done_) {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      if (Now() - beat_ > 60) {
        std::lock_guard lock(m_);
        std::fprintf(stderr, "frozen: the physics step did not come back with %s\n", what_.c_str());
        std::fflush(stderr);
        _exit(3);
      }
    }
  }
  std::atomic<bool> done_{false};
  std::atomic<int64_t> beat_{Now()};
  std::mutex m_;
  std::string what_;
  std::thread thread_;
};

bool Finite(engine::Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Builds the car from its tree and settings on the start line, drives it on the gas for a second
// and a half, and says whether every body of it stayed finite; the car is gone afterwards.
bool Drives(cartest::World& w, const CarSetting& setting, const Json& tree, std::string& why) {
  auto* obj = engine::Templates::Build(tree);
  auto* car = obj ? obj->GetComponent<CarController>() : nullptr;
  if (!car) {
    why = "no car was built";
    if (obj) engine::GameObject::DestroyImmediate(obj);
    return false;
  }
  CarSettingsUpgrade up;
  up.isUser = true;
  up.motor = 0.5f;
  const engine::Vector2 start = w.host->maps->GetLineStartPont();
  car->GetTransform().SetPosition({start.x, start.y + 0.9f, 0});
  car->InitController(setting, up, w.host, false);
  w.host->player = car;
  w.host->Go();
  w.host->gazActionPress.Invoke(true);
  w.rt->RunFrames(90, cartest::kFrame);
  w.host->gazActionPress.Invoke(false);
  bool ok = true;
  for (auto* rb : obj->GetComponentsInChildren<engine::Rigidbody2D>()) {
    if (!Finite(rb->Position()) || !Finite(rb->Velocity()) || !std::isfinite(rb->Rotation())) {
      why = rb->GetGameObject()->Name() + " left the world";
      ok = false;
    }
  }
  w.host->player = nullptr;
  engine::GameObject::DestroyImmediate(obj);
  return ok;
}

// The shipped cars with physical keys of their own (the others are made from one of them), and
// their templates.
std::vector<std::string> ShippedCars() {
  std::vector<std::string> out;
  for (auto& e : fs::directory_iterator(fs::path(RACING_ASSETS_DIR) / "cars")) {
    const std::string name = e.path().stem().string();
    if (e.path().extension() != ".json" || !name.starts_with("Car_")) continue;
    if (Raw("cars/" + name + ".json").contains("m_motorCar")) out.push_back(name);
  }
  std::sort(out.begin(), out.end());
  return out;
}

TEST(CarPhysicsLimits, TheShippedCarsAreWithinTheirRanges) {
  testio::LogCapture log(engine::LogLevel::Warning);
  const auto cars = ShippedCars();
  ASSERT_GE(cars.size(), 6u);
  for (auto& e : fs::directory_iterator(fs::path(RACING_ASSETS_DIR) / "cars")) {
    if (e.path().extension() != ".json" || !e.path().stem().string().starts_with("Car_")) continue;
    const std::string name = e.path().stem().string();
    Json settings = Raw("cars/" + name + ".json"), tmpl = Raw("templates/cars/" + name + ".json");
    const Json settingsBefore = settings, tmplBefore = tmpl;
    L::CheckSettingsFile("cars/" + name + ".json", settings, nullptr);
    L::CheckTemplate("templates/cars/" + name + ".json", tmpl);
    EXPECT_EQ(settings, settingsBefore) << name;
    EXPECT_EQ(tmpl, tmplBefore) << name;
  }
  EXPECT_EQ(log.Lines().size(), 0u) << (log.Lines().empty() ? "" : log.Lines()[0].text);
}

TEST(CarPhysicsLimits, ASettingsValueOutOfRangeTakesTheTemplatesOrItsDefault) {
  auto tmpl = std::make_shared<const Json>(Raw("templates/cars/Car_Hill01.json"));
  const struct {
    const char* key;
    Json bad;
    Json expect;  // null: the key is left out
    const char* logged;
  } cases[] = {
      {"m_bodyMass", 1e308, 160, "the car template's 160"},
      {"m_bodyMass", 0, 160, "the car template's 160"},
      {"m_bodyGravity", -1e30, nullptr, "keeps its default"},
      {"m_centerMassX", Json::array({0.05, -1e308}), nullptr, "\"m_centerMassX\""},
      {"m_centerMassY", 1e4, nullptr, "outside -10 to 10"},
      {"mac_centerMassX", Json::array({Json::array({0, 0}), Json::array({1, 1e9})}), nullptr, "\"mac_centerMassX\""},
      {"m_wheelLeft.m_massa", -14, 14, "\"m_wheelLeft.m_massa\""},
      {"m_motorCar.ml_motorDriver[].m_frictionLeft", Json::array({-1, 0}), nullptr,
       "\"m_motorCar.ml_motorDriver[1].m_frictionLeft\" is [-1,0]"},
  };
  for (const auto& c : cases) {
    Json doc = Raw("cars/Car_Hill01.json");
    std::vector<Json*> places;
    Places(doc, c.key, places);
    ASSERT_FALSE(places.empty()) << c.key;
    const int count = static_cast<int>(places.size());
    for (Json* p : places) *p = c.bad;
    testio::LogCapture log(engine::LogLevel::Warning);
    L::CheckSettingsFile("cars/Car_Hill01.json", doc, [&] { return tmpl; });
    places.clear();
    Places(doc, c.key, places);
    if (c.expect.is_null()) {
      EXPECT_TRUE(places.empty()) << c.key << " is left out";
    } else {
      ASSERT_EQ(static_cast<int>(places.size()), count) << c.key;
      for (Json* p : places) EXPECT_EQ(*p, c.expect) << c.key;
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, {"cars/Car_Hill01.json", c.logged}), 1) << c.key;
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, {"cars/Car_Hill01.json"}), count) << c.key << ": a line for each";
  }
  // A field left out reads as its default.
  Json doc = Raw("cars/Car_Hill01.json");
  doc["m_centerMassX"] = Json::array({0.05, -1e308});
  L::CheckSettingsFile("cars/Car_Hill01.json", doc, [&] { return tmpl; });
  auto s = CarSetting::FromJson(doc, "Car_Hill01");
  EXPECT_EQ(s->m_centerMassX.x, 0);
  EXPECT_EQ(s->m_centerMassX.y, 0);
}

TEST(CarPhysicsLimits, ATemplateValueOutOfRangeTakesItsComponentsDefault) {
  Json tmpl = Raw("templates/cars/Car_Hill01.json");
  std::vector<Json*> masses, radii, frequencies;
  TemplatePlaces(tmpl, "Rigidbody2D.mass", masses);
  TemplatePlaces(tmpl, "CircleCollider2D.radius", radii);
  TemplatePlaces(tmpl, "WheelJoint2D.suspension.frequency", frequencies);
  ASSERT_EQ(masses.size(), 3u);
  *masses[0] = 1e-30;
  *radii[0] = std::numeric_limits<double>::quiet_NaN();
  *frequencies[1] = -5.2;
  testio::LogCapture log(engine::LogLevel::Warning);
  L::CheckTemplate("templates/cars/Car_Hill01.json", tmpl);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, {"templates/cars/Car_Hill01.json", "Rigidbody2D.mass", "Car_Hill01"}),
            1);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, {"CircleCollider2D.radius", "wheel_r"}), 1);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, {"WheelJoint2D.suspension.frequency"}), 1);
  masses.clear();
  TemplatePlaces(tmpl, "Rigidbody2D.mass", masses);
  EXPECT_EQ(masses.size(), 2u) << "the body's mass is left out; the wheels keep theirs";
  EXPECT_EQ(tmpl["components"][0].value("mass", -1.0), -1.0);
}

// The loader checks every settings file and template under "cars/" as it reads them: a broken
// copy of a car, read as a player's game reads it, races.
TEST(CarPhysicsLimits, TheLoaderChecksTheFilesAsTheGameReadsThem) {
  cartest::World w;  // the game's components and file checks, the map loaded
  testio::TempDir dir;
  for (auto& e : fs::directory_iterator(RACING_ASSETS_DIR))
    if (e.path().filename() != "cars" && e.path().filename() != "templates")
      fs::create_directory_symlink(e.path(), dir.Path() / e.path().filename());
  fs::create_directories(dir.Path() / "templates");
  for (auto& e : fs::directory_iterator(fs::path(RACING_ASSETS_DIR) / "templates"))
    if (e.path().filename() != "cars")
      fs::create_directory_symlink(e.path(), dir.Path() / "templates" / e.path().filename());
  fs::copy(fs::path(RACING_ASSETS_DIR) / "cars", dir.Path() / "cars");
  fs::copy(fs::path(RACING_ASSETS_DIR) / "templates" / "cars", dir.Path() / "templates" / "cars");
  Json settings = Raw("cars/Car_Hill01.json");
  settings["m_centerMassX"] = Json::array({1e4, 0.1});
  settings["m_bodyMass"] = -1;
  std::ofstream(dir.Path() / "cars" / "Car_Broken.json") << settings.dump(1);
  Json tmpl = Raw("templates/cars/Car_Hill01.json");
  tmpl["name"] = "Car_Broken";
  tmpl["children"][0]["components"][0]["mass"] = 1e300;
  std::ofstream(dir.Path() / "templates" / "cars" / "Car_Broken.json") << tmpl.dump(1);
  engine::Templates::SetAssetsRoot(dir.Path());
  testio::LogCapture log(engine::LogLevel::Warning);
  auto* car = w.host->SpawnPlayer("Car_Broken", 0.5f);
  ASSERT_NE(car, nullptr);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, {"cars/Car_Broken.json", "m_centerMassX"}), 1);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, {"cars/Car_Broken.json", "m_bodyMass", "the car template's 160"}), 1);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, {"templates/cars/Car_Broken.json", "Rigidbody2D.mass", "wheel_r"}), 1);
  w.Frames(30);
  w.host->gazActionPress.Invoke(true);
  w.host->Go();
  const float startX = car->GetTransform().Position().x;
  w.Frames(300);
  EXPECT_GT(car->GetTransform().Position().x, startX + 5) << "the car drives off";
  engine::Templates::SetAssetsRoot(RACING_ASSETS_DIR);
}

// Each shipped car, each physical key of its settings file and of its template, each mutation:
// the car starts and drives, its bodies stay in the world.
class Mutated : public testing::TestWithParam<std::string> {};

TEST_P(Mutated, EveryPhysicalKeyOutOfRangeStillRaces) {
  const std::string name = GetParam();
  const std::string settingsFile = "cars/" + name + ".json";
  cartest::World w;
  Watchdog dog;
  testio::LogCapture quiet(engine::LogLevel::Error);
  const Json settings = Raw(settingsFile), tmpl = Raw("templates/cars/" + name + ".json");
  auto tmplShared = std::make_shared<const Json>(tmpl);
  auto shipped = CarSetting::FromJson(settings, name);
  int runs = 0;
  for (const L::Row& row : L::Rows())
    for (bool last : {false, true}) {
      if (last && row.holds != L::Holds::Numbers) continue;
      for (const Mutation& m : kMutations) {
        Json s = settings, t = tmpl;
        std::vector<Json*> places;
        if (row.file == L::File::Settings) Places(s, row.key, places);
        else TemplatePlaces(t, row.key, places);
        if (places.empty()) continue;
        for (Json* p : places) Mutate(*p, row.holds, m.value, last);
        const std::string what = name + " " + row.key + (last ? " (last)" : "") + " " + m.name;
        dog.Beat(what);
        if (row.file == L::File::Settings) L::CheckSettingsFile(settingsFile, s, [&] { return tmplShared; });
        else L::CheckTemplate("templates/cars/" + name + ".json", t);
        // Nothing out of range is left for the physics.
        places.clear();
        if (row.file == L::File::Settings) Places(s, row.key, places);
        else TemplatePlaces(t, row.key, places);
        for (Json* p : places) ASSERT_TRUE(L::InRange(row, *p)) << what << ": " << p->dump();
        auto setting = row.file == L::File::Settings ? CarSetting::FromJson(s, name) : shipped;
        std::string why;
        ASSERT_TRUE(Drives(w, *setting, t, why)) << what << ": " << why;
        ++runs;
      }
    }
  EXPECT_GT(runs, 100) << "every physical key was mutated";
}

INSTANTIATE_TEST_SUITE_P(ShippedCars, Mutated, testing::ValuesIn(ShippedCars()),
                         [](const testing::TestParamInfo<std::string>& i) { return i.param; });

}  // namespace
