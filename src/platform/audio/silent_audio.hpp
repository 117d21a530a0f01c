#pragma once

#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "platform/audio/audio_output.hpp"

namespace engine {

// No sound device (headless runs, tests): nothing is heard, every play is recorded.
class SilentAudio : public AudioOutput {
 public:
  struct PlayRecord {
    std::string clip;
    float volume = 1.0f;
    float pitch = 1.0f;
  };
  static constexpr std::size_t kKept = 256;

  void Play(const AudioClip& clip, float volume, float pitch) override;
  const char* name() const override { return "silent"; }

  // The latest plays, oldest first (at most kKept).
  std::vector<PlayRecord> plays() const;
  std::size_t playCount() const;
  void Clear();

 private:
  mutable std::mutex m_Mutex;
  std::deque<PlayRecord> m_Plays;
  std::size_t m_Count = 0;
};

}  // namespace engine
