#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/anim/not_copied.hpp"
#include "platform/core/behaviour.hpp"
#include "platform/core/math.hpp"

namespace engine {

// A value drawn uniformly between two bounds each time a particle is born.
struct FloatRange {
  float min = 0.0f;
  float max = 0.0f;
  constexpr FloatRange() = default;
  constexpr FloatRange(float v) : min(v), max(v) {}  // NOLINT: a single number is a fixed value
  constexpr FloatRange(float lo, float hi) : min(lo), max(hi) {}
};

// A colour drawn between two colours (one draw mixes all four channels alike).
struct ColorRange {
  Color min{1.0f};
  Color max{1.0f};
  constexpr ColorRange() = default;
  constexpr ColorRange(const Color& c) : min(c), max(c) {}  // NOLINT: one colour is a fixed value
  constexpr ColorRange(const Color& a, const Color& b) : min(a), max(b) {}
};

// `count` particles at `time` seconds into each cycle, repeated `cycles` times every
// `interval` seconds (0 cycles: for as long as the cycle lasts).
struct ParticleBurst {
  float time = 0.0f;
  int minCount = 1;
  int maxCount = 1;
  int cycles = 1;
  float interval = 0.01f;
};

enum class ParticleSimulationSpace { Local, World };
// Where particles are born and which way they fly, around the effect's local +Z.
enum class ParticleShape { Point, Sphere, Hemisphere, Cone };
enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };
// What happens to the effect's object once it has stopped and its last particle died.
enum class ParticleStopAction { None, Disable, Destroy };

// One live particle, as the renderer reads it. Positions and velocities are in world space
// or in the effect's local space, as its simulationSpace says.
struct Particle {
  Vector3 position{0.0f};
  Vector3 velocity{0.0f};
  float size = 1.0f;
  Color color{1.0f};
  float age = 0.0f;  // seconds
  float lifetime = 1.0f;
  float startSize = 1.0f;
  Color startColor{1.0f};
};

// A particle emitter: a cycle of `duration` seconds (repeating when looping) during which it
// emits at a steady rate and in bursts; each particle flies straight under gravity until its
// lifetime ends. Particles live in a buffer of maxParticles, made when the effect is copied
// (or at its first play) and never grown, so a playing effect does not allocate. Random
// draws come from the effect's own generator: the same seed plays the same particles.
class ParticleEffect : public Behaviour {
  ENGINE_COMPONENT(ParticleEffect)

 public:
  // Main
  float duration = 5.0f;
  bool looping = true;
  bool playOnAwake = true;  // plays each time the effect becomes active
  FloatRange startLifetime{5.0f};
  FloatRange startSpeed{5.0f};
  FloatRange startSize{1.0f};
  ColorRange startColor{};
  float gravityModifier = 0.0f;  // times 9.81 units/s² downwards
  ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
  bool useUnscaledTime = false;
  int maxParticles = 256;
  ParticleStopAction stopAction = ParticleStopAction::None;
  // With useAutoRandomSeed off every play replays the same particles from randomSeed;
  // with it on each play draws a seed from the engine's Random (itself seedable).
  bool useAutoRandomSeed = true;
  std::uint32_t randomSeed = 0;

  // Emission
  float rateOverTime = 10.0f;  // particles per second
  std::vector<ParticleBurst> bursts;

  // Shape
  ParticleShape shape = ParticleShape::Cone;
  float shapeRadius = 1.0f;
  float coneAngle = 25.0f;  // degrees from +Z

  // Over lifetime: linear from 1 (and white) at birth to these at death.
  float sizeOverLifetimeEnd = 1.0f;
  Color colorOverLifetimeEnd{1.0f};

  // A playing effect keeps playing (burning fires stay lit); a stopped one starts a new
  // cycle and keeps the particles it still has. withChildren reaches every effect below.
  void Play(bool withChildren = true);
  // Emission ends; live particles fly on until their lifetime ends, unless cleared.
  void Stop(bool withChildren = true, ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
  // Removes every live particle; playing goes on.
  void Clear(bool withChildren = true);
  // Births `count` particles now, playing or not.
  void Emit(int count);

  // Played and not stopped; a finished cycle that does not loop ends playing once its last
  // particle has died.
  bool isPlaying() const { return m_Run.value.playing; }
  bool isEmitting() const { return m_Run.value.playing && m_Run.value.emitting; }
  // Emitting, or particles still alive (here or, withChildren, below).
  bool IsAlive(bool withChildren = true) const;
  int particleCount() const { return static_cast<int>(m_Particles.value.size()); }
  // Seconds into the present cycle.
  float time() const { return static_cast<float>(m_Run.value.time); }
  std::span<const Particle> particles() const { return m_Particles.value; }
  // Gravity in the simulation space, per second squared (a local space is only turned, not scaled).
  Vector3 SimulationGravity() const;

  // Moves the simulation on by `deltaSeconds`. Update calls it; tests may call it directly.
  void Advance(float deltaSeconds);

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnCloned(const CloneMap& map) override;

 private:
  // PCG32: small, fast and the same on every platform.
  struct Rng {
    std::uint64_t state = 0x853c49e6748fea9bULL;
    std::uint64_t inc = 0xda3e39cb94b95bdbULL;
    void Seed(std::uint64_t seed);
    std::uint32_t Next();
    float Value();  // [0, 1)
    float Range(float a, float b) { return a + (b - a) * Value(); }
    int Range(int lo, int hi);  // both included
  };
  struct Run {
    bool playing = false;
    bool emitting = false;
    double time = 0.0;
    bool cycleStart = false;  // bursts at exactly `time` are still due
    double rateCarry = 0.0;   // fraction of the next steady-rate particle
    bool wasAlive = false;    // for the stop action
    Rng random;
  };

  void EnsureBuffer();
  void PlaySelf();
  void StartCycle();
  // Births one particle that has already lived `age` seconds of this step.
  void Spawn(float age);
  // Emission over [from, to] of the cycle; `elapsed` is how much of the step came before `from`.
  void EmitSegment(double from, double to, double elapsed, double stepLength, bool includeStart);
  void UpdateStopState();

  NotCopied<Run> m_Run;
  NotCopied<std::vector<Particle>> m_Particles;
};

}  // namespace engine
