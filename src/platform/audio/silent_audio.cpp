/*
 * Keeps the latest plays in a bounded queue and counts them all since the last clear; one mutex
 * guards both.
 */
#include "platform/audio/silent_audio.hpp"

namespace engine {

void SilentAudio::Play(const AudioClip& clip, float volume, float pitch) {
  std::lock_guard lock(m_Mutex);
  // The oldest play makes room, so the count can exceed the list.
  if (m_Plays.size() >= kKept) m_Plays.pop_front();
  m_Plays.push_back({clip.name, volume, pitch});
  ++m_Count;
}

std::vector<SilentAudio::PlayRecord> SilentAudio::plays() const {
  std::lock_guard lock(m_Mutex);
  return {m_Plays.begin(), m_Plays.end()};
}

std::size_t SilentAudio::playCount() const {
  std::lock_guard lock(m_Mutex);
  return m_Count;
}

void SilentAudio::Clear() {
  std::lock_guard lock(m_Mutex);
  m_Plays.clear();
  m_Count = 0;
}

}  // namespace engine
