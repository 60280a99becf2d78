// Headless drawing: the world through the camera, then the UI over it, read back pixel by pixel.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/StateReport.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageAssets.h"
#include "engine/render/Renderer.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/WorldShapes.h"
#include "engine/ui/Text.h"
#include "support/ui/UiFixture.h"

using namespace engine;

namespace {
::testing::AssertionResult Near(Color got, Color want) {
  float d = std::max({std::fabs(got.r - want.r), std::fabs(got.g - want.g), std::fabs(got.b - want.b)});
  if (d < 0.02f) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got (" << got.r << ", " << got.g << ", " << got.b << ") want (" << want.r
                                       << ", " << want.g << ", " << want.b << ")";
}
Color Pixel(Renderer& r, int x, int y) {
  Color c;
  EXPECT_TRUE(r.ReadPixel(x, y, c));
  return c;
}
}  // namespace

class Headless : public ::testing::Test {
 protected:
  void SetUp() override {
    SortingLayers::SetNames({"Background", "Default", "Foreground", "UIDown", "UI"});
    RendererOptions o;
    o.headless = true;
    o.width = 160;
    o.height = 120;
    renderer = &Renderer::Install(rt, o);
    GameObject* camObj = GameObject::Create("Camera");
    camera = camObj->AddComponent<Camera>();
    camera->SetOrthographicSize(6);  // 10 px per world unit at 120 px high
    camera->SetBackgroundColor(Color::Blue());
  }
  Runtime rt;
  Renderer* renderer = nullptr;
  Camera* camera = nullptr;
};

TEST_F(Headless, WorldAndUiInSortingOrder) {
  ASSERT_TRUE(renderer->Ok());
  EXPECT_EQ(Screen::Width(), 160);
  // A red square of 2x2 units at the origin, a green one on a later layer half over it.
  auto* red = GameObject::Create("Red")->AddComponent<SpriteRenderer>();
  red->SetColor(Color::Red());
  red->SetSize({2, 2});
  red->SetSortingLayer("Foreground");
  auto* greenObj = GameObject::Create("Green");
  greenObj->GetTransform().SetPosition({1, 0, 0});
  auto* green = greenObj->AddComponent<SpriteRenderer>();
  green->SetColor(Color::Green());
  green->SetSize({2, 2});
  green->SetSortingLayer("Background");  // drawn first, under the red one
  // UI: a white 20x20 box in the lower-left corner, a half-filled bar at the top.
  Canvas* canvas = uitest::MakeCanvas("Canvas", "UI");
  RectTransform* box = uitest::MakeRect(&canvas->GetTransform(), "Box", {0, 0}, {0, 0}, {20, 20}, {0, 0});
  box->GetGameObject()->AddComponent<Image>()->SetColor(Color::White());
  RectTransform* bar = uitest::MakeRect(&canvas->GetTransform(), "Bar", {0, 1}, {0, 0}, {100, 10}, {0, 1});
  auto* fill = bar->GetGameObject()->AddComponent<Image>();
  fill->SetColor({1, 1, 0, 1});
  fill->SetType(Image::Type::Filled);
  fill->SetFillMethod(Image::FillMethod::Horizontal);
  fill->SetFillAmount(0.5f);
  rt.RunFrames(1);

  EXPECT_TRUE(Near(Pixel(*renderer, 150, 60), Color::Blue())) << "background";
  EXPECT_TRUE(Near(Pixel(*renderer, 80, 60), Color::Red())) << "centre: red over green";
  EXPECT_TRUE(Near(Pixel(*renderer, 95, 60), Color::Green())) << "green beside it";
  EXPECT_TRUE(Near(Pixel(*renderer, 5, 5), Color::White())) << "UI box";
  EXPECT_TRUE(Near(Pixel(*renderer, 25, 115), Color{1, 1, 0, 1})) << "filled half of the bar";
  EXPECT_TRUE(Near(Pixel(*renderer, 75, 115), Color::Blue())) << "empty half of the bar";
  // The camera moves the world, not the UI.
  camera->GetTransform().SetPosition({3, 0, 0});
  rt.RunFrames(1);
  EXPECT_TRUE(Near(Pixel(*renderer, 80, 60), Color::Blue()));
  EXPECT_TRUE(Near(Pixel(*renderer, 55, 60), Color::Red()));
  EXPECT_TRUE(Near(Pixel(*renderer, 5, 5), Color::White()));
}

TEST_F(Headless, MasksClipAndCanvasOrderStacksTheUi) {
  Canvas* lower = uitest::MakeCanvas("Lower", "UIDown", 0);
  uitest::MakeImage(&lower->GetTransform(), "Under", {}, {160, 120}, Color::Red());
  Canvas* upper = uitest::MakeCanvas("Upper", "UI", 0);
  Image* window = uitest::MakeImage(&upper->GetTransform(), "Window", {}, {40, 40}, Color::White());
  window->GetGameObject()->AddComponent<Mask>()->SetShowMaskGraphic(false);
  uitest::MakeImage(&window->GetTransform(), "Inside", {}, {100, 100}, Color::Green());
  auto* faded = uitest::MakeImage(&upper->GetTransform(), "Faded", {-60, 0}, {20, 20}, Color::White());
  faded->GetGameObject()->AddComponent<CanvasGroup>()->SetAlpha(0);
  rt.RunFrames(1);
  EXPECT_TRUE(Near(Pixel(*renderer, 80, 60), Color::Green())) << "inside the mask";
  EXPECT_TRUE(Near(Pixel(*renderer, 80, 95), Color::Red())) << "the child is cut at the mask's edge";
  EXPECT_TRUE(Near(Pixel(*renderer, 20, 60), Color::Red())) << "an invisible group draws nothing";
}

TEST_F(Headless, ScreenshotIsAPngOfTheFrame) {
  Canvas* canvas = uitest::MakeCanvas("Canvas");
  uitest::MakeImage(&canvas->GetTransform(), "Box", {-70, -50}, {20, 20}, Color::Green());
  RectTransform* label = uitest::MakeRect(&canvas->GetTransform(), "Label", {0.5f, 0.5f}, {}, {160, 40});
  auto* text = label->GetGameObject()->AddComponent<Text>();
  text->SetText("<b>HELLO</b>");
  text->SetFontSize(30);
  text->SetColor(Color::White());
  text->SetAlignment(TextAnchor::MiddleCenter);
  rt.RunFrames(1);
  const char* tmp = std::getenv("RACING_TEST_TMP");
  std::filesystem::path dir = tmp ? tmp : std::filesystem::temp_directory_path();
  std::filesystem::create_directories(dir);
  std::string path = (dir / "shot.png").string();
  std::filesystem::remove(path);
  ASSERT_TRUE(renderer->SaveScreenshot(path));
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;
  ASSERT_TRUE(ImageAssets::ReadRgba(path, w, h, rgba));
  ASSERT_EQ(w, 160);
  ASSERT_EQ(h, 120);
  auto at = [&](int x, int yUp) {
    const size_t i = (static_cast<size_t>(119 - yUp) * w + x) * 4;
    return Color{rgba[i] / 255.f, rgba[i + 1] / 255.f, rgba[i + 2] / 255.f, 1};
  };
  EXPECT_TRUE(Near(at(5, 5), Color::Green()));
  EXPECT_TRUE(Near(at(150, 110), Color::Blue()));
  int bright = 0;  // the label's white letters across its middle row
  for (int x = 20; x < 140; ++x) bright += at(x, 60).r > 0.9f && at(x, 60).b > 0.9f;
  EXPECT_GT(bright, 10);
}

// A frame drawn only where it changed must show exactly what drawing it whole shows: a label
// that changes, a box that moves, a panel that fades, a picture drawn at another size than its
// own, over world shapes, in a mask.
TEST_F(Headless, AFrameDrawnWhereItChangedEqualsOneDrawnWhole) {
  auto* ground = GameObject::Create("Ground")->AddComponent<SpriteRenderer>();
  ground->SetColor(Color::Green());
  ground->SetSize({10, 3});
  Canvas* canvas = uitest::MakeCanvas("Canvas");
  Image* panel = uitest::MakeImage(&canvas->GetTransform(), "Panel", {30, 20}, {70, 50}, {1, 1, 1, 0.6f});
  Image* ring = uitest::MakeImage(&canvas->GetTransform(), "Ring", {-40, 30}, {37, 29}, Color::White());
  ring->SetSprite("ui/skill_ring");
  Image* box = uitest::MakeImage(&canvas->GetTransform(), "Box", {-60, -40}, {12, 12}, Color::Red());
  Image* window = uitest::MakeImage(&canvas->GetTransform(), "Window", {0, -30}, {60, 30}, {0.2f, 0.2f, 0.2f, 1});
  window->GetGameObject()->AddComponent<Mask>();
  RectTransform* label = uitest::MakeRect(&window->GetTransform(), "Label", {0.5f, 0.5f}, {}, {90, 30});
  auto* text = label->GetGameObject()->AddComponent<Text>();
  text->SetText("12:00");
  text->SetFontSize(22);
  text->SetColor(Color::White());
  text->SetAlignment(TextAnchor::MiddleCenter);
  auto frames = [] { return StateReport::Collect()["renderer"]["frames"]; };
  auto pixels = [&] {
    std::vector<Color> all;
    for (int y = 0; y < 120; ++y)
      for (int x = 0; x < 160; ++x) all.push_back(Pixel(*renderer, x, y));
    return all;
  };
  rt.RunFrames(1);
  renderer->DrawFrame();

  text->SetText("12:01");
  box->GetRectTransform()->SetAnchoredPosition({-50, -40});
  panel->SetColor({1, 1, 1, 0.3f});
  rt.RunFrames(1);
  renderer->DrawFrame();
  const int partly = frames()["partly"].get<int>();
  EXPECT_GE(partly, 1) << frames().dump();
  const std::vector<Color> changed = pixels();
  const char* tmp = std::getenv("RACING_TEST_TMP");
  const std::filesystem::path dir = tmp ? tmp : std::filesystem::temp_directory_path();
  std::filesystem::create_directories(dir);
  ASSERT_TRUE(renderer->SaveScreenshot((dir / "whole.png").string()));  // draws the frame whole
  const std::vector<Color> whole = pixels();
  int differ = 0;
  for (size_t i = 0; i < whole.size(); ++i)
    differ += std::max({std::fabs(whole[i].r - changed[i].r), std::fabs(whole[i].g - changed[i].g),
                        std::fabs(whole[i].b - changed[i].b)}) > 0.5f / 255.f;
  EXPECT_EQ(differ, 0) << "pixels that differ from the whole frame";
  EXPECT_TRUE(Near(Pixel(*renderer, 80 - 50, 60 - 40), Color::Red())) << "the box in its new place";
  EXPECT_TRUE(Near(Pixel(*renderer, 80 - 60 - 5, 60 - 40), Color::Blue())) << "and gone from the old one";

  // Nothing changed: nothing is drawn, and the picture stays.
  const int unchanged = frames()["unchanged"].get<int>();
  rt.RunFrames(1);
  renderer->DrawFrame();
  EXPECT_EQ(frames()["unchanged"].get<int>(), unchanged + 1);
  EXPECT_EQ(pixels().size(), whole.size());
  EXPECT_TRUE(Near(Pixel(*renderer, 80 - 50, 60 - 40), Color::Red()));
}

// Labels whose text changes every frame (a race timer) pass through the renderer's text cache
// without filling it or pushing out the labels that stay; the state report shows its size.
// A bar that grows a pixel a frame (a race's progress) is stretched from its picture, not
// copied anew at every width: the copies at size stay few, and the bar is drawn at each width.
TEST_F(Headless, APictureGrowingEveryFrameIsNotCopiedAtEverySize) {
  Canvas* canvas = uitest::MakeCanvas("Canvas");
  Image* bar = uitest::MakeImage(&canvas->GetTransform(), "Bar", {}, {20, 8}, {1, 0.5f, 0, 1});
  bar->SetSprite("ui/race/rounded");
  rt.RunFrames(1);
  for (int w = 20; w < 140; ++w) {
    bar->GetRectTransform()->SetSizeDelta({static_cast<float>(w), 8});
    rt.RunFrames(1);
    renderer->DrawFrame();
    const int right = 80 + w / 2 - 2;  // just inside the bar's right end
    Color c;
    ASSERT_TRUE(renderer->ReadPixel(right, 60, c));
    ASSERT_GT(c.r, 0.5f) << "the bar at width " << w;
  }
  const Json report = StateReport::Collect()["renderer"];
  EXPECT_LE(report["scaledPictures"].get<int>(), 9) << report.dump();
}

// A sliced picture keeps its corners at any size: stretched wide, its corner looks as it does at
// the picture's own size, and only its middle stretches; drawn plainly the corner would spread.
TEST_F(Headless, ASlicedPictureKeepsItsCornersAndStretchesItsMiddle) {
  Canvas* canvas = uitest::MakeCanvas("Canvas");
  auto make = [&](const char* name, Vector2 at, Vector2 size, Image::Type type) {
    Image* image = uitest::MakeImage(&canvas->GetTransform(), name, at, size, Color::White());
    image->SetSprite("ui/kit/button");
    image->SetType(type);
    image->SetBorder({24, 24, 24, 24});
    image->SetPixelsPerUnitMultiplier(1.6f);
    return image;
  };
  // The picture is 72 px: 45 units at 1.6 px a unit. The wide one spans x 10..150, y 10..40 from
  // the bottom; the one at its own size x 58..103 above it; a plain stretched one at the top.
  make("Wide", {0, -35}, {140, 30}, Image::Type::Sliced);
  make("Native", {0.5f, 12.5f}, {45, 45}, Image::Type::Sliced);
  make("Plain", {0, 47}, {140, 20}, Image::Type::Simple);
  rt.RunFrames(1);
  // Pixel reads count rows from the bottom: the wide one's top edge is at row 40, the native
  // one's at row 95; both left edges as given above.
  int same = 0, checked = 0;
  for (int dy = 1; dy <= 10; ++dy)
    for (int dx = 0; dx < 10; ++dx) {
      const Color wide = Pixel(*renderer, 10 + dx, 40 - dy), native = Pixel(*renderer, 58 + dx, 95 - dy);
      same += Near(wide, native) ? 1 : 0;
      ++checked;
    }
  EXPECT_GT(same, checked * 9 / 10) << "the stretched corner looks like the picture's own";
  EXPECT_TRUE(Near(Pixel(*renderer, 10, 39), Color::Blue())) << "the rounded corner lets the background show";
  EXPECT_FALSE(Near(Pixel(*renderer, 80, 25), Color::Blue())) << "the stretched middle is the picture's face";
  // Drawn plainly at the same width, the corner's curve spreads far along the top edge.
  EXPECT_TRUE(Near(Pixel(*renderer, 20, 116), Color::Blue()));
  EXPECT_FALSE(Near(Pixel(*renderer, 20, 38), Color::Blue()));
}

TEST_F(Headless, ATimerLabelCannotFillTheTextCache) {
  Canvas* canvas = uitest::MakeCanvas("Canvas");
  auto label = [&](const char* name, Vector2 at, const std::string& s) {
    auto* t = uitest::MakeRect(&canvas->GetTransform(), name, {0.5f, 0.5f}, at, {150, 20})
                  ->GetGameObject()
                  ->AddComponent<Text>();
    t->SetText(s);
    t->SetFontSize(14);
    t->SetColor(Color::White());
    return t;
  };
  Text* timer = label("Timer", {0, 40}, "0");
  for (int i = 0; i < 20; ++i) label("Static", {0, -40.f + static_cast<float>(i)}, "label " + std::to_string(i));
  for (int f = 0; f < 3000; ++f) {
    timer->SetText(std::to_string(f * 17) + " ms");
    rt.RunFrames(1);
    renderer->DrawFrame();
  }
  const Json cache = StateReport::Collect()["renderer"]["textCache"];
  EXPECT_LE(cache["entries"].get<int>(), 100) << cache.dump();
  EXPECT_GE(cache["kept"].get<int>(), 20) << "the steady labels stay: " << cache.dump();
  EXPECT_LE(cache["megabytes"].get<double>(), 2.0) << cache.dump();
  // Made once each: the 20 labels and one text per timer frame.
  EXPECT_LE(cache["made"].get<int>(), 20 + 3001) << cache.dump();
}

// A popup fading in over a menu in a window-sized frame, as the game opens one: every frame drawn
// only where it changed must show what the same frame drawn whole shows. The popup covers less
// than most of the screen, so the fade is drawn in parts, one frame after another over the same
// area; the menu's label and picture outside the popup must survive it.
namespace {
struct FadeRun {
  std::vector<std::vector<uint32_t>> frames;
  Json counts;
  int width = 0, height = 0;
};

// A menu with a world behind it (opaque and translucent shapes, a pictured sprite at an angle,
// partly behind the popup), and a popup fading in over it. Headless, or in a window on SDL's
// display-less driver, where SDL's software renderer keeps its commands until the frame is shown.
FadeRun FadeAPopupIn(bool onlyWhatChanged, bool drawDirectly = true, bool windowed = false) {
  SortingLayers::SetNames({"Background", "Default", "Foreground", "UIDown", "UI"});
  Runtime rt;
  RendererOptions o;
  o.headless = true;
  o.width = 1280;
  o.height = 720;
  o.drawOnlyWhatChanged = onlyWhatChanged;
  o.drawDirectly = drawDirectly;
  if (windowed) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    o.headless = false;
    o.renderer.request = RendererRequest::Software;
  }
  Renderer& renderer = Renderer::Install(rt, o);
  EXPECT_EQ(renderer.HasWindow(), windowed);
  GameObject::Create("Camera")->AddComponent<Camera>()->SetBackgroundColor({0.02f, 0.04f, 0.06f, 1});
  auto shape = [](const char* name, Vector3 at, Vector2 size, Color c, const char* layer) {
    auto* obj = GameObject::Create(name);
    obj->GetTransform().SetPosition(at);
    auto* r = obj->AddComponent<SpriteRenderer>();
    r->SetColor(c);
    r->SetSize(size);
    r->SetSortingLayer(layer);
    return r;
  };
  shape("Far", {-5, -1, 0}, {6, 5}, {0.3f, 0.5f, 0.3f, 1}, "Background");
  shape("Near", {-4, -2, 0}, {5, 3}, {0.6f, 0.4f, 0.2f, 1}, "Default");
  shape("Glass", {-3, -3, 0}, {4, 2}, {0.9f, 0.9f, 1, 0.4f}, "Foreground");
  shape("Sun", {6, 2, 0}, {2, 2}, {1, 0.8f, 0.2f, 1}, "Default")->SetShape(SpriteRenderer::Shape::Circle);
  SpriteRenderer* sign = shape("Sign", {-5.2f, 1.5f, 0}, {2, 1.4f}, Color::White(), "Foreground");
  sign->SetSprite("icons/flags/de");
  sign->GetTransform().SetRotation(20);
  auto label = [](Transform* parent, const char* name, Vector2 at, const char* s, int size, Color c) {
    auto* t = uitest::MakeRect(parent, name, {0.5f, 0.5f}, at, {420, 60})->GetGameObject()->AddComponent<Text>();
    t->SetText(s);
    t->SetFontSize(size);
    t->SetColor(c);
    t->SetAlignment(TextAnchor::MiddleCenter);
  };
  Canvas* menu = uitest::MakeCanvas("Menu", "UIDown");
  uitest::MakeImage(&menu->GetTransform(), "Bar", {0, -150}, {820, 40}, {0.45f, 0.45f, 0.45f, 1});
  label(&menu->GetTransform(), "Version", {-330, -330}, "aid:1 beta:1.2.3", 18, {0.4f, 0.4f, 0.4f, 1});
  uitest::MakeImage(&menu->GetTransform(), "Badge", {560, 300}, {74, 58}, Color::White())->SetSprite("ui/skill_ring");

