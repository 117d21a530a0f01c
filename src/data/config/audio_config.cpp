/*
 * Picks a clip, a pitch and a volume at random for one sound effect, each getter making its own
 * draw. PlayTest combines the three and plays the result through a source object it finds or
 * creates in the current scene.
 */
#include "data/config/audio_config.hpp"

#include "platform/audio/audio_source.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/random.hpp"

namespace Tarsk {

std::optional<std::string> AudioConfig::GetAudio() const {
  if (listAudio.empty()) return std::nullopt;
  return listAudio[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(listAudio.size())))];
}

float AudioConfig::GetPitch() const { return engine::Random::Range(pitchRange.x, pitchRange.y); }

float AudioConfig::GetVolumn() const { return engine::Random::Range(volumnRange.x, volumnRange.y); }

void AudioConfig::PlayTest() const {
  const auto clip = GetAudio();
  // Checked before Engine::Current is used, so a call outside a running engine does nothing.
  if (!clip || !engine::Engine::HasCurrent()) return;
  // One source for every test play, made on first use and kept across scene loads.
  engine::Scene& scene = engine::Engine::Current().scene();
  engine::GameObject* holder = scene.Find(kTestAudioSourceName);
  if (!holder) {
    holder = scene.CreateGameObject(std::string(kTestAudioSourceName));
    scene.DontDestroyOnLoad(holder);
  }
  // Looked up apart from the holder, so an object that already has this name but no source is
  // given one.
  auto* source = holder->GetComponent<engine::AudioSource>();
  if (!source) source = holder->AddComponent<engine::AudioSource>();
  // The pitch is set on the shared source, while the volume goes with the single shot.
  source->pitch = GetPitch();
  source->PlayOneShot(*clip, GetVolumn());
}

}  // namespace Tarsk
