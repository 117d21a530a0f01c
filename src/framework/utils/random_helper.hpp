#pragma once

#include <glm/vec3.hpp>

#include "framework/utils/bounds.hpp"

namespace Tarsk {

class RandomHelper {
 public:
  // Engine random: the integer range excludes max, the float range includes both ends.
  static int Range(int min, int max);
  static float Range(float min, float max);
  // The first draw in [min, max) of a new generator seeded with `seed`: a level's map from its number.
  static int RangeWithSeed(int seed, int min, int max);
  // Each coordinate an engine float between the box's minimum and maximum.
  static glm::vec3 RandomPointInBounds(const engine::Bounds& bounds);
};

}  // namespace Tarsk
