#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "data/config/glm_json_codec.hpp"

namespace Tarsk {

class RandomPro;

// The side cannons: their damage share, how many a ship may carry, their firing rhythm and launch grid,
// and how likely the upgrade is offered at each count.
struct SideCannonConfig {
  float attackDamageRatio = 0.0f;
  int countMax = 0;
  float delayByColumn = 0.0f;
  float delayByRow = 0.0f;
  glm::vec3 spaceSize{0.0f, 0.0f, 0.0f};
  std::vector<float> showUpgradeRatio;  // percent chance, indexed by current count - 1

  // Always offered with no cannon yet, never at the maximum; otherwise by the chance for that count
  // against a fresh time-seeded draw in [0, 100).
  bool IsShowUpgradeSideCannonByRandom(int currentCount) const;
  // The same for the player's current count of side cannons.
  bool IsShowUpgradeSideCannonByRandom() const;
  // The same with the draw taken from `random`.
  bool IsShowUpgradeSideCannonByRandom(int currentCount, RandomPro& random) const;

  template <class V>
  void Visit(V& v) {
    v.Field("attackDamageRatio", attackDamageRatio);
    v.Field("countMax", countMax);
    v.Field("delayByColumn", delayByColumn);
    v.Field("delayByRow", delayByRow);
    v.Field("spaceSize", spaceSize);
    v.Field("showUpgradeRatio", showUpgradeRatio);
  }
  friend bool operator==(const SideCannonConfig&, const SideCannonConfig&) = default;
};

}  // namespace Tarsk
