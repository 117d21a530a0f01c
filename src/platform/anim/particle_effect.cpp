/*
 * Simulates particle emitters: each step first ages and moves the live particles, then emits the
 * new ones for the same stretch of time, then decides whether the effect has finished. Emission is
 * cut into segments that never cross the end of a cycle, and every birth goes through Spawn, which
 * places the particle where it should be at the end of the step. Playback state and particles sit
 * in the two NotCopied members. Where pictures are not drawn, the same random draws are made but
 * only ages and lifetimes are kept up to date.
 */
#include "platform/anim/particle_effect.hpp"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/random.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/time.hpp"

namespace engine {
namespace {
constexpr float kGravity = 9.81f;
constexpr float kTwoPi = 6.28318530718f;
// A looping cycle far shorter than a frame would otherwise spin here.
constexpr int kMaxCyclesPerAdvance = 64;
constexpr double kMinDuration = 1e-3;
constexpr double kMinBurstInterval = 1e-3;

// Every effect on the objects below `t`, depth first, without building a list.
template <class E, class F>
void VisitBelow(const Transform* t, F& f) {
  for (Transform* child : t->children()) {
    const auto& components = child->gameObject()->components();
    for (size_t i = 0; i < components.size(); ++i)
      if (auto* e = dynamic_cast<E*>(components[i].get())) f(*e);
    VisitBelow<E>(child, f);
  }
}

// Headless runs draw nothing: particles there keep only their ages.
bool Drawn() { return Engine::PicturesDrawn(); }

void Integrate(Particle& p, const Vector3& g, float dt) {
  p.position += p.velocity * dt + 0.5f * g * dt * dt;  // exact for constant gravity
  p.velocity += g * dt;
}
}  // namespace

void ParticleEffect::Rng::Seed(std::uint64_t seed) {
  state = 0;
  // The increment has to be odd for the generator to run through its full period; it also gives
  // different seeds different sequences.
  inc = (seed << 1u) | 1u;
  Next();
  state += seed;
  Next();
}

std::uint32_t ParticleEffect::Rng::Next() {
  const std::uint64_t old = state;
  state = old * 6364136223846793005ULL + inc;
  const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
  const auto rot = static_cast<std::uint32_t>(old >> 59u);
  // A rotation to the right. The mask turns the left shift into 0 when rot is 0, since shifting a
  // 32-bit value by 32 is undefined.
  return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

// Keeps the top 24 bits, which a float holds exactly, so the largest result is 16777215/16777216
// and 1 is never reached.
float ParticleEffect::Rng::Value() { return static_cast<float>(Next() >> 8) * (1.0f / 16777216.0f); }

int ParticleEffect::Rng::Range(int lo, int hi) {
  if (hi <= lo) return lo;
  // Worked out in 64 bits because the span of two ints can overflow an int. Range(2, 5) has a span
  // of 4 and gives 2 to 5. Equal bounds return above without using up a draw.
  const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo + 1);
  return static_cast<int>(lo + static_cast<std::int64_t>(Next() % span));
}

void ParticleEffect::EnsureBuffer() {
  auto& ps = m_Particles.value;
  const auto cap = static_cast<size_t>(std::max(maxParticles, 0));
  // Lowering maxParticles drops the particles at the end of the buffer; the capacity stays as it
  // was.
  if (ps.size() > cap) ps.resize(cap);
  if (ps.capacity() < cap) ps.reserve(cap);
}

void ParticleEffect::StartCycle() {
  Run& run = m_Run.value;
  run.time = 0.0;
  run.cycleStart = true;
  run.emitting = true;
  // With no carry, the first steady-rate particle comes 1/rate seconds into the run, not at its
  // very start. Later loops of the cycle do not pass through here and keep their carry.
  run.rateCarry = 0.0;
}

void ParticleEffect::PlaySelf() {
  Run& run = m_Run.value;
  if (run.playing) return;
  EnsureBuffer();
  const std::uint32_t seed =
      useAutoRandomSeed ? static_cast<std::uint32_t>(::engine::Random::Range(0, INT_MAX)) : randomSeed;
  // Reseeding at each start is what lets a fixed randomSeed replay the same particles.
  run.random.Seed(seed);
  run.playing = true;
  run.wasAlive = true;
  StartCycle();
}

void ParticleEffect::Play(bool withChildren) {
  // The early return in PlaySelf counts for one effect only, so the effects below are started even
  // if this one was already playing.
  PlaySelf();
  if (!withChildren || !transform()) return;
  auto f = [](ParticleEffect& e) { e.PlaySelf(); };
  VisitBelow<ParticleEffect>(transform(), f);
}

void ParticleEffect::Stop(bool withChildren, ParticleStopBehavior behavior) {
  auto f = [behavior](ParticleEffect& e) {
    // wasAlive is left set, so the Advance that finds no particles left still runs the stop
    // action.
    e.m_Run.value.playing = false;
    e.m_Run.value.emitting = false;
    if (behavior == ParticleStopBehavior::StopEmittingAndClear) e.m_Particles.value.clear();
  };
  f(*this);
  if (withChildren && transform()) VisitBelow<ParticleEffect>(transform(), f);
}

void ParticleEffect::Clear(bool withChildren) {
  auto f = [](ParticleEffect& e) { e.m_Particles.value.clear(); };
  f(*this);
  if (withChildren && transform()) VisitBelow<ParticleEffect>(transform(), f);
}

void ParticleEffect::Emit(int count) {
  EnsureBuffer();
  for (int i = 0; i < count; ++i) Spawn(0.0f);
  // Lets the stop action run once these particles are gone, even if the effect was never played.
  if (count > 0) m_Run.value.wasAlive = true;
}

bool ParticleEffect::IsAlive(bool withChildren) const {
  bool alive = isEmitting() || particleCount() > 0;
  if (withChildren && !alive && transform()) {
    auto f = [&alive](const ParticleEffect& e) { alive = alive || e.isEmitting() || e.particleCount() > 0; };
    VisitBelow<const ParticleEffect>(transform(), f);
  }
  return alive;
}

Vector3 ParticleEffect::SimulationGravity() const {
  const Vector3 g(0.0f, -kGravity * gravityModifier, 0.0f);
  if (simulationSpace == ParticleSimulationSpace::World || !transform()) return g;
  // Turns world gravity into the object's own axes: for an object rolled 180 degrees about Z,
  // local gravity points along +Y, which is still down in the world.
  return glm::inverse(transform()->rotation()) * g;
}

void ParticleEffect::Spawn(float age) {
  auto& ps = m_Particles.value;
  Rng& r = m_Run.value.random;
  // Every draw happens even for a particle that is not kept, so the sequence does not
  // depend on the frame rate or the buffer size.
  const float lifetime = r.Range(startLifetime.min, startLifetime.max);
  const auto cap = static_cast<size_t>(std::max(maxParticles, 0));
  // The capacity test keeps push_back from reallocating. A particle whose whole life fits inside
  // the step is not stored.
  const bool kept = lifetime > 0.0f && age < lifetime && ps.size() < cap && ps.size() < ps.capacity();
  if (!Drawn()) {  // only the count and the lifetimes matter where nothing is drawn
    // Stands for the draws made below for speed, size, colour, u, v and w, plus phi for a cone.
    // Any draw added or removed there must be matched here, or runs without pictures follow
    // another sequence and their lifetimes and burst counts differ.
    for (int draws = shape == ParticleShape::Cone ? 7 : 6; draws > 0; --draws) r.Value();
    if (kept) {
      Particle p;
      p.lifetime = lifetime;
      p.age = age;
      ps.push_back(p);
    }
    return;
  }
  const float speed = r.Range(startSpeed.min, startSpeed.max);
  const float size = r.Range(startSize.min, startSize.max);
  const Color color = glm::mix(startColor.min, startColor.max, r.Value());
  Vector3 pos(0.0f);
  Vector3 dir = axis::kForward;
  const float u = r.Value();
  const float v = r.Value();
  const float w = r.Value();
  const float radius = std::max(shapeRadius, 0.0f);
  switch (shape) {
    case ParticleShape::Point:
      break;
    case ParticleShape::Sphere:
    case ParticleShape::Hemisphere: {
      // Heights spread evenly over -1 to 1 give directions spread evenly over the sphere; an even
      // spread of angles would crowd the poles.
      const float z = 2.0f * u - 1.0f;
      const float ring = std::sqrt(std::max(0.0f, 1.0f - z * z));
      dir = Vector3(ring * std::cos(kTwoPi * v), ring * std::sin(kTwoPi * v), z);
      if (shape == ParticleShape::Hemisphere) dir.z = std::abs(dir.z);
      pos = dir * (radius * std::cbrt(w));  // uniform in the volume
      break;
    }
    case ParticleShape::Cone: {
      // Uniform over the spherical cap of the cone, born on its base disk.
      const float angle = glm::radians(std::clamp(coneAngle, 0.0f, 90.0f));
      // u = 0 points along +Z and u = 1 lies on the cone's edge. For 25 degrees, u = 0.5 gives a
      // cosine of about 0.953, or 17.6 degrees.
      const float cosT = 1.0f - u * (1.0f - std::cos(angle));
      const float sinT = std::sqrt(std::max(0.0f, 1.0f - cosT * cosT));
      dir = Vector3(sinT * std::cos(kTwoPi * v), sinT * std::sin(kTwoPi * v), cosT);
      // The square root spreads births evenly by area: w = 0.25 lands at half the radius, which
      // encloses a quarter of the disk.
      const float rho = radius * std::sqrt(w);
      const float phi = kTwoPi * r.Value();
      pos = Vector3(rho * std::cos(phi), rho * std::sin(phi), 0.0f);
      break;
    }
  }
  if (!kept) return;
  if (simulationSpace == ParticleSimulationSpace::World && transform()) {
    pos = transform()->TransformPoint(pos);
    dir = transform()->rotation() * dir;
  }
  Particle p;
  p.position = pos;
  p.velocity = dir * speed;
  p.lifetime = lifetime;
  p.age = age;
  p.startSize = size;
  p.startColor = color;
  // Advance has already moved the older particles, so a new one catches up on its own age here.
  Integrate(p, SimulationGravity(), age);
  const float t = p.age / p.lifetime;
  p.size = p.startSize * glm::mix(1.0f, sizeOverLifetimeEnd, t);
  p.color = p.startColor * glm::mix(Color(1.0f), colorOverLifetimeEnd, t);
  ps.push_back(p);
}

void ParticleEffect::EmitSegment(double from, double to, double elapsed, double stepLength,
                                 bool includeStart) {
  Run& run = m_Run.value;
  // A particle born at cycle time t has lived the rest of the step by its end.
  auto ageAt = [&](double t) {
    return static_cast<float>(std::max(0.0, stepLength - (elapsed + (t - from))));
  };
  if (rateOverTime > 0.0f && to > from) {
    const double rate = rateOverTime;
    // At 10 per second and steps of 0.016 s the carry grows by 0.16. On the seventh step it goes
    // from 0.96 to 1.12: one birth, 0.004 s into the step, and 0.12 is carried on.
    const double carry = run.rateCarry + rate * (to - from);
    const auto births = static_cast<std::int64_t>(std::floor(carry));
    // More births than the buffer holds: only the newest could be kept anyway.
    const std::int64_t first = std::max<std::int64_t>(1, births - std::max(maxParticles, 0) + 1);
    for (std::int64_t i = first; i <= births; ++i)
      Spawn(ageAt(from + (static_cast<double>(i) - run.rateCarry) / rate));
    run.rateCarry = carry - static_cast<double>(births);
  }
  for (const ParticleBurst& b : bursts) {
    // The lower limit avoids a division by zero and a repeat loop that would never move forward.
    const double interval = std::max(static_cast<double>(b.interval), kMinBurstInterval);
    auto at = [&](std::int64_t c) { return b.time + static_cast<double>(c) * interval; };
    // Finds the first repeat still due. One at exactly `from` was fired by the segment that ended
    // there, unless a cycle is just starting: with time 0, interval 0.5 and `from` 0.5, c starts
    // at 1 and moves to 2.
    std::int64_t c =
        std::max<std::int64_t>(0, static_cast<std::int64_t>(std::floor((from - b.time) / interval)));
    while (at(c) < from || (!includeStart && at(c) == from)) ++c;
    for (; at(c) <= to && (b.cycles <= 0 || c < b.cycles); ++c) {
      const int count = run.random.Range(std::min(b.minCount, b.maxCount), std::max(b.minCount, b.maxCount));
      for (int k = 0; k < count; ++k) Spawn(ageAt(at(c)));
    }
  }
}

void ParticleEffect::Advance(float deltaSeconds) {
  // Written as a negation so that NaN is turned away along with zero and negative steps.
  if (!(deltaSeconds > 0.0f)) return;
  Run& run = m_Run.value;
  auto& ps = m_Particles.value;
  const bool drawn = Drawn();
  const Vector3 g = drawn ? SimulationGravity() : Vector3(0.0f);
  for (size_t i = 0; i < ps.size();) {
    Particle& p = ps[i];
    p.age += deltaSeconds;
    if (p.age >= p.lifetime) {
      // The last particle fills the gap, so removal is cheap but order is not kept. The index
      // stays put because the particle moved in has not had its step yet.
      p = ps.back();
      ps.pop_back();
      continue;
    }
    if (!drawn) {
      ++i;
      continue;
    }
    Integrate(p, g, deltaSeconds);
    const float t = p.age / p.lifetime;
    p.size = p.startSize * glm::mix(1.0f, sizeOverLifetimeEnd, t);
    p.color = p.startColor * glm::mix(Color(1.0f), colorOverLifetimeEnd, t);
    ++i;
  }

  if (run.playing && run.emitting) {
    EnsureBuffer();
    const double cycle = std::max(static_cast<double>(duration), kMinDuration);
    run.time = std::min(run.time, cycle);  // the duration may have been shortened while playing
    double remaining = deltaSeconds;
    double elapsed = 0.0;
    // One step may span several cycles: with a duration of 1, time 0.9 and a step of 0.3, it emits
    // over 0.9 to 1, then over 0 to 0.2 with 0.1 elapsed.
    for (int loops = 0; remaining > 0.0 && loops < kMaxCyclesPerAdvance;) {
      const double end = std::min(run.time + remaining, cycle);
      EmitSegment(run.time, end, elapsed, deltaSeconds, run.cycleStart);
      run.cycleStart = false;
      remaining -= end - run.time;
      elapsed += end - run.time;
      run.time = end;
      if (run.time < cycle) break;
      if (!looping) {
        run.emitting = false;
        break;
      }
      run.time = 0.0;
      run.cycleStart = true;
      ++loops;
    }
  }
  UpdateStopState();
}

void ParticleEffect::UpdateStopState() {
  Run& run = m_Run.value;
  const bool empty = m_Particles.value.empty();
  if (run.playing && !run.emitting && empty) run.playing = false;
  const bool alive = run.playing || !empty;
  // True only on the change from alive to not alive, so the action runs once and an effect that
  // never ran does not trigger it.
  const bool finished = run.wasAlive && !alive;
  run.wasAlive = alive;
  if (!finished || !gameObject()) return;
  if (stopAction == ParticleStopAction::Disable) {
    gameObject()->SetActive(false);
  } else if (stopAction == ParticleStopAction::Destroy && gameObject()->scene()) {
    gameObject()->scene()->Destroy(gameObject());
  }
}

void ParticleEffect::OnEnable() {
  // Starts this effect alone; those below follow their own playOnAwake.
  if (playOnAwake) Play(false);
}

// Copies are made while a level is set up: the buffer then, not at the first play mid-battle.
void ParticleEffect::OnCloned(const CloneMap&) { EnsureBuffer(); }

void ParticleEffect::OnDisable() {
  // A pooled copy comes back clean.
  Run& run = m_Run.value;
  run.playing = false;
  run.emitting = false;
  // Without this, the first Advance after enabling again could take the cleared buffer for a
  // finished run and carry out the stop action.
  run.wasAlive = false;
  m_Particles.value.clear();
}

void ParticleEffect::Update() { Advance(useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()); }

}  // namespace engine
