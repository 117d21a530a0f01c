#pragma once

#include <cstdint>
#include <vector>

#include "platform/audio/audio_clip.hpp"

namespace engine {

// Makes the game's sound effects from noise and tones at start-up, so the build ships no
// sound files. Each clip carries the name the game's audio configuration lists.
class ClipSynthesizer {
 public:
  explicit ClipSynthesizer(int sampleRate = 44100) : m_Rate(sampleRate) {}

  // Every clip of the game: cannon shots, the projectile's whistle, hits, the sinking, a click.
  std::vector<AudioClip> AllClips() const;

  AudioClip CannonShot(const char* name, std::uint32_t seed, float boom) const;
  AudioClip Whistle(const char* name) const;
  AudioClip Hit(const char* name, std::uint32_t seed, float ring) const;
  AudioClip Sinking(const char* name) const;
  AudioClip Click(const char* name) const;

 private:
  int m_Rate;
};

}  // namespace engine
