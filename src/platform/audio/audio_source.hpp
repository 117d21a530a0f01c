#pragma once

#include <string>

#include "platform/core/behaviour.hpp"

namespace engine {

// Where played clips go: the window's mixer, or nothing when headless.
class IAudioOutput {
 public:
  virtual ~IAudioOutput() = default;
  virtual void PlayOneShot(const std::string& clip, float volume, float pitch) = 0;
  // Seconds of the named clip (0 when unknown).
  virtual float ClipLength(const std::string& clip) const = 0;
};

// A sound source in the scene: the game sets its pitch and plays clips on it, one over the
// other. The backend installs the output; without one, plays are counted and dropped.
class AudioSource : public Behaviour {
  ENGINE_COMPONENT(AudioSource)

 public:
  float pitch = 1.0f;

  void PlayOneShot(const std::string& clip, float volume) {
    ++m_PlayCount;
    m_LastClip = clip;
    if (IAudioOutput* out = Output()) out->PlayOneShot(clip, volume, pitch);
  }
  static float ClipLength(const std::string& clip) {
    IAudioOutput* out = Output();
    return out ? out->ClipLength(clip) : 0.0f;
  }

  int playCount() const { return m_PlayCount; }
  const std::string& lastClip() const { return m_LastClip; }

  static IAudioOutput*& Output() {
    static IAudioOutput* output = nullptr;
    return output;
  }

 private:
  int m_PlayCount = 0;
  std::string m_LastClip;
};

}  // namespace engine
