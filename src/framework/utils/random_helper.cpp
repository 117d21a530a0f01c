/*
 * Forwards plain ranges to the engine's random source, while the seeded range builds a generator
 * for that one call and so neither reads nor advances the engine's state.
 */
#include "framework/utils/random_helper.hpp"

#include "framework/utils/seeded_random.hpp"
#include "platform/core/random.hpp"

namespace Tarsk {

int RandomHelper::Range(int min, int max) { return engine::Random::Range(min, max); }

float RandomHelper::Range(float min, float max) { return engine::Random::Range(min, max); }

int RandomHelper::RangeWithSeed(int seed, int min, int max) {
  auto generator = SeededRandom::FromSeed(seed);
  return SeededRandom::NextRange(generator, min, max);
}

glm::vec3 RandomHelper::RandomPointInBounds(const engine::Bounds& bounds) {
  glm::vec3 min = bounds.Min();
  glm::vec3 max = bounds.Max();
  // Drawn in separate statements, so x, y and z take successive engine values in that order.
  float x = engine::Random::Range(min.x, max.x);
  float y = engine::Random::Range(min.y, max.y);
  float z = engine::Random::Range(min.z, max.z);
  return {x, y, z};
}

}  // namespace Tarsk
