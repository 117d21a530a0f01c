/*
 * Finds clips by name and passes them, with volume and pitch forced into range, to the current
 * output. Clips, output and the names already warned about share one function-local static. The
 * first call that touches it synthesizes the clips.
 */
#include "platform/audio/audio.hpp"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/audio/clip_synthesizer.hpp"
#include "platform/audio/silent_audio.hpp"
#include "platform/log/log.hpp"

namespace engine {
namespace {

struct State {
  std::vector<AudioClip> clips = ClipSynthesizer().AllClips();
  std::shared_ptr<AudioOutput> output = std::make_shared<SilentAudio>();
  std::set<std::string, std::less<>> warned;
};

State& S() {
  static State state;
  return state;
}

}  // namespace

// The clip list is not changed once built, so the pointer stays valid while the program runs.
const AudioClip* Audio::FindClip(std::string_view clipName) {
  for (const AudioClip& c : S().clips)
    if (c.name == clipName) return &c;
  return nullptr;
}

void Audio::Prepare() { S(); }

bool Audio::HasClip(std::string_view clipName) { return FindClip(clipName) != nullptr; }

float Audio::ClipLength(std::string_view clipName) {
  const AudioClip* c = FindClip(clipName);
  return c ? c->length() : 0.0f;
}

void Audio::Play(std::string_view clipName, float volume, float pitch) {
  const AudioClip* clip = FindClip(clipName);
  if (!clip) {
    if (S().warned.emplace(clipName).second)
      Log::Warning("audio: no clip named '" + std::string(clipName) + "'");
    return;
  }
  // clamp would let NaN through. Infinite volume also becomes silence, not full volume.
  if (!std::isfinite(volume)) volume = 0.0f;
  if (!std::isfinite(pitch)) pitch = 1.0f;
  S().output->Play(*clip, std::clamp(volume, 0.0f, 1.0f), std::clamp(pitch, 0.25f, 4.0f));
}

void Audio::SetOutput(std::shared_ptr<AudioOutput> output) {
  S().output = output ? std::move(output) : std::make_shared<SilentAudio>();
}

AudioOutput& Audio::Output() { return *S().output; }

}  // namespace engine
