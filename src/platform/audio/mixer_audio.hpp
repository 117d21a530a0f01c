#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/audio_output.hpp"

struct Mix_Chunk;

namespace engine {

// The window's sound device through SDL_mixer. Every play gets a channel of its own (the
// oldest sound gives way when all are busy) and its own resampled copy of the clip, so a
// pitch is a real change of speed and tone.
class MixerAudio : public AudioOutput {
 public:
  static constexpr int kChannels = 16;

  MixerAudio() = default;
  ~MixerAudio() override;
  MixerAudio(const MixerAudio&) = delete;
  MixerAudio& operator=(const MixerAudio&) = delete;

  // Opens the device; the error says why there is no sound.
  std::optional<std::string> Open();
  void Play(const AudioClip& clip, float volume, float pitch) override;
  const char* name() const override { return "mixer"; }
  std::size_t playCount() const { return m_Count; }

 private:
  struct Slot {
    Mix_Chunk* chunk = nullptr;
    std::vector<std::uint8_t> bytes;
    std::uint64_t started = 0;
  };
  void Release(Slot& slot);

  bool m_Open = false;
  bool m_AudioStarted = false;  // SDL's audio subsystem, ours to quit
  std::vector<float> m_Mono;    // the clip resampled for a play, reused
  int m_Rate = 44100;
  int m_DeviceChannels = 2;
  std::vector<Slot> m_Slots;
  std::uint64_t m_Serial = 0;
  std::size_t m_Count = 0;
};

}  // namespace engine
