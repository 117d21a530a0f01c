#pragma once

#include <glm/vec3.hpp>
#include <span>
#include <vector>

namespace Tarsk {

class MathHelper {
 public:
  static std::vector<int> listTemp;  // scratch for GetRandomIndexByList, reused to spare allocations

  // Index drawn in proportion to the ratios (engine random). Ratios <= 0 are never chosen; with no
  // positive ratio at all (or no ratios), any index in [0, itemLength) is equally likely.
  static int GetRandomIndexByRatioList(std::span<const int> ratio, int itemLength);
  static int GetRandomIndexByRatioList(std::span<const float> ratio, int itemLength);

  // A uniformly chosen index in [0, itemCount) that is not in listUsed. The caller leaves one free;
  // if none is, the mistake is logged and any index in range is returned.
  static int GetRandomIndexByList(const std::vector<int>& listUsed, int itemCount);

  static void SetRandomSeed(int seed);
  static int ClampInt(int value, int min, int max);
  static glm::vec3 DivideVector(const glm::vec3& a, const glm::vec3& b) { return a / b; }
  static glm::vec3 MultiplyVector(const glm::vec3& a, const glm::vec3& b) { return a * b; }
};

}  // namespace Tarsk
