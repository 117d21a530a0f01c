/*
 * Changes a clip's speed by reading its samples at fractional positions and blending the two
 * neighbours.
 */
#include "platform/audio/audio_clip.hpp"

#include <cmath>

namespace engine {

std::vector<float> AudioClip::Resampled(float pitch) const {
  std::vector<float> result;
  ResampleInto(pitch, result);
  return result;
}

void AudioClip::ResampleInto(float pitch, std::vector<float>& out) const {
  // The negated test also catches NaN, which `pitch <= 0` would let through.
  if (!(pitch > 0.0f) || std::abs(pitch - 1.0f) < 1e-4f || samples.empty()) {
    out.assign(samples.begin(), samples.end());
    return;
  }
  const std::size_t n = samples.size();
  const auto count = static_cast<std::size_t>(std::floor(static_cast<double>(n) / pitch));
  out.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    // At pitch 1.5, output 3 reads position 4.5, midway between samples 4 and 5.
    const double at = static_cast<double>(i) * pitch;
    const auto i0 = static_cast<std::size_t>(at);
    const std::size_t i1 = i0 + 1 < n ? i0 + 1 : n - 1;
    const float f = static_cast<float>(at - static_cast<double>(i0));
    out[i] = samples[i0] + (samples[i1] - samples[i0]) * f;
  }
}

}  // namespace engine
