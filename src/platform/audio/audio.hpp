#pragma once

#include <memory>
#include <string_view>

#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_output.hpp"

namespace engine {

// What the game calls to make a sound: one-shot plays of the clips made at start-up, by
// name. The output is the window's sound device or, headless, a silent recorder.
class Audio {
 public:
  // Plays the clip once on top of anything playing. Volume is clamped to [0, 1], pitch to
  // [0.25, 4]; an unknown clip is logged (once per name) and skipped.
  static void Play(std::string_view clipName, float volume = 1.0f, float pitch = 1.0f);
  // Makes the clips now (they are otherwise made on first use, a hitch on the first shot).
  static void Prepare();
  static bool HasClip(std::string_view clipName);
  // Seconds; 0 for an unknown clip.
  static float ClipLength(std::string_view clipName);
  static const AudioClip* FindClip(std::string_view clipName);

  // Null puts back a fresh silent output.
  static void SetOutput(std::shared_ptr<AudioOutput> output);
  static AudioOutput& Output();
  // The output as the type the caller expects, else null (tests read the silent recorder).
  template <class T>
  static T* OutputAs() {
    return dynamic_cast<T*>(&Output());
  }
};

}  // namespace engine
