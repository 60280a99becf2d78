// A 2,000-widget menu: layout plus pointer routing per frame, and its software raster at 1280x720.
#include <benchmark/benchmark.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

using namespace engine;

namespace {
// 250 rows in a scroll list, each a panel with a background, an icon, two labels, a button
// with its label and a badge: 8 widgets a row, 2,000 in all.
void BuildMenu() {
  GameObject* root = GameObject::Create("Canvas");
  root->AddComponent<RectTransform>();
  root->AddComponent<Canvas>();
  GameObject* view = GameObject::Create("View", &root->GetTransform());
  auto* vrt = view->AddComponent<RectTransform>();
  // Anchors at opposite corners with a zero size delta stretch the view over the whole canvas.
  vrt->SetAnchorMin({0, 0});
  vrt->SetAnchorMax({1, 1});
  vrt->SetSizeDelta({0, 0});
  view->AddComponent<Image>()->SetColor({0.1f, 0.1f, 0.1f, 1});
  view->AddComponent<Mask>();
  auto* scroll = view->AddComponent<ScrollRect>();
  GameObject* content = GameObject::Create("Content", &view->GetTransform());
  auto* crt = content->AddComponent<RectTransform>();
  // The content spans the view's width and hangs from its top edge. With the pivot at the top too,
  // it grows downwards as its height is fitted.
  crt->SetAnchorMin({0, 1});
  crt->SetAnchorMax({1, 1});
  crt->SetPivot({0.5f, 1});
  auto* list = content->AddComponent<VerticalLayoutGroup>();
  list->spacing = 4;
  list->childForceExpandHeight = false;
  // The height follows from the rows: 250 of 90 units with 249 gaps of 4 come to 23496, far taller
  // than the view, so there is plenty to scroll.
  content->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  scroll->SetContent(crt);
  // Both anchors sit on one point, so the size delta is the widget's actual size and the position
  // is an offset from that point.
  auto rect = [](Transform* parent, const char* name, Vector2 anchor, Vector2 pos, Vector2 size) {
    GameObject* g = GameObject::Create(name, parent);
    auto* rt = g->AddComponent<RectTransform>();
    rt->SetAnchorMin(anchor);
    rt->SetAnchorMax(anchor);
    rt->SetAnchoredPosition(pos);
    rt->SetSizeDelta(size);
    return g;
  };
  for (int i = 0; i < 250; ++i) {
    GameObject* row = rect(&content->GetTransform(), "Row", {0.5f, 0.5f}, {}, {100, 90});
    // The list reads its row heights from layout elements, so this value has to agree with the 90
    // in the row's own size.
    row->AddComponent<LayoutElement>()->preferredHeight = 90;
    row->AddComponent<Image>()->SetColor({0.2f, 0.25f, 0.3f, 1});
    rect(&row->GetTransform(), "Icon", {0, 0.5f}, {50, 0}, {70, 70})
        ->AddComponent<Image>()
        ->SetColor({0.8f, 0.6f, 0.2f, 1});
    auto* title = rect(&row->GetTransform(), "Title", {0, 1}, {300, -22}, {400, 30})->AddComponent<Text>();
    title->SetText("<b>Car " + std::to_string(i) + "</b> <color=#ffcc00>level 12</color>");
    title->SetFontSize(22);
    auto* desc = rect(&row->GetTransform(), "Desc", {0, 0}, {300, 22}, {400, 30})->AddComponent<Text>();
    desc->SetText("Speed 180  Grip 74  Fuel 12");
    desc->SetFontSize(16);
    GameObject* btn = rect(&row->GetTransform(), "Buy", {1, 0.5f}, {-100, 0}, {160, 60});
    btn->AddComponent<Image>()->SetColor({0.2f, 0.7f, 0.3f, 1});
    // The button counts as a widget apart from its image. With the row's image, the icon, two
    // labels, the price and the badge that makes 8 a row.
    btn->AddComponent<Button>();
    auto* price = rect(&btn->GetTransform(), "Price", {0.5f, 0.5f}, {}, {150, 50})->AddComponent<Text>();
    price->SetText("1 200");
    price->SetAlignment(TextAnchor::MiddleCenter);
    price->SetFontSize(20);
    rect(&btn->GetTransform(), "Badge", {1, 1}, {}, {20, 20})->AddComponent<Image>()->SetColor(Color::Red());
  }
}
}  // namespace

// Measures layout and pointer routing without drawing. No renderer is installed here, so the
// screen size is set by hand.
static void BM_MenuLayoutAndRouting(benchmark::State& state) {
  Log::SetLevel(LogLevel::Error);
  Screen::SetSize(1280, 720);
  Runtime rt;
  BuildMenu();
  UiSystem& ui = UiSystem::Ensure();
  // Laid out before the loop, so that the first-time work stays out of the measurement.
  ui.Layout();
  ui.Layout();
  int frame = 0;
  for (auto _ : state) {
    // A finger held on the list, moving a little each frame, as while a player scrolls.
    if (frame == 0) Input::PointerDown(1, {640, 360});
    else Input::PointerMove(1, {640, 360.f + static_cast<float>(frame % 50)});
    // The finger goes down once and is never lifted; its y runs from 360 to 409 and jumps back
    // every 50 frames. Layout comes before routing, so the pointer is tested against this frame's
    // rectangles.
    Input::BeginFrame();
    ui.Layout();
    ui.ProcessPointers();
    benchmark::DoNotOptimize(ui.Batches().data());
    ++frame;
  }
  // A fixed label, not a measured count: change it together with the rows in BuildMenu.
  state.counters["widgets"] = 2000;
}
BENCHMARK(BM_MenuLayoutAndRouting)->Unit(benchmark::kMicrosecond);

// Measures layout and drawing together, with no pointer input, so the list stays at rest.
static void BM_MenuSoftwareRaster1280x720(benchmark::State& state) {
  Log::SetLevel(LogLevel::Error);
  Runtime rt;
  RendererOptions o;
  o.width = 1280;
  o.height = 720;
  Renderer& r = Renderer::Install(rt, o);
  BuildMenu();
  UiSystem& ui = UiSystem::Ensure();
  ui.Layout();
  r.DrawFrame();  // text textures made once
  for (auto _ : state) {
    ui.Layout();
    r.DrawFrame();
  }
}
BENCHMARK(BM_MenuSoftwareRaster1280x720)->Unit(benchmark::kMillisecond);