  Canvas* top = uitest::MakeCanvas("Popup", "UI");
  RectTransform* popup = uitest::MakeRect(&top->GetTransform(), "Window", {0.5f, 0.5f}, {}, {760, 520});
  Transform* pt = &popup->GetTransform();
  auto* group = popup->GetGameObject()->AddComponent<CanvasGroup>();
  group->SetAlpha(0);
  uitest::MakeImage(pt, "Panel", {}, {760, 520}, {0.95f, 0.94f, 0.9f, 1});
  label(pt, "Title", {0, 210}, "Choose your language", 36, {0.15f, 0.17f, 0.2f, 1});
  const char* flags[] = {"icons/flags/de", "icons/flags/es", "ui/skill_ring"};
  for (int i = 0; i < 3; ++i) {
    const float x = -220.f + 220.f * static_cast<float>(i);
    uitest::MakeImage(pt, "Flag", {x - 60, 100}, {60, 40}, Color::White())->SetSprite(flags[i]);
    label(pt, "Name", {x + 40, 100},
          i == 0   ? "Deutsch"
          : i == 1 ? "Espa\xC3\xB1ol"
                   : "Polski",
          24, {0.15f, 0.17f, 0.2f, 1});
  }
  uitest::MakeImage(pt, "Accept", {0, -200}, {320, 80}, {0.2f, 0.5f, 0.2f, 1});
  label(pt, "AcceptLabel", {0, -200}, "Accept", 26, Color::White());

