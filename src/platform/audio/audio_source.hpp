#pragma once

#include <string>

#include "platform/audio/audio.hpp"
#include "platform/core/behaviour.hpp"

namespace engine {

// A sound source in the scene: the game sets its pitch and plays clips on it, one over the
// other, through the program's audio (the window's mixer, or a silent recorder headless).
// A clip the program has not made is counted and skipped.
class AudioSource : public Behaviour {
  ENGINE_COMPONENT(AudioSource)

 public:
  float pitch = 1.0f;

  void PlayOneShot(const std::string& clip, float volume) {
    ++m_PlayCount;
    m_LastClip = clip;
    if (Audio::HasClip(clip)) Audio::Play(clip, volume, pitch);
  }
  // Seconds of the named clip (0 when it was not made).
  static float ClipLength(const std::string& clip) { return Audio::ClipLength(clip); }

  int playCount() const { return m_PlayCount; }
  const std::string& lastClip() const { return m_LastClip; }

 private:
  int m_PlayCount = 0;
  std::string m_LastClip;
};

}  // namespace engine
