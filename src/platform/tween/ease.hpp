#pragma once

#include <cstdint>

#include "platform/tween/small_function.hpp"

namespace engine {

// Easing curves of the usual tween-library model. `Unset` stands for "the library default"
// (OutQuad), so game data can leave an ease unset and still get the default.
enum class Ease : std::uint8_t {
  Unset,
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InElastic,
  OutElastic,
  InOutElastic,
  InBack,
  OutBack,
  InOutBack,
  InBounce,
  OutBounce,
  InOutBounce,
};

inline constexpr Ease kDefaultEase = Ease::OutQuad;
// Back eases overshoot by this much unless told otherwise.
inline constexpr float kDefaultOvershoot = 1.70158f;
// Elastic eases: amplitude 1 and period 0.3 (0.45 for InOutElastic) unless told otherwise.
inline constexpr float kDefaultElasticAmplitude = 1.0f;

// A custom curve: takes the linear progress in [0, 1], returns the eased progress.
using EaseFunction = SmallFunction<float(float), 32>;

// The eased progress for linear progress `t`. Every ease gives exactly 0 at t <= 0 and exactly 1
// at t >= 1; in between Back and Elastic may leave [0, 1].
float Evaluate(Ease ease, float t);

// Same with explicit parameters: `overshootOrAmplitude` is the overshoot of the Back eases and
// the amplitude of the Elastic ones; `period` is the Elastic period (0 picks the default).
float Evaluate(Ease ease, float t, float overshootOrAmplitude, float period);

// Evaluate with the common eases worked out in place (the tweens' per-frame step); the same
// values to the last bit.
inline float EvaluateInline(Ease ease, float t, float overshootOrAmplitude, float period) {
  if (ease != Ease::OutQuad && ease != Ease::Unset && ease != Ease::Linear)
    return Evaluate(ease, t, overshootOrAmplitude, period);
  if (!(t > 0.0f)) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  return ease == Ease::Linear ? t : -t * (t - 2.0f);
}

// The parameter Evaluate(ease, t) uses for `overshootOrAmplitude`.
float DefaultEaseParameter(Ease ease);

// Name for logs and the developer console ("OutQuad", ...).
const char* EaseName(Ease ease);

}  // namespace engine
