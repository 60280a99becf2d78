/*
 * Runs a particle effect on the CPU: configured values set ranges, Play starts a cycle, and Update
 * calls Simulate with the frame time. Simulate ages and moves the live particles, drops the
 * expired ones, then works out from the rate and the bursts how many to add through Emit and
 * Spawn. Draw only reads the resulting list. The playing, paused and emitting flags steer this,
 * and particles go on moving after emission ends. Random draws come from one seeded generator per
 * emitter, so their order is part of how an effect looks.
 */
#include "engine/anim/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/io/JsonAccess.h"
#include "engine/physics/Physics2D.h"

namespace engine {
namespace {
// A missing key or a wrong type leaves lo and hi as they were, so defaults survive. A single
// number sets both ends, and a reversed pair such as [3, 1] is swapped to 1..3.
void ReadRange(const Json& j, std::string_view key, float& lo, float& hi) {
  const Json* v = json::Reader(j, "ParticleEmitter").Find(key);
  if (!v) return;
  if (v->is_number()) {
    lo = hi = v->get<float>();
  } else if (json::AsVec2(*v).has_value()) {
    lo = (*v)[0].get<float>();
    hi = (*v)[1].get<float>();
    if (hi < lo) std::swap(lo, hi);
  } else {
    json::WrongType(key, *v, "a number or [min, max]", "ParticleEmitter");
  }
}
Color Lerp(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
// A hard ceiling so that authored values cannot make one effect eat the frame.
constexpr int kParticleCeiling = 10000;
}  // namespace

void ParticleEmitter::Configure(const Json& v) {
  const json::Reader r(v, "ParticleEmitter");
  SetDuration(r.Float("duration", duration_));
  looping_ = r.Bool("looping", looping_);
  playOnAwake_ = r.Bool("playOnAwake", playOnAwake_);
  ReadRange(v, "startLifetime", lifeMin_, lifeMax_);
  ReadRange(v, "startSpeed", speedMin_, speedMax_);
  ReadRange(v, "startSize", sizeMin_, sizeMax_);
  // The floor keeps lifetimes above zero, and the maximum is then lifted to the minimum because
  // the floor may have passed it: 0 and 0 become 0.001 and 0.001.
  lifeMin_ = std::max(lifeMin_, 0.001f);
  lifeMax_ = std::max(lifeMax_, lifeMin_);
  startColor_ = r.Colour("startColor", startColor_);
  if (r.Find("endColor")) {
    endColor_ = r.Colour("endColor", endColor_);
    // Without this flag Draw fades to the start colour at zero alpha and ignores endColor_.
    endColorSet_ = true;
  }
  gravityModifier_ = r.Float("gravityModifier", gravityModifier_);
  SetEmissionRate(r.Float("emissionRate", rate_));
  if (const Json* b = r.Find("bursts"); b && b->is_array()) {
    std::vector<ParticleBurst> bursts;
    for (auto& bj : *b)
      bursts.push_back({json::Reader(bj, "ParticleEmitter").Float("time", 0),
                        std::max(0, json::Reader(bj, "ParticleEmitter").Int("count", 0))});
    SetBursts(std::move(bursts));
  }
  direction_ = r.Float("direction", direction_);
  spread_ = std::clamp(r.Float("spread", spread_), 0.f, 360.f);
  shapeRadius_ = std::max(0.f, r.Float("shapeRadius", shapeRadius_));
  // The ceiling applies to configured values; SetMaxParticles itself only stops negative ones.
  SetMaxParticles(std::min(r.Int("maxParticles", maxParticles_), kParticleCeiling));
  std::string space = r.String("simulationSpace", localSpace_ ? "Local" : "World");
  localSpace_ = space == "Local";
  // Setting the lowest bit keeps the state from being zero, which xorshift could never leave. The
  // mask makes the present state fit a non-negative int as the default.
  rng_ = static_cast<uint32_t>(r.Int("seed", static_cast<int>(rng_ & 0x7fffffff))) | 1u;
  SetSortingLayer(r.String("sortingLayer", SortingLayer()));
  SetSortingOrder(r.Int("sortingOrder", SortingOrder()));
}

void ParticleEmitter::SetBursts(std::vector<ParticleBurst> b) {
  bursts_ = std::move(b);
  // burstDone_ runs parallel to bursts_ and is indexed with it, so both must change size together.
  burstDone_.assign(bursts_.size(), false);
}

float ParticleEmitter::Random01() {
  // xorshift32: the same effect runs the same way every time.
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  // The top 24 bits fit a float exactly, so the result is at least 0 and stays below 1.
  return static_cast<float>(rng_ >> 8) / static_cast<float>(1u << 24);
}

std::vector<ParticleEmitter*> ParticleEmitter::Family(bool withChildren) {
  if (!withChildren) return {this};
  return GetGameObject()->GetComponentsInChildren<ParticleEmitter>(true);
}

// The first play waits for Start, so that values given after the component was added count.
void ParticleEmitter::Start() {
  started_ = true;
  if (playOnAwake_) Play(false);
}

// Before Start has run this does nothing, which leaves the first play to Start; later enables play
// again.
void ParticleEmitter::OnEnable() {
  if (started_ && playOnAwake_) Play(false);
}

void ParticleEmitter::Play(bool withChildren) {
  for (ParticleEmitter* e : Family(withChildren)) {
    // A paused effect resumes where it was, with its cycle time, carry and burst flags kept.
    if (e->paused_) {
      e->paused_ = false;
      continue;
    }
    // Playing an effect that is already emitting does not restart it. One that has ended starts a
    // new cycle, and its old particles stay alive.
    if (e->playing_ && e->emitting_) continue;
    e->playing_ = true;
    e->emitting_ = true;
    e->time_ = 0;
    e->emitCarry_ = 0;
    e->burstDone_.assign(e->bursts_.size(), false);
    // Bursts at the very start go out now, so a one-burst effect shows on its first frame.
    for (size_t i = 0; i < e->bursts_.size(); ++i)
      if (e->bursts_[i].time <= 0) {
        // Marked here so that Simulate does not count the burst a second time in this cycle.
        e->burstDone_[i] = true;
        e->Emit(e->bursts_[i].count);
      }
  }
}

void ParticleEmitter::Stop(bool withChildren, bool clear) {
  for (ParticleEmitter* e : Family(withChildren)) {
    e->emitting_ = false;
    e->playing_ = false;
    e->paused_ = false;
    if (clear) e->particles_.clear();
  }
}

void ParticleEmitter::Clear(bool withChildren) {
  for (ParticleEmitter* e : Family(withChildren)) e->particles_.clear();
}

// Only a playing effect can be paused. Simulate then returns early, so its live particles freeze
// as well.
void ParticleEmitter::Pause(bool withChildren) {
  for (ParticleEmitter* e : Family(withChildren))
    if (e->playing_) e->paused_ = true;
}

bool ParticleEmitter::IsAlive(bool withChildren) const {
  auto self = const_cast<ParticleEmitter*>(this);
  for (ParticleEmitter* e : self->Family(withChildren))
    if (e->IsEmitting() || !e->particles_.empty() || (e->paused_ && e->playing_)) return true;
  return false;
}

void ParticleEmitter::Emit(int count) {
  // Particles over the limit are dropped, not queued. With 1000 allowed and 990 alive, a burst of
  // 50 adds 10; a negative result adds none.
  count = std::min(count, maxParticles_ - static_cast<int>(particles_.size()));
  for (int i = 0; i < count; ++i) Spawn();
}

void ParticleEmitter::Spawn() {
  Transform& t = GetTransform();
  // The spread is centred on the direction: 90 with a spread of 30 gives 75 to 105 degrees.
  float angle = (direction_ + Range(-spread_ / 2, spread_ / 2)) * Mathf::Deg2Rad;
  Vector2 dir{std::cos(angle), std::sin(angle)};
  Vector2 offset;
  if (shapeRadius_ > 0) {
    // The square root spreads points evenly over the disc. With radius 2 a draw of 0.25 gives r =
    // 1, so a quarter of the points fall in the inner quarter of the area.
    float a = Range(0, 2 * Mathf::PI), r = shapeRadius_ * std::sqrt(Random01());
    offset = {std::cos(a) * r, std::sin(a) * r};
  }
  Particle p;
  p.lifetime = Range(lifeMin_, lifeMax_);
  p.size = Range(sizeMin_, sizeMax_);
  float speed = Range(speedMin_, speedMax_);
  // Local particles keep emitter coordinates and follow it when drawn. World particles are
  // transformed once, at birth, and stay behind when the emitter moves.
  if (localSpace_) {
    p.position = offset;
    p.velocity = dir * speed;
  } else {
    p.position = t.TransformPoint(offset);
    p.velocity = t.TransformDirection(dir) * speed;
  }
  particles_.push_back(p);
}

void ParticleEmitter::Update() { Simulate(Time::DeltaTime()); }

void ParticleEmitter::Simulate(float dt) {
  if (dt <= 0 || paused_) return;
  // Particles first, so that new ones start their life at the emitter.
  Vector2 g = Physics2D::Gravity() * gravityModifier_;
  // Gravity is given in world space, so it is turned into the emitter's space to match local
  // velocities.
  if (localSpace_) g = GetTransform().InverseTransformDirection(g);
  for (auto& p : particles_) {
    p.age += dt;
    p.velocity += g * dt;
    p.position += p.velocity * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  if (!IsEmitting()) return;

  float start = time_;
  time_ += dt;
  emitCarry_ += rate_ * dt;
  int n = static_cast<int>(emitCarry_ + 1e-4f);  // 20/s over 0.02 s steps must give 2 in 5
  // The fraction waits for later steps. At 10 per second and 0.016 s steps the carry grows by
  // 0.16, reaches 1.12 on the seventh step, emits one and keeps 0.12.
  emitCarry_ -= static_cast<float>(n);
  Emit(n);
  for (size_t i = 0; i < bursts_.size(); ++i)
    if (!burstDone_[i] && bursts_[i].time > start && bursts_[i].time <= time_) {
      burstDone_[i] = true;
      Emit(bursts_[i].count);
    }
  if (time_ >= duration_) {
    if (looping_) {
      // The overshoot carries into the new cycle: with a duration of 5, a time of 5.02 becomes
      // 0.02. Bursts up to that point are fired below, as the next step's window begins after it.
      time_ = std::fmod(time_, duration_);
      burstDone_.assign(bursts_.size(), false);
      for (size_t i = 0; i < bursts_.size(); ++i)
        if (bursts_[i].time <= time_) {
          burstDone_[i] = true;
          Emit(bursts_[i].count);
        }
    } else {
      // Live particles are left to run out, so IsAlive stays true until the last one expires.
      emitting_ = false;
      playing_ = false;
    }
  }
}

void ParticleEmitter::Draw(DrawContext& context) {
  if (particles_.empty()) return;
  Transform& t = GetTransform();
  // Keeping the start colour's red, green and blue makes the default a pure fade with no shift in
  // hue.
  Color end = endColorSet_ ? endColor_ : Color{startColor_.r, startColor_.g, startColor_.b, 0.f};
  for (auto& p : particles_) {
    float life = p.lifetime > 0 ? std::clamp(p.age / p.lifetime, 0.f, 1.f) : 1.f;
    Vector2 pos = localSpace_ ? t.TransformPoint(p.position) : p.position;
    context.FillCircle(pos, p.size * 0.5f, Lerp(startColor_, end, life));
  }
}

}  // namespace engine
