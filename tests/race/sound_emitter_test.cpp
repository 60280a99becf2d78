// The race engine's sound follows the tachometer: pitch and the two volumes from its position.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Runtime.h"
#include "race/managers/SoundEmitter.h"

namespace {

TEST(SoundEmitterFormula, PitchAndVolumesFollowTheTachometer) {
  engine::Runtime rt;
  auto* emitter = engine::GameObject::Create("Sound")->AddComponent<Gameplay::SoundEmitter>();
  // Checked before the loop, which overwrites pichMax on this same emitter.
  EXPECT_NEAR(emitter->EnginePitch(1.f), 1.3f, 1e-6) << "position 1 with the defaults";
  struct Case {
    float pichMax, tachometer, pitch;
  };
  // The pitch is 1 + pichMax * tachometer: 0.3 at half scale adds 0.15, and a pichMax of 0 keeps
  // the pitch at 1 whatever the position.
  const Case cases[] = {{0.3f, 0.f, 1.f}, {0.3f, 0.5f, 1.15f}, {0.3f, 1.f, 1.3f}, {0.5f, 1.f, 1.5f}, {0.f, 1.f, 1.f}};
  for (const Case& c : cases) {
    emitter->pichMax = c.pichMax;
    EXPECT_NEAR(emitter->EnginePitch(c.tachometer), c.pitch, 1e-6) << c.pichMax << " at " << c.tachometer;
  }
  // Authored curves scale the highest volumes (0.3 by default).
  emitter->Configure(engine::Json::parse(R"({"acLowEngineVolume": {"keys": [[0, 0.5, 0, 0], [1, 1, 0, 0]]},
                                             "acIdleEngineVolume": {"keys": [[0, 1, 0, 0], [1, 0, 0, 0]]}})"));
  // A key starts with its position and value, and the value is multiplied by 0.3: 0.5 gives 0.15
  // and 1 gives 0.3. The idle curve falls while the engine curve rises, so one fades into the
  // other.
  EXPECT_NEAR(emitter->EngineVolume(0.f), 0.15f, 1e-5);
  EXPECT_NEAR(emitter->EngineVolume(1.f), 0.3f, 1e-5);
  EXPECT_NEAR(emitter->IdleVolume(0.f), 0.3f, 1e-5);
  EXPECT_NEAR(emitter->IdleVolume(1.f), 0.f, 1e-5);
}

}  // namespace
