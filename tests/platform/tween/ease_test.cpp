/*
 * Checks easing curves as functions from progress to value: exact ends, clamping outside 0 to 1,
 * points worked out by hand, the optional parameters, and range and direction over a sweep. The
 * last test feeds the same inputs to Evaluate and EvaluateInline and demands equal bits, so the
 * two may not differ even in rounding.
 */
#include "platform/tween/ease.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using engine::Ease;
using engine::Evaluate;

namespace {

// The end-value test and the bit comparison loop over this list, so an ease left out of it gets
// neither check.
constexpr Ease kAll[] = {
    Ease::Unset,      Ease::Linear,       Ease::InSine,  Ease::OutSine,  Ease::InOutSine,  Ease::InQuad,
    Ease::OutQuad,    Ease::InOutQuad,    Ease::InCubic, Ease::OutCubic, Ease::InOutCubic, Ease::InQuart,
    Ease::OutQuart,   Ease::InOutQuart,   Ease::InQuint, Ease::OutQuint, Ease::InOutQuint, Ease::InExpo,
    Ease::OutExpo,    Ease::InOutExpo,    Ease::InCirc,  Ease::OutCirc,  Ease::InOutCirc,  Ease::InElastic,
    Ease::OutElastic, Ease::InOutElastic, Ease::InBack,  Ease::OutBack,  Ease::InOutBack,  Ease::InBounce,
    Ease::OutBounce,  Ease::InOutBounce,
};

// Equality is exact because a tween has to land on its target. The bare exponential 2^(10(t-1))
// gives about 0.001 at t = 0, so such a curve needs its ends treated apart from the formula.
TEST(Ease, EveryEaseIsExactlyZeroAtStartAndOneAtEnd) {
  for (Ease e : kAll) {
    EXPECT_EQ(Evaluate(e, 0.0f), 0.0f) << engine::EaseName(e);
    EXPECT_EQ(Evaluate(e, 1.0f), 1.0f) << engine::EaseName(e);
    EXPECT_EQ(Evaluate(e, -0.5f), 0.0f) << engine::EaseName(e);
    EXPECT_EQ(Evaluate(e, 1.5f), 1.0f) << engine::EaseName(e);
  }
}

// At 0.5 the "in" half hands over to the "out" half, so a jump between the two formulas would show
// here.
TEST(Ease, SymmetricInOutEasesPassHalfAtHalf) {
  for (Ease e :
       {Ease::Linear, Ease::InOutSine, Ease::InOutQuad, Ease::InOutCubic, Ease::InOutQuart, Ease::InOutQuint,
        Ease::InOutExpo, Ease::InOutCirc, Ease::InOutBack, Ease::InOutElastic, Ease::InOutBounce}) {
    EXPECT_NEAR(Evaluate(e, 0.5f), 0.5f, 1e-6f) << engine::EaseName(e);
  }
}

// Each Out value is 1 minus its In partner, since Out(t) = 1 - In(1 - t): InQuad gives 0.5^2 =
// 0.25 and OutQuad 0.75.
TEST(Ease, KnownValuesAtHalf) {
  EXPECT_FLOAT_EQ(Evaluate(Ease::InQuad, 0.5f), 0.25f);
  EXPECT_FLOAT_EQ(Evaluate(Ease::OutQuad, 0.5f), 0.75f);
  EXPECT_FLOAT_EQ(Evaluate(Ease::InCubic, 0.5f), 0.125f);
  EXPECT_FLOAT_EQ(Evaluate(Ease::OutCubic, 0.5f), 0.875f);
  EXPECT_FLOAT_EQ(Evaluate(Ease::InQuart, 0.5f), 0.0625f);
  EXPECT_FLOAT_EQ(Evaluate(Ease::OutQuart, 0.5f), 0.9375f);
  EXPECT_FLOAT_EQ(Evaluate(Ease::InQuint, 0.5f), 0.03125f);
  EXPECT_FLOAT_EQ(Evaluate(Ease::OutQuint, 0.5f), 0.96875f);
  EXPECT_NEAR(Evaluate(Ease::InSine, 0.5f), 1.0f - std::sqrt(0.5f), 1e-6f);
  EXPECT_NEAR(Evaluate(Ease::OutSine, 0.5f), std::sqrt(0.5f), 1e-6f);
  // 2^(10 * (0.5 - 1)) = 2^-5 = 0.03125.
  EXPECT_FLOAT_EQ(Evaluate(Ease::InExpo, 0.5f), 0.03125f);
  EXPECT_FLOAT_EQ(Evaluate(Ease::OutExpo, 0.5f), 0.96875f);
  EXPECT_NEAR(Evaluate(Ease::InCirc, 0.5f), 1.0f - std::sqrt(0.75f), 1e-6f);
  EXPECT_NEAR(Evaluate(Ease::OutCirc, 0.5f), std::sqrt(0.75f), 1e-6f);
  // Back with the usual 1.70158 overshoot.
  EXPECT_NEAR(Evaluate(Ease::InBack, 0.5f), -0.0876975f, 1e-6f);
  // InBack is 0.25 * (2.70158 * 0.5 - 1.70158) = -0.0876975, and this is 1 minus that.
  EXPECT_NEAR(Evaluate(Ease::OutBack, 0.5f), 1.0876975f, 1e-6f);
  // Elastic, amplitude 1 and period 0.3: 2^-5 * sin(8.901...) + 1.
  EXPECT_NEAR(Evaluate(Ease::OutElastic, 0.5f), 1.015625f, 1e-5f);
  EXPECT_NEAR(Evaluate(Ease::InElastic, 0.5f), -0.015625f, 1e-5f);
  // 0.5 lies on the second arc: 7.5625 * (0.5 - 1.5 / 2.75)^2 + 0.75 = 0.015625 + 0.75.
  EXPECT_NEAR(Evaluate(Ease::OutBounce, 0.5f), 0.765625f, 1e-6f);
  EXPECT_NEAR(Evaluate(Ease::InBounce, 0.5f), 0.234375f, 1e-6f);
}

TEST(Ease, OtherKnownValues) {
  // The first half is 2 * 0.25^2 = 0.125; the second mirrors it as 1 - 2 * 0.25^2 = 0.875.
  EXPECT_FLOAT_EQ(Evaluate(Ease::InOutQuad, 0.25f), 0.125f);
  EXPECT_FLOAT_EQ(Evaluate(Ease::InOutQuad, 0.75f), 0.875f);
  EXPECT_FLOAT_EQ(Evaluate(Ease::InOutCubic, 0.25f), 0.0625f);
  EXPECT_FLOAT_EQ(Evaluate(Ease::Linear, 0.3f), 0.3f);
  // 0.25 is below 1 / 2.75, so the first arc applies, 7.5625 * t^2 with nothing added.
  EXPECT_NEAR(Evaluate(Ease::OutBounce, 0.25f), 7.5625f * 0.0625f, 1e-6f);
  // Back dips below 0 early and passes above 1 late.
  EXPECT_LT(Evaluate(Ease::InBack, 0.2f), 0.0f);
  EXPECT_GT(Evaluate(Ease::OutBack, 0.8f), 1.0f);
}

TEST(Ease, UnsetMeansTheDefaultOutQuad) {
  EXPECT_EQ(engine::kDefaultEase, Ease::OutQuad);
  for (float t : {0.1f, 0.3f, 0.5f, 0.9f}) EXPECT_EQ(Evaluate(Ease::Unset, t), Evaluate(Ease::OutQuad, t));
}

TEST(Ease, ParametersChangeBackAndElastic) {
  EXPECT_FLOAT_EQ(Evaluate(Ease::InBack, 0.5f, 0.0f, 0.0f), 0.125f);  // no overshoot: a cubic
  EXPECT_GT(Evaluate(Ease::OutBack, 0.7f, 3.0f, 0.0f), Evaluate(Ease::OutBack, 0.7f));
  // A longer period swings more slowly: different value, same ends.
  EXPECT_NE(Evaluate(Ease::OutElastic, 0.3f, 1.0f, 0.6f), Evaluate(Ease::OutElastic, 0.3f));
  EXPECT_EQ(Evaluate(Ease::OutElastic, 1.0f, 1.0f, 0.6f), 1.0f);
  EXPECT_FLOAT_EQ(engine::DefaultEaseParameter(Ease::OutBack), 1.70158f);
  EXPECT_FLOAT_EQ(engine::DefaultEaseParameter(Ease::OutElastic), 1.0f);
}

// Back and Elastic are absent because they leave the range 0 to 1 by design.
TEST(Ease, MonotonicEasesStayInRange) {
  for (Ease e : {Ease::Linear,     Ease::InSine,    Ease::OutSine,    Ease::InOutSine, Ease::InQuad,
                 Ease::OutQuad,    Ease::InOutQuad, Ease::InCubic,    Ease::OutCubic,  Ease::InOutCubic,
                 Ease::InQuart,    Ease::OutQuart,  Ease::InOutQuart, Ease::InQuint,   Ease::OutQuint,
                 Ease::InOutQuint, Ease::InExpo,    Ease::OutExpo,    Ease::InOutExpo, Ease::InCirc,
                 Ease::OutCirc,    Ease::InOutCirc, Ease::InBounce,   Ease::OutBounce, Ease::InOutBounce}) {
    float prev = 0.0f;
    for (int i = 1; i <= 100; ++i) {
      const float v = Evaluate(e, static_cast<float>(i) / 100.0f);
      EXPECT_GE(v, -1e-6f) << engine::EaseName(e);
      EXPECT_LE(v, 1.0f + 1e-6f) << engine::EaseName(e);
      // Bounce curves fall back between hits, so they are held to the range but not to a steady
      // rise.
      if (e != Ease::InBounce && e != Ease::OutBounce && e != Ease::InOutBounce) {
        EXPECT_GE(v, prev - 1e-6f) << engine::EaseName(e) << " at " << i;
      }
      prev = v;
    }
  }
}

}  // namespace

TEST(Ease, TheInPlaceStepGivesEvaluateValuesToTheLastBit) {
  const float ts[] = {-0.5f, 0.0f, 1e-7f, 0.1f, 0.25f, 0.3333333f, 0.5f, 0.7f, 0.9999999f, 1.0f, 1.5f, NAN};
  for (Ease e : kAll) {
    for (float t : ts) {
      const float k = engine::DefaultEaseParameter(e);
      const float a = Evaluate(e, t, k, 0.0f), b = engine::EvaluateInline(e, t, k, 0.0f);
      // Comparing bytes lets a NaN result match itself, which == would not, and tells -0 from +0,
      // which == would not either.
      EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0)
          << engine::EaseName(e) << " at " << t << ": " << a << " vs " << b;
    }
  }
}
