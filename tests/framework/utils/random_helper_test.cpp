/*
 * Checks that RandomHelper draws from the engine generator, that its seeded variant ignores that
 * generator's state, and that random points stay inside a box. The box type's own conversions
 * between corners and centre with size are checked at the end.
 */
#include "framework/utils/random_helper.hpp"

#include <gtest/gtest.h>

#include <glm/common.hpp>
#include <set>

#include "platform/core/random.hpp"

namespace Tarsk {
namespace {

TEST(RandomHelper, PassesRangesToTheEngineRandom) {
  engine::Random::InitState(21);
  std::vector<float> mine;
  std::set<int> ints;
  for (int i = 0; i < 200; ++i) {
    ints.insert(RandomHelper::Range(0, 2));
    mine.push_back(RandomHelper::Range(-1.f, 1.f));
  }
  EXPECT_EQ(ints, (std::set<int>{0, 1}));  // the maximum is excluded

  engine::Random::InitState(21);
  for (int i = 0; i < 200; ++i) {
    // The integer result is not needed, but the draw is: it keeps the generator in step with the
    // first loop, which alternated both kinds.
    engine::Random::Range(0, 2);
    ASSERT_EQ(engine::Random::Range(-1.f, 1.f), mine[static_cast<std::size_t>(i)]);
  }
}

TEST(RandomHelper, RangeWithSeedDependsOnTheSeedAlone) {
  std::set<int> values;
  for (int seed = 0; seed < 40; ++seed) {
    // The engine generator is put into a different state before each of the two calls, so equal
    // values show that the seed alone decides.
    engine::Random::InitState(static_cast<std::uint32_t>(seed * 7));
    int value = RandomHelper::RangeWithSeed(seed, 3, 9);
    ASSERT_GE(value, 3);
    ASSERT_LT(value, 9);
    engine::Random::InitState(12345);
    RandomHelper::Range(0, 100);
    ASSERT_EQ(RandomHelper::RangeWithSeed(seed, 3, 9), value) << seed;
    values.insert(value);
  }
  EXPECT_EQ(values.size(), 6u);  // forty levels use every map
  // An empty range gives its minimum.
  EXPECT_EQ(RandomHelper::RangeWithSeed(1, 4, 4), 4);
}

TEST(RandomHelper, RandomPointsLieInsideTheBox) {
  engine::Random::InitState(22);
  // Centre and full size give x from 8 to 12, y from -3 to -1, and z fixed at 0.
  const engine::Bounds box{{10.f, -2.f, 0.f}, {4.f, 2.f, 0.f}};
  // Both start beyond the opposite side of the box, so the first point replaces them.
  glm::vec3 low(100.f), high(-100.f);
  for (int i = 0; i < 2000; ++i) {
    glm::vec3 point = RandomHelper::RandomPointInBounds(box);
    for (int axis = 0; axis < 3; ++axis) {
      ASSERT_GE(point[axis], box.Min()[axis]);
      ASSERT_LE(point[axis], box.Max()[axis]);
    }
    low = glm::min(low, point);
    high = glm::max(high, point);
  }
  EXPECT_LT(low.x, 8.1f);
  EXPECT_GT(high.x, 11.9f);
  EXPECT_LT(low.y, -2.9f);
  EXPECT_GT(high.y, -1.1f);
  EXPECT_EQ(low.z, 0.f);  // a flat box keeps its plane
  EXPECT_EQ(high.z, 0.f);
}

TEST(Bounds, MinAndMaxComeFromCentreAndSize) {
  // On x the centre is (-1 + 3) / 2 = 1 and the size is 3 - (-1) = 4.
  engine::Bounds box = engine::Bounds::FromMinMax({-1.f, 2.f, 3.f}, {3.f, 2.f, 9.f});
  EXPECT_EQ(box.center, glm::vec3(1.f, 2.f, 6.f));
  EXPECT_EQ(box.size, glm::vec3(4.f, 0.f, 6.f));
  EXPECT_EQ(box.Min(), glm::vec3(-1.f, 2.f, 3.f));
  EXPECT_EQ(box.Max(), glm::vec3(3.f, 2.f, 9.f));
}

}  // namespace
}  // namespace Tarsk
