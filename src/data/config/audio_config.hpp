#pragma once

#include <glm/vec2.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/config/glm_json_codec.hpp"

namespace Tarsk {

// One sound effect: the clips it picks from and the random pitch and volume ranges (minimum, maximum).
struct AudioConfig {
  std::vector<std::string> listAudio;  // clip names
  glm::vec2 pitchRange{1.0f, 1.0f};
  glm::vec2 volumnRange{1.0f, 1.0f};

  // A uniformly chosen clip; none without clips.
  std::optional<std::string> GetAudio() const;
  float GetPitch() const;
  float GetVolumn() const;
  // Development aid: plays a random clip at a random pitch and volume on the scene's
  // "TestAudioSource", made on first use. Nothing without clips or without a running engine.
  void PlayTest() const;
  static constexpr std::string_view kTestAudioSourceName = "TestAudioSource";

  template <class V>
  void Visit(V& v) {
    v.Field("listAudio", listAudio);
    v.Field("pitchRange", pitchRange);
    v.Field("volumnRange", volumnRange);
  }
  friend bool operator==(const AudioConfig&, const AudioConfig&) = default;
};

}  // namespace Tarsk
