#pragma once
// A particle effect: emits small round particles at a rate and in bursts, moves them under
// gravity until their lifetime ends, and draws them as fading circles. Play, Stop and IsAlive
// act on the child effects too unless asked not to.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Drawable.h"

namespace engine {

struct ParticleBurst {
  /// Seconds into each cycle of the effect.
  float time = 0;
  int count = 0;
};

struct Particle {
  /// World position (local to the emitter with local simulation), metres.
  Vector2 position;
  /// Metres per second.
  Vector2 velocity;
  float age = 0, lifetime = 1;
  /// Diameter, metres.
  float size = 0.1f;
};

class ParticleEmitter : public WorldDrawable {
 public:
  /// {"duration", "looping", "playOnAwake", "startLifetime", "startSpeed", "startSize" (each a
  ///  number or [min, max]), "startColor", "endColor", "gravityModifier", "emissionRate",
  ///  "bursts": [{"time", "count"}], "direction" (degrees), "spread" (degrees), "shapeRadius",
  ///  "maxParticles", "simulationSpace": "World"|"Local", "seed", "sortingLayer", "sortingOrder"}
  void Configure(const Json& values) override;

  void Play(bool withChildren = true);
  /// Stops emitting; live particles die out unless clear is set.
  void Stop(bool withChildren = true, bool clear = false);
  void Clear(bool withChildren = true);
  void Pause(bool withChildren = true);
  bool IsPlaying() const { return playing_ && !paused_; }
  bool IsEmitting() const { return playing_ && !paused_ && emitting_; }
  /// Emitting or with live particles (in this effect or, with children, below it).
  bool IsAlive(bool withChildren = true) const;
  /// Emits count particles at once.
  void Emit(int count);
  int ParticleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& Particles() const { return particles_; }

  /// Particles per second while playing.
  float EmissionRate() const { return rate_; }
  void SetEmissionRate(float perSecond) { rate_ = perSecond < 0 ? 0 : perSecond; }
  const std::vector<ParticleBurst>& Bursts() const { return bursts_; }
  void SetBursts(std::vector<ParticleBurst> b);
  /// Seconds of one cycle.
  float Duration() const { return duration_; }
  void SetDuration(float s) { duration_ = s > 0.01f ? s : 0.01f; }
  bool Looping() const { return looping_; }
  void SetLooping(bool l) { looping_ = l; }
  Color StartColor() const { return startColor_; }
  void SetStartColor(Color c) { startColor_ = c; }
  int MaxParticles() const { return maxParticles_; }
  void SetMaxParticles(int n) { maxParticles_ = n < 0 ? 0 : n; }
  /// Seconds into the current cycle.
  float CycleTime() const { return time_; }

  /// Moves the simulation on by dt seconds (Update does it with the frame time).
  void Simulate(float dt);
  void Draw(DrawContext& context) override;

 protected:
  void Start() override;
  void OnEnable() override;
  void Update() override;

 private:
  float Random01();
  float Range(float lo, float hi) { return lo + (hi - lo) * Random01(); }
  void Spawn();
  std::vector<ParticleEmitter*> Family(bool withChildren);

  float duration_ = 5.f;
  bool looping_ = true;
  bool playOnAwake_ = true;
  float lifeMin_ = 1.f, lifeMax_ = 1.f;
  float speedMin_ = 1.f, speedMax_ = 1.f;
  float sizeMin_ = 0.1f, sizeMax_ = 0.1f;
  Color startColor_ = Color::White();
  Color endColor_{1, 1, 1, 0};
  bool endColorSet_ = false;
  float gravityModifier_ = 0.f;
  float rate_ = 10.f;
  std::vector<ParticleBurst> bursts_;
  std::vector<bool> burstDone_;
  float direction_ = 90.f;
  float spread_ = 30.f;
  float shapeRadius_ = 0.f;
  int maxParticles_ = 1000;
  bool localSpace_ = false;
  uint32_t rng_ = 0x9e3779b9u;

  bool started_ = false;
  bool playing_ = false;
  bool paused_ = false;
  bool emitting_ = false;
  float time_ = 0;
  float emitCarry_ = 0;
  std::vector<Particle> particles_;
};

}  // namespace engine
