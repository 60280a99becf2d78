// The developer race drawn headless: the ground, the car body and its wheels show in a screenshot.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "support/car/CarTestWorld.h"

namespace {

bool Near(engine::Color a, engine::Color b) {
  return std::fabs(a.r - b.r) < 0.06f && std::fabs(a.g - b.g) < 0.06f && std::fabs(a.b - b.b) < 0.06f;
}

TEST(CarScreenshot, DevRaceShowsGroundCarAndWheels) {
  cartest::World w("");
  auto* host = engine::Templates::Instantiate("maps/DevRaceHost");
  ASSERT_NE(host, nullptr);
  auto* race = host->GetComponent<Gameplay::DevRaceHost>();
  race->keyboard = false;
  w.Frames(2);  // the host sets the race up on its first frame
  race->gazActionPress.Invoke(true);
  w.Frames(240);
  // Drawn once, at the end: drawing every frame is slow under the sanitizers.
  engine::Renderer& renderer = engine::Renderer::Install(*w.rt);
  if (!renderer.Ok()) GTEST_SKIP() << "no software renderer";
  ASSERT_TRUE(race->player);
  CarController* car = race->player.Get();
  EXPECT_GT(car->GetTransform().Position().x, 20);  // it started and drives
  renderer.DrawFrame();
  auto* cam = engine::Camera::Main();
  ASSERT_NE(cam, nullptr);
  auto pixel = [&](engine::Vector2 world) {
    engine::Vector2 s = cam->WorldToScreenPoint(world);
    engine::Color c;
    EXPECT_TRUE(renderer.ReadPixel(static_cast<int>(s.x), static_cast<int>(s.y), c));
    return c;
  };
  engine::Transform& body = car->GetTransform();
  EXPECT_TRUE(Near(pixel(body.TransformPoint({-0.9f, 0.1f})), {0.25f, 0.6f, 0.25f, 1})) << "car body";
  auto* wheel = car->RearWheelBody();
  engine::Vector2 wc = wheel->GetTransform().Position().XY();
  EXPECT_TRUE(Near(pixel(wc + engine::Vector2{0.38f, 0}), {0.12f, 0.12f, 0.12f, 1})) << "tyre";
  EXPECT_TRUE(Near(pixel({body.Position().x + 6, -3.f}), {0.5f, 0.38f, 0.24f, 1})) << "ground";
  auto dir = std::filesystem::path(std::getenv("RACING_TEST_TMP") ? std::getenv("RACING_TEST_TMP") : "/tmp");
  std::filesystem::create_directories(dir);
  EXPECT_TRUE(renderer.SaveScreenshot((dir / "dev_race.png").string()));
}

}  // namespace
