#include "framework/utils/random_utils.hpp"

#include "platform/log/log.hpp"

namespace Tarsk {

std::mt19937 RandomUtils::rng = SeededRandom::FromTime();

int RandomUtils::WeightRandom(const std::vector<float>& listWeight) {
  float total = 0.f;
  for (float weight : listWeight) total += weight;
  // Both ends are included, so a draw of exactly the total matches no entry and falls back to 0.
  float drawn = engine::Random::Range(0.f, total);
  float reached = 0.f;
  for (std::size_t i = 0; i < listWeight.size(); ++i) {
    reached += listWeight[i];
    if (drawn < reached) return static_cast<int>(i);
  }
  return 0;
}

void RandomUtils::ReportEmpty(std::string_view caller) {
  engine::Log::Errorf("RandomUtils.{}: the list is empty", caller);
}

}  // namespace Tarsk
