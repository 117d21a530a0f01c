#include "data/config/audio_config.hpp"

#include "platform/core/random.hpp"
#include "platform/log/log.hpp"

namespace Tarsk {

std::optional<std::string> AudioConfig::GetAudio() const {
  if (listAudio.empty()) return std::nullopt;
  return listAudio[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(listAudio.size())))];
}

float AudioConfig::GetPitch() const { return engine::Random::Range(pitchRange.x, pitchRange.y); }

float AudioConfig::GetVolumn() const { return engine::Random::Range(volumnRange.x, volumnRange.y); }

void AudioConfig::PlayTest() const {
  const auto clip = GetAudio();
  engine::Log::Infof("TestAudioSource: {} pitch {} volume {}", clip.value_or("(no clip)"), GetPitch(),
                     GetVolumn());
}

}  // namespace Tarsk