  FadeRun run;
  auto shoot = [&] {
    std::vector<uint32_t> px;
    EXPECT_TRUE(renderer.ReadFrame(px, run.width, run.height));
    run.frames.push_back(std::move(px));
  };
  rt.RunFrames(1);
  renderer.DrawFrame();
  for (int step = 1; step <= 12; ++step) {
    group->SetAlpha(std::min(1.f, static_cast<float>(step) / 10.f));
    rt.RunFrames(1);
    renderer.DrawFrame();
    shoot();
  }
  run.counts = StateReport::Collect()["renderer"]["frames"];
  return run;
}

void SavePng(const std::vector<uint32_t>& px, int w, int h, const std::filesystem::path& path) {
  SDL_Surface* s =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(px.data()), w, h, 32, w * 4, SDL_PIXELFORMAT_ARGB8888);
  if (s) IMG_SavePNG(s, path.string().c_str());
  SDL_FreeSurface(s);
}

// Where the comparisons leave the frames that differ.
std::filesystem::path PictureDir() {
  const char* tmp = std::getenv("RACING_TEST_TMP");
  const std::filesystem::path dir = tmp ? tmp : std::filesystem::temp_directory_path();
  std::filesystem::create_directories(dir);
  return dir;
}

// The pixels of two frames whose colour channels differ by more than `tolerance`, and the
// largest difference.
struct FrameDiff {
  size_t off = 0;
  int worst = 0;
};
FrameDiff Compare(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int tolerance) {
  FrameDiff diff;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
    int d = 0;
    for (int shift : {0, 8, 16})
      d = std::max(d, std::abs(static_cast<int>((a[i] >> shift) & 0xFF) - static_cast<int>((b[i] >> shift) & 0xFF)));
    diff.worst = std::max(diff.worst, d);
    diff.off += d > tolerance;
  }
  return diff;
}
}  // namespace

