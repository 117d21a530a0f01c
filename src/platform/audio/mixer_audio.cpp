#include "platform/audio/mixer_audio.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/log/log.hpp"

namespace engine {

MixerAudio::~MixerAudio() {
  if (m_Open) {
    Mix_HaltChannel(-1);
    for (Slot& s : m_Slots) Release(s);
    Mix_CloseAudio();
  }
  if (m_AudioStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::optional<std::string> MixerAudio::Open() {
  if (m_Open) return std::nullopt;
  // Once started, SDL's audio stays up until this object goes, also when no device opens:
  // quitting it waits for SDL's device watcher to wake from its sleep, a tenth of a second
  // the window's start would spend doing nothing.
  if (!m_AudioStarted) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return std::string("no audio: ") + SDL_GetError();
    m_AudioStarted = true;
  }
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0)
    return std::string("no sound device: ") + Mix_GetError();
  Uint16 format = 0;
  if (!Mix_QuerySpec(&m_Rate, &format, &m_DeviceChannels) || format != AUDIO_S16SYS) {
    Mix_CloseAudio();
    return std::string("the sound device does not take 16-bit samples");
  }
  Mix_AllocateChannels(kChannels);
  m_Slots.resize(kChannels);
  m_Open = true;
  return std::nullopt;
}

void MixerAudio::Release(Slot& slot) {
  if (slot.chunk) Mix_FreeChunk(slot.chunk);  // quick-loaded: frees the header, not our bytes
  slot.chunk = nullptr;
}

void MixerAudio::Play(const AudioClip& clip, float volume, float pitch) {
  if (!m_Open || clip.samples.empty()) return;
  // A free channel, else the one playing the longest.
  int channel = -1;
  for (int i = 0; i < kChannels; ++i)
    if (!Mix_Playing(i)) {
      channel = i;
      break;
    }
  if (channel < 0) {
    channel = 0;
    for (int i = 1; i < kChannels; ++i)
      if (m_Slots[i].started < m_Slots[channel].started) channel = i;
    Mix_HaltChannel(channel);
  }
  Slot& slot = m_Slots[channel];
  Release(slot);

  // Pitch and the device's rate in one resampling step.
  const float step = pitch * static_cast<float>(clip.sampleRate) / static_cast<float>(m_Rate);
  std::vector<float>& mono = m_Mono;
  clip.ResampleInto(step, mono);
  const int ch = std::max(1, m_DeviceChannels);
  slot.bytes.resize(mono.size() * ch * sizeof(Sint16));
  auto* out = reinterpret_cast<Sint16*>(slot.bytes.data());
  for (std::size_t i = 0; i < mono.size(); ++i) {
    const auto v = static_cast<Sint16>(std::lround(std::clamp(mono[i], -1.0f, 1.0f) * 32767.0f));
    for (int c = 0; c < ch; ++c) out[i * ch + c] = v;
  }
  slot.chunk = Mix_QuickLoad_RAW(slot.bytes.data(), static_cast<Uint32>(slot.bytes.size()));
  if (!slot.chunk) {
    Log::Warning(std::string("audio: ") + Mix_GetError());
    return;
  }
  Mix_Volume(channel, static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)));
  if (Mix_PlayChannel(channel, slot.chunk, 0) < 0) {
    Log::Warning(std::string("audio: ") + Mix_GetError());
    return;
  }
  slot.started = ++m_Serial;
  ++m_Count;
}

}  // namespace engine
