/*
 * Drives the animator and the particle emitter with fixed-length frames and checks what each has
 * done after a known amount of time. Every test creates a Runtime before its objects, then
 * alternates between setting parameters or calling Play and Stop and running frames, since clips
 * and particles advance there. Components are built from JSON through Templates or directly with
 * AddComponent. Results are read from state names, the object's transform, callbacks and particle
 * counts, so the expected numbers follow from frame count times frame length.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleEmitter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Runtime.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {
// Nothing registers this with the animator: sitting on the same GameObject is enough for clip
// events to reach it.
struct Receiver : Component, AnimationEventReceiver {
  std::vector<std::string> events;
  void OnAnimationEvent(const std::string& n) override { events.push_back(n); }
};

// Open is entered by a bool and leaves by its own "next" when the clip ends, while Close is
// reached from any state by a trigger and has no next state.
const char* kAnimator = R"({"type": "Animator", "defaultState": "Idle",
  "parameters": {"IsOpen": false},
  "states": [
    {"name": "Idle", "length": 1, "loop": true},
    {"name": "Open", "length": 0.5, "next": "Shown",
     "tracks": [{"property": "scale", "keys": [[0, 0], [0.5, 1]]}],
     "events": [{"time": 0.25, "name": "Half"}, {"time": 0.5, "name": "OnOpenFinish"}]},
    {"name": "Shown", "length": 1, "loop": true},
    {"name": "Close", "length": 0.2, "events": [{"time": 0.2, "name": "OnCloseAnimFinish"}]}],
  "transitions": [
    {"from": "Idle", "to": "Open", "bool": "IsOpen", "value": true},
    {"from": "Any", "to": "Close", "trigger": "Close"}]})";
}  // namespace

TEST(Animator, TriggersBoolsEventsAndClipEnds) {
  Runtime rt;
  GameObject* g = GameObject::Create("window");
  auto* rcv = g->AddComponent<Receiver>();
  auto* anim = static_cast<Animator*>(Templates::AddComponent(*g, Json::parse(kAnimator)));
  ASSERT_TRUE(anim);
  std::vector<std::string> ends;
  anim->onStateEnd.Add([&](const std::string& s) { ends.push_back(s); });
  // 0.3 s stays inside Idle's 1 s pass, so Idle adds no entry to ends.
  rt.RunFrames(3, 0.1);
  EXPECT_EQ(anim->CurrentState(), "Idle");

  anim->SetBool("IsOpen", true);
  rt.RunFrames(1, 0.1);
  EXPECT_EQ(anim->CurrentState(), "Open");
  // The frame that entered Open already advanced it by 0.1 s, so the clip is now at 0.3 s: scale
  // 0.3 / 0.5 = 0.6, past Half at 0.25 but short of OnOpenFinish at 0.5.
  rt.RunFrames(2, 0.1);
  EXPECT_NEAR(g->GetTransform().LocalScale().x, 0.6f, 1e-4f) << "the track drives the transform";
  EXPECT_EQ(rcv->events, std::vector<std::string>{"Half"});
  rt.RunFrames(3, 0.1);
  EXPECT_EQ(anim->CurrentState(), "Shown") << "a finished clip goes to its next state";
  EXPECT_FLOAT_EQ(g->GetTransform().LocalScale().x, 1.f);
  EXPECT_EQ(rcv->events, (std::vector<std::string>{"Half", "OnOpenFinish"}));
  EXPECT_EQ(ends, std::vector<std::string>{"Open"});

  // IsOpen is still true, but its transition starts from Idle, so it cannot pull the animator out
  // of Close.
  anim->SetTrigger("Close");
  rt.RunFrames(1, 0.1);
  EXPECT_EQ(anim->CurrentState(), "Close");
  EXPECT_FALSE(anim->GetTrigger("Close")) << "a used trigger is consumed";
  // Runs well past the 0.2 s clip to show that an event at the very end fires once, not on each
  // held frame.
  rt.RunFrames(5, 0.1);
  EXPECT_EQ(anim->CurrentState(), "Close") << "no next state: it holds";
  EXPECT_EQ(rcv->events.back(), "OnCloseAnimFinish");
  EXPECT_EQ(std::count(rcv->events.begin(), rcv->events.end(), "OnCloseAnimFinish"), 1);
  EXPECT_EQ(ends.back(), "Close");
}

TEST(Animator, LoopsReportEachPassAndUnscaledTimeRunsWhilePaused) {
  Runtime rt;
  GameObject* g = GameObject::Create("spinner");
  auto* anim = g->AddComponent<Animator>();
  anim->AddState({"Spin", 0.5f, true, 1.f, "", {{"rotation", {{0, 0}, {0.5f, 180}}}}, {{0.f, "Tick"}}});
  int ends = 0, ticks = 0;
  anim->onStateEnd.Add([&](const std::string&) { ++ends; });
  anim->onAnimationEvent.Add([&](const std::string&) { ++ticks; });
  // The second pass has just wrapped, so rotation reads 0 rather than 180 and the third pass's
  // Tick is not yet counted.
  rt.RunFrames(10, 0.1);  // 1 s: two passes
  EXPECT_EQ(ends, 2);
  EXPECT_EQ(ticks, 2);
  EXPECT_NEAR(g->GetTransform().LocalRotation(), 0.f, 1e-3f);

  Time::SetTimeScale(0);
  rt.RunFrames(2, 0.1);
  EXPECT_EQ(ends, 2) << "game time stands still";
  anim->SetUnscaledTime(true);
  // 0.5 s of unscaled time is exactly one more pass.
  rt.RunFrames(5, 0.1);
  EXPECT_EQ(ends, 3);
  // The scale is set statically, not on this Runtime, so it is put back rather than left at 0.
  Time::SetTimeScale(1);
  EXPECT_FALSE(anim->Play("Nope"));
}

TEST(ParticleEmitter, EmitsAtItsRateBurstsAndDiesOut) {
  Runtime rt;
  GameObject* g = GameObject::Create("dust");
  auto* fx = static_cast<ParticleEmitter*>(Templates::AddComponent(*g, Json::parse(R"({
    "type": "ParticleEmitter", "playOnAwake": false, "emissionRate": 20, "startLifetime": 0.5,
    "duration": 1, "looping": false, "gravityModifier": 1, "startSpeed": [1, 2]})")));
  ASSERT_TRUE(fx);
  EXPECT_FALSE(fx->IsAlive());
  fx->Play();
  rt.RunFrames(10, 0.02);  // 0.2 s at 20 per second
  EXPECT_EQ(fx->ParticleCount(), 4);
  // At 0.8 s, 16 have been emitted and those older than 0.5 s are gone.
  rt.RunFrames(30, 0.02);
  EXPECT_EQ(fx->ParticleCount(), 10) << "0.5 s of life at 20 per second";
  rt.RunFrames(50, 0.02);  // the 1 s cycle ended without looping
  EXPECT_FALSE(fx->IsEmitting());
  rt.RunFrames(30, 0.02);
  EXPECT_EQ(fx->ParticleCount(), 0);
  EXPECT_FALSE(fx->IsAlive());

  // One burst of n at time 0, the way wheel and landing effects are set.
  fx->SetEmissionRate(0);
  // With the rate at 0 the burst is the sole source, and Play emits it at once: 7 are counted
  // before any frame runs.
  fx->SetBursts({{0, 7}});
  fx->Play();
  EXPECT_EQ(fx->ParticleCount(), 7);
  // Counts circles with some alpha, so particles drawn fully transparent would fail the check.
  struct Recorder : DrawContext {
    int circles = 0;
    void FillPolygon(const std::vector<Vector2>&, Color) override {}
    void FillCircle(Vector2, float, Color c) override { circles += c.a > 0; }
    void Line(Vector2, Vector2, float, Color) override {}
    void Sprite(const std::string&, Vector2, Vector2, float, Color) override {}
  } rec;
  fx->Draw(rec);
  EXPECT_EQ(rec.circles, 7);
  // The second argument removes living particles immediately instead of letting them age out.
  fx->Stop(true, true);
  EXPECT_EQ(fx->ParticleCount(), 0);
}

TEST(ParticleEmitter, ChildrenFollowPlayStopAndAliveness) {
  Runtime rt;
  GameObject* root = GameObject::Create("fx");
  auto* a = root->AddComponent<ParticleEmitter>();
  GameObject* child = GameObject::Create("sparks", &root->GetTransform());
  auto* b = child->AddComponent<ParticleEmitter>();
  // Each is stopped and cleared separately, so b playing afterwards must come from a->Play().
  for (auto* e : {a, b}) e->Stop(false, true);
  a->SetEmissionRate(0);
  b->SetEmissionRate(50);
  a->Play();
  EXPECT_TRUE(b->IsPlaying());
  rt.RunFrames(5, 0.02);
  EXPECT_TRUE(a->IsAlive()) << "alive through its child";
  EXPECT_FALSE(a->IsAlive(false) && a->ParticleCount() > 0);
  a->Stop();
  EXPECT_FALSE(b->IsEmitting());
  // 1.2 s is long enough for the child's remaining particles to die after emission stops.
  rt.RunFrames(60, 0.02);
  EXPECT_FALSE(a->IsAlive());
}
