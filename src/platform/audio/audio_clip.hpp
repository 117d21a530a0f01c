#pragma once

#include <string>
#include <vector>

namespace engine {

// A short mono sound held in memory, samples in [-1, 1].
struct AudioClip {
  std::string name;
  int sampleRate = 44100;
  std::vector<float> samples;

  float length() const { return sampleRate > 0 ? static_cast<float>(samples.size()) / sampleRate : 0.0f; }
  // The clip played `pitch` times faster (and higher): linear resampling, so a pitch of 2
  // gives half as many samples. A pitch that is not above 0 gives the clip unchanged.
  std::vector<float> Resampled(float pitch) const;
  // The same into `out`, in the room it has (a player of many sounds reuses one buffer).
  void ResampleInto(float pitch, std::vector<float>& out) const;
};

}  // namespace engine