// Written straight into the pixels, a frame looks as SDL's software renderer draws it: the same
// places, colours within the rounding of a tint and a blend in a row (SDL rounds down at each).
TEST(FadingPopup, EachFrameDrawnStraightIntoThePixelsMatchesSdlsDrawing) {
  const FadeRun direct = FadeAPopupIn(false, true, true);
  const FadeRun sdl = FadeAPopupIn(false, false, true);
  ASSERT_EQ(direct.frames.size(), sdl.frames.size());
  const std::filesystem::path dir = PictureDir();
  for (size_t f = 0; f < direct.frames.size(); ++f) {
    const auto& a = direct.frames[f];
    const auto& b = sdl.frames[f];
    ASSERT_EQ(a.size(), b.size());
    const FrameDiff diff = Compare(a, b, 4);
    if (diff.off) {
      SavePng(a, direct.width, direct.height, dir / ("direct-" + std::to_string(f) + ".png"));
      SavePng(b, sdl.width, sdl.height, dir / ("sdl-" + std::to_string(f) + ".png"));
    }
    EXPECT_EQ(diff.off, 0u) << "frame " << f << ": pixels off by more than 4 (worst " << diff.worst << "; pictures in "
                            << dir << ")";
  }
}

TEST(FadingPopup, EachFrameDrawnWhereItChangedEqualsTheFrameDrawnWhole) {
  const FadeRun whole = FadeAPopupIn(false);
  const FadeRun parts = FadeAPopupIn(true);
  EXPECT_EQ(whole.counts["partly"].get<int>(), 0) << whole.counts.dump();
  EXPECT_GE(parts.counts["partly"].get<int>(), 10) << "the fade is drawn in parts: " << parts.counts.dump();
  ASSERT_EQ(whole.frames.size(), parts.frames.size());
  const std::filesystem::path dir = PictureDir();
  for (size_t f = 0; f < whole.frames.size(); ++f) {
    const auto& a = whole.frames[f];
    const auto& b = parts.frames[f];
    ASSERT_EQ(a.size(), b.size());
    const size_t differ = Compare(a, b, 0).off;
    if (differ) {
      SavePng(a, whole.width, whole.height, dir / ("fade-" + std::to_string(f) + "-whole.png"));
      SavePng(b, parts.width, parts.height, dir / ("fade-" + std::to_string(f) + "-parts.png"));
    }
    EXPECT_EQ(differ, 0u) << "frame " << f << " of the fade differs from the frame drawn whole (pictures in " << dir
                          << ")";
  }
  // The finished popup as a player sees it: its title's dark letters on the panel, and the menu's
  // picture beside it.
  const auto& last = parts.frames.back();
  auto at = [&](int x, int y) { return last[static_cast<size_t>(y) * parts.width + x]; };
  int dark = 0;
  for (int x = 440; x < 840; ++x) dark += (at(x, 150) & 0xFF) < 0x80;
  EXPECT_GT(dark, 20) << "the title's letters";
  int grey = 0, ring = 0;
  for (int x = 230; x < 390; ++x) grey += (at(x, 690) & 0xFF) > 0x40;
  for (int y = 20; y < 100; ++y) ring += (at(1200, y) & 0xFF) > 0x80;
  EXPECT_GT(grey, 10) << "the menu's version label below the popup";
  EXPECT_GT(ring, 4) << "the menu's picture beside the popup";
  SavePng(last, parts.width, parts.height, dir / "fade-finished.png");
}
