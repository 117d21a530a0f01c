#pragma once

#include "platform/audio/audio_clip.hpp"

namespace engine {

// Where Audio sends its plays: the sound device, or nothing at all.
class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  // Plays `clip` once on top of whatever is playing; volume in [0, 1], pitch above 0.
  virtual void Play(const AudioClip& clip, float volume, float pitch) = 0;
  virtual const char* name() const = 0;
};

}  // namespace engine
