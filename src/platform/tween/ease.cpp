/*
 * Turns linear progress into eased progress with closed-form curves, keeping no state between
 * calls. The two-argument Evaluate looks up a default parameter and forwards to the four-argument
 * one, which settles both ends of the range first and then picks a formula by ease. Bounce and
 * elastic curves lean on the two helpers in the unnamed namespace. EaseName is a separate switch
 * over the same enum, so a new ease needs a case in both.
 */
#include "platform/tween/ease.hpp"

#include <cmath>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kHalfPi = kPi * 0.5f;
constexpr float kTwoPi = kPi * 2.0f;

// Four parabolas of equal steepness, each shifted to its own lowest point and raised so that
// neighbours meet at 1. Since d * d equals n, the first arc ends at n / (d * d) = 1; the second
// bottoms out at 0.75 and is back at 0.25 + 0.75 = 1 when t reaches 2 / d.
float OutBounce(float t) {
  constexpr float n = 7.5625f;
  constexpr float d = 2.75f;
  if (t < 1.0f / d) return n * t * t;
  if (t < 2.0f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// Penner's elastic: `a` amplitude (below 1 counts as 1), `p` period in normalised time.
void ElasticShape(float amplitude, float period, float& a, float& p, float& s) {
  p = period;
  // asin(1 / a) is defined only for a >= 1, hence the floor. In both branches s is the phase shift
  // that makes a * sin(s * 2pi / p) equal 1, which lets the curves meet their end values. Period
  // 0.3 gives s = 0.075 at amplitude 1 and 0.025 at amplitude 2.
  if (amplitude < 1.0f) {
    a = 1.0f;
    s = p / 4.0f;
  } else {
    a = amplitude;
    s = p / kTwoPi * std::asin(1.0f / a);
  }
}

}  // namespace

float DefaultEaseParameter(Ease ease) {
  switch (ease) {
    case Ease::InElastic:
    case Ease::OutElastic:
    case Ease::InOutElastic:
      return kDefaultElasticAmplitude;
    // Eases outside the Back and Elastic families ignore the parameter, so the overshoot is
    // harmless for them.
    default:
      return kDefaultOvershoot;
  }
}

// Period 0 lets each elastic case choose its own default.
float Evaluate(Ease ease, float t) { return Evaluate(ease, t, DefaultEaseParameter(ease), 0.0f); }

float Evaluate(Ease ease, float t, float k, float period) {
  // The ends are settled before any formula because some curves only come close to them: InExpo
  // would give 2^-10, about 0.001, at t = 0. EvaluateInline has the same two guards, and they must
  // stay in step.
  if (!(t > 0.0f)) return 0.0f;  // also NaN
  if (t >= 1.0f) return 1.0f;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1.0f - std::cos(t * kHalfPi);
    case Ease::OutSine:
      return std::sin(t * kHalfPi);
    case Ease::InOutSine:
      return -0.5f * (std::cos(kPi * t) - 1.0f);
    case Ease::InQuad:
      return t * t;
    // EvaluateInline repeats this expression for Unset and OutQuad; rewriting it in one place only
    // could break their bit-for-bit agreement.
    case Ease::Unset:
    case Ease::OutQuad:
      return -t * (t - 2.0f);
    case Ease::InOutQuad: {
      if (t < 0.5f) return 2.0f * t * t;
      const float u = -2.0f * t + 2.0f;
      return 1.0f - u * u * 0.5f;
    }
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic: {
      const float u = t - 1.0f;
      return u * u * u + 1.0f;
    }
    // The in-out power curves scale each half so that both give 0.5 at the middle: here 4 * 0.125
    // on the left and 1 - 4 * 0.125 on the right.
    case Ease::InOutCubic: {
      if (t < 0.5f) return 4.0f * t * t * t;
      const float u = t - 1.0f;
      return 4.0f * u * u * u + 1.0f;
    }
    case Ease::InQuart:
      return t * t * t * t;
    // An even power of the negative u is positive, so it is subtracted from 1, where the cubic and
    // quintic add theirs.
    case Ease::OutQuart: {
      const float u = t - 1.0f;
      return 1.0f - u * u * u * u;
    }
    case Ease::InOutQuart: {
      if (t < 0.5f) return 8.0f * t * t * t * t;
      const float u = t - 1.0f;
      return 1.0f - 8.0f * u * u * u * u;
    }
    case Ease::InQuint:
      return t * t * t * t * t;
    case Ease::OutQuint: {
      const float u = t - 1.0f;
      return u * u * u * u * u + 1.0f;
    }
    case Ease::InOutQuint: {
      if (t < 0.5f) return 16.0f * t * t * t * t * t;
      const float u = t - 1.0f;
      return 16.0f * u * u * u * u * u + 1.0f;
    }
    case Ease::InExpo:
      return std::exp2(10.0f * (t - 1.0f));
    case Ease::OutExpo:
      return 1.0f - std::exp2(-10.0f * t);
    case Ease::InOutExpo:
      if (t < 0.5f) return 0.5f * std::exp2(20.0f * t - 10.0f);
      return 1.0f - 0.5f * std::exp2(-20.0f * t + 10.0f);
    case Ease::InCirc:
      return 1.0f - std::sqrt(1.0f - t * t);
    case Ease::OutCirc: {
      const float u = t - 1.0f;
      return std::sqrt(1.0f - u * u);
    }
    case Ease::InOutCirc: {
      // With t below 0.5, 4 * t * t stays under 1 and the root is real.
      if (t < 0.5f) return (1.0f - std::sqrt(1.0f - 4.0f * t * t)) * 0.5f;
      const float u = -2.0f * t + 2.0f;
      return (std::sqrt(1.0f - u * u) + 1.0f) * 0.5f;
    }
    case Ease::InElastic: {
      float a, p, s;
      ElasticShape(k, period > 0.0f ? period : 0.3f, a, p, s);
      const float u = t - 1.0f;
      return -(a * std::exp2(10.0f * u) * std::sin((u - s) * kTwoPi / p));
    }
    case Ease::OutElastic: {
      float a, p, s;
      ElasticShape(k, period > 0.0f ? period : 0.3f, a, p, s);
      return a * std::exp2(-10.0f * t) * std::sin((t - s) * kTwoPi / p) + 1.0f;
    }
    case Ease::InOutElastic: {
      float a, p, s;
      ElasticShape(k, period > 0.0f ? period : 0.45f, a, p, s);
      // u runs from -1 to 1 and is 0 at the midpoint, where the phase shift makes both halves give
      // 0.5.
      const float u = 2.0f * t - 1.0f;
      if (u < 0.0f) return -0.5f * (a * std::exp2(10.0f * u) * std::sin((u - s) * kTwoPi / p));
      return a * std::exp2(-10.0f * u) * std::sin((u - s) * kTwoPi / p) * 0.5f + 1.0f;
    }
    case Ease::InBack:
      // Negative while t < k / (k + 1), which is the pull-back before the move: up to about 0.63
      // with the default overshoot. With k = 0 this is plain InCubic.
      return t * t * ((k + 1.0f) * t - k);
    case Ease::OutBack: {
      const float u = t - 1.0f;
      return u * u * ((k + 1.0f) * u + k) + 1.0f;
    }
    case Ease::InOutBack: {
      const float s = k * 1.525f;
      float u = 2.0f * t;
      // u covers 0 to 2; the halves join at u = 1, where the s terms cancel and both give 0.5.
      if (u < 1.0f) return 0.5f * (u * u * ((s + 1.0f) * u - s));
      u -= 2.0f;
      return 0.5f * (u * u * ((s + 1.0f) * u + s) + 2.0f);
    }
    case Ease::InBounce:
      // OutBounce mirrored in both time and value.
      return 1.0f - OutBounce(1.0f - t);
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::InOutBounce:
      // Each half is a full bounce squeezed into half the time and height: t = 0.25 gives (1 -
      // OutBounce(0.5)) * 0.5, about 0.117.
      if (t < 0.5f) return (1.0f - OutBounce(1.0f - 2.0f * t)) * 0.5f;
      return OutBounce(2.0f * t - 1.0f) * 0.5f + 0.5f;
  }
  // Reached only by a value that is no enumerator, such as a bad cast from data; it eases like
  // OutQuad.
  return -t * (t - 2.0f);
}

