// A real window (on SDL's display-less video driver): its minimise, restore and focus events
// pause and resume the application.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Runtime.h"
#include "engine/platform/Application.h"
#include "engine/render/Renderer.h"

namespace {

using engine::Application;

// Checks how window events turn into the application's pause state. Each step pushes one SDL
// window event, has the renderer pump it, then reads IsPaused. A PauseChanged listener records
// every change raised along the way.
TEST(WindowEvents, MinimisedOrUnfocusedIsAPauseAndBothBackAResume) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  // Declared outside the block so that it outlives the runtime: the listener holds a reference to
  // it, and it is read after the runtime is gone.
  std::vector<bool> raised;
  {
    engine::Runtime rt;
    engine::RendererOptions o;
    o.headless = false;
    o.width = 64;
    o.height = 48;
    auto& renderer = engine::Renderer::Install(rt, o);
    if (!renderer.HasWindow()) {
      unsetenv("SDL_VIDEODRIVER");
      GTEST_SKIP() << "SDL made no window on its dummy driver";
    }
    Application::PauseChanged().Add(engine::Action<bool>([&](bool p) { raised.push_back(p); }));
    auto send = [&](Uint8 event) {
      SDL_Event e{};
      e.type = SDL_WINDOWEVENT;
      e.window.event = event;
      ASSERT_EQ(SDL_PushEvent(&e), 1);
      renderer.PumpEvents();
    };
    struct Step {
      Uint8 event;
      // Minimising and losing focus count separately: RESTORED leaves the pause on because focus
      // is still lost, and FOCUS_GAINED ends it. Eight events thus raise six changes.
      bool paused;
    } steps[] = {{SDL_WINDOWEVENT_MINIMIZED, true}, {SDL_WINDOWEVENT_FOCUS_LOST, true},
                 {SDL_WINDOWEVENT_RESTORED, true},  {SDL_WINDOWEVENT_FOCUS_GAINED, false},
                 {SDL_WINDOWEVENT_FOCUS_LOST, true}, {SDL_WINDOWEVENT_FOCUS_GAINED, false},
                 {SDL_WINDOWEVENT_MINIMIZED, true}, {SDL_WINDOWEVENT_MAXIMIZED, false}};
    for (auto& s : steps) {
      send(s.event);
      EXPECT_EQ(Application::IsPaused(), s.paused) << static_cast<int>(s.event);
    }
  }
  unsetenv("SDL_VIDEODRIVER");
  EXPECT_EQ(raised, (std::vector<bool>{true, false, true, false, true, false}));
}

}  // namespace