// Returns string literals, so the pointer stays valid for the whole run and must not be freed. A
// value outside the enum gives "?".
const char* EaseName(Ease ease) {
  switch (ease) {
    case Ease::Unset:
      return "Unset";
    case Ease::Linear:
      return "Linear";
    case Ease::InSine:
      return "InSine";
    case Ease::OutSine:
      return "OutSine";
    case Ease::InOutSine:
      return "InOutSine";
    case Ease::InQuad:
      return "InQuad";
    case Ease::OutQuad:
      return "OutQuad";
    case Ease::InOutQuad:
      return "InOutQuad";
    case Ease::InCubic:
      return "InCubic";
    case Ease::OutCubic:
      return "OutCubic";
    case Ease::InOutCubic:
      return "InOutCubic";
    case Ease::InQuart:
      return "InQuart";
    case Ease::OutQuart:
      return "OutQuart";
    case Ease::InOutQuart:
      return "InOutQuart";
    case Ease::InQuint:
      return "InQuint";
    case Ease::OutQuint:
      return "OutQuint";
    case Ease::InOutQuint:
      return "InOutQuint";
    case Ease::InExpo:
      return "InExpo";
    case Ease::OutExpo:
      return "OutExpo";
    case Ease::InOutExpo:
      return "InOutExpo";
    case Ease::InCirc:
      return "InCirc";
    case Ease::OutCirc:
      return "OutCirc";
    case Ease::InOutCirc:
      return "InOutCirc";
    case Ease::InElastic:
      return "InElastic";
    case Ease::OutElastic:
      return "OutElastic";
    case Ease::InOutElastic:
      return "InOutElastic";
    case Ease::InBack:
      return "InBack";
    case Ease::OutBack:
      return "OutBack";
    case Ease::InOutBack:
      return "InOutBack";
    case Ease::InBounce:
      return "InBounce";
    case Ease::OutBounce:
      return "OutBounce";
    case Ease::InOutBounce:
      return "InOutBounce";
  }
  return "?";
}

}  // namespace engine
